#!/usr/bin/env bash
# One row of the dialog keys table (tests/common/DialogKeyCases.txt) on the Windows build under
# Wine: Config.exe in a virtual X server with a window manager, real key presses through
# xdotool, and the state of its windows read on the Wine side by dialog-state.exe (focus, check
# box, lists). Wine's user32 is an implementation of Windows' own: what it does is what the
# table expects. Wine lists only the keyboard as an input device: for the rows that check the
# input list, an SDL virtual joystick is plugged in first, so that the list has two entries.
#
# usage: wine.sh [--i386-root ROOT] WINDOWS_BUILD_DIR REPO_ROOT WORK_DIR ROW [PADS_LIBRARY]
#   WORK_DIR holds the Wine prefix, made by the case "prefix" of tests/wine/wine.sh.
#   PADS_LIBRARY is tests/wine/winepads.c built for this machine.
#   --i386-root: the 32-bit programs in the 32-bit Wine of an i386 root, as wine.sh runs them
#   (the pads library then the one the case "prefix" built for that Wine).
# Exit status: 0 passed, 1 failed, 77 skipped (Wine or the X tools cannot run here).
set -u
# shellcheck source=../window-case.sh
. "$(dirname "$0")/../window-case.sh"
# shellcheck source=../wine/i386-wine.sh
. "$(dirname "$0")/../wine/i386-wine.sh"
i386_test_arguments "$@"
set -- "${i386_args[@]}"
build=$(cd "$1" && pwd)
root=$(cd "$2" && pwd)
work_dir=$(cd "$3" 2>/dev/null && pwd || echo "$3")
case_name=$4
padslib=${5:+$(realpath -m "$5")} # by its full path: the Wine programs run in other folders
preload_var=LD_PRELOAD
if [ -n "$i386_root" ]; then
    padslib=$work_dir/lib32/winepads.so
    preload_var=WINE32_PRELOAD
fi

require_tools "bash scripts/install-deps.sh wine" \
    wine wineserver Xvfb xdotool xwininfo xdpyinfo import openbox wmctrl setxkbmap
require_windows_programs Config.exe dialog-state.exe system-command.exe dx7-devices.exe
export WINEPREFIX="$work_dir/prefix"
[ -f "$WINEPREFIX/system.reg" ] || { echo "SKIP: no Wine prefix at $WINEPREFIX"; exit 77; }
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# The set's kept session (tests/wine/kept-session.sh), where there is one: its X server, its
# prefix and its server, with a joystick plugged in. The row then starts only its own programs
# and ends only them. Without one, the row makes a session of its own.
kept=""
kept_xvfb_pid=""
if [ -f "$work_dir/session/env" ]; then
    # shellcheck source=/dev/null
    . "$work_dir/session/env"
    kill -0 "$kept_xvfb_pid" 2>/dev/null || {
        echo "FAIL $case_name: the kept session's X server has gone" >&2
        exit 1
    }
    kept=yes
fi

# The row's Wine programs: in the kept session Config.exe (ended before this runs) and the
# reader; otherwise the whole session.
stop_row() {
    if [ -n "$kept" ]; then
        [ -n "${reader_pid:-}" ] && kill "$reader_pid" 2>/dev/null
    else
        stop_wine
    fi
}
start_window_case stop_row

fail() {
    echo "FAIL $case_name: $*" >&2
    [ -s "$work/state" ] && { echo "--- dialog-state.exe:" >&2; cat "$work/state" >&2; }
    exit 1
}

# shellcheck source=../x-session.sh
. "$root/tests/x-session.sh"
shots="$work/screenshots"
program=Config.exe
patience=60
key_hold=0.3
settle=0.5
[ -n "$i386_root" ] && i386_slow_pace
# shellcheck source=rows.sh
. "$root/tests/dialogkeys/rows.sh"
# shellcheck source=window-rows.sh
. "$root/tests/dialogkeys/window-rows.sh"
# shellcheck source=../wine/session.sh
. "$root/tests/wine/session.sh"

# dialog-state.exe kept running beside Config.exe, answering each look through a pipe: one Wine
# process for the row instead of one for each look.
start_reader() {
    coproc reader { cd "$work" && exec "${locale_env[@]}" wine "$build/dialog-state.exe" serve 2>"$work/reader.err"; }
    reader_in=${reader[1]}
    reader_out=${reader[0]}
    # shellcheck disable=SC2154 # bash sets NAME_PID for the coprocess NAME
    reader_pid=$reader_PID
}

# Asks the reader a command ($*) and writes its answer into $work/state; fails (status 1) when
# the answer is an error.
ask_reader() {
    local line
    if ! kill -0 "$reader_pid" 2>/dev/null || ! echo "$*" >&"$reader_in"; then
        fail "dialog-state.exe has ended: $(cat "$work/reader.err")"
    fi
    : >"$work/state"
    while IFS= read -r -t "$patience" line <&"$reader_out"; do
        line=${line%$'\r'}
        if [ "$line" = end ]; then
            ! grep -q '^error' "$work/state"
            return
        fi
        echo "$line" >>"$work/state"
    done
    fail "dialog-state.exe gave no answer to \"$*\" within $patience s: $(cat "$work/reader.err")"
}

# The state of Config.exe's windows, into $work/state.
state() {
    ask_reader state
}

row_runner=wine
read_row "$case_name"
if has_word "$row_start" no-device; then
    echo "SKIP: Wine's DirectX offers a hardware 3D device on every machine"
    exit 77
fi
prepare_run_folder "$work/run" "$row_start"
if [ -z "$kept" ]; then
    start_xvfb
    # The input list's rows with a joystick after the keyboard.
    [[ " $row_start $row_outcome " == *" sel=1002:"* ]] && plug_pads 1
fi
# Wine reads the X server's keymap as Windows reads the player's layout, and takes its ANSI code
# page from the locale's name. The reader runs in the same locale, so that it reads the texts in
# the run's code page (state_code_page: window-rows.sh turns them into the table's UTF-8). The
# locale must be installed (scripts/install-deps.sh): without it, Wine's X11 driver turns no key
# into a Cyrillic character.
use_x11_layout "$(row_layout "$row_start")"
locale_env=()
state_code_page=$(row_code_page "$row_start")
[ "$state_code_page" = 1251 ] && locale_env=(env LC_ALL=ru_RU.UTF-8)
start_reader
(cd "$work/run" && exec "${locale_env[@]}" wine "$build/Config.exe") >"$work/stdout" 2>"$work/stderr" &
config_pid=$!

wait_window "^$(first_window "$row_start")\$" >/dev/null || exit 1
# Wine's Direct3D devices offer no antialiasing: the check box is enabled by hand.
if [ "$(first_window "$row_start")" = "$kMain" ] && ! has_word "$row_start" aa-off; then
    ask_reader enable 1004 || fail "cannot enable the check box"
fi
press_keys "$row_setup"
if has_word "$row_start" about; then
    (cd "$work" && wine "$build/system-command.exe" "$kMain" 16) || fail "cannot open the About box"
    wait_window '^About Config$' >/dev/null || exit 1
fi
play_row
echo "PASS $case_name"
