#!/usr/bin/env bash
# One row of the dialog keys table (tests/common/DialogKeyCases.txt) on the Windows build under
# Wine: Config.exe in a virtual X server with a window manager, real key presses through
# xdotool, and the state of its windows read on the Wine side by dialog-state.exe (focus, check
# box, lists). Wine's user32 is an implementation of Windows' own: what it does is what the
# table expects.
#
# usage: wine.sh [--i386-root ROOT] WINDOWS_BUILD_DIR REPO_ROOT WORK_DIR ROW
#   WORK_DIR holds the Wine prefix, made by the case "prefix" of tests/wine/wine.sh.
#   --i386-root: the 32-bit programs in the 32-bit Wine of an i386 root, as wine.sh runs them.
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

require_tools "bash scripts/install-deps.sh wine" \
    wine wineserver Xvfb xdotool xwininfo xdpyinfo import openbox wmctrl
require_windows_programs Config.exe dialog-state.exe system-command.exe
export WINEPREFIX="$work_dir/prefix"
[ -f "$WINEPREFIX/system.reg" ] || { echo "SKIP: no Wine prefix at $WINEPREFIX"; exit 77; }
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

start_window_case stop_wine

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

# The state of Config.exe's windows, into $work/state.
state() {
    (cd "$work" && wine "$build/dialog-state.exe" "$@") >"$work/state" 2>"$work/state.err"
}

read_row "$case_name"
if [ "$(row_layout "$row_start")" != us ] || [ -n "$(row_code_page "$row_start")" ]; then
    echo "SKIP: Wine here runs with a US keymap and code page 1252 (docs/dialog-keys.md)"
    exit 77
fi
if has_word "$row_start" no-device; then
    echo "SKIP: Wine's DirectX offers a hardware 3D device on every machine"
    exit 77
fi
start_xvfb
prepare_run_folder "$work/run" "$row_start"
(cd "$work/run" && exec wine "$build/Config.exe") >"$work/stdout" 2>"$work/stderr" &
config_pid=$!

wait_window "^$(first_window "$row_start")\$" >/dev/null || exit 1
# Wine's Direct3D devices offer no antialiasing: the check box is enabled by hand.
if [ "$(first_window "$row_start")" = "$kMain" ] && ! has_word "$row_start" aa-off; then
    state enable 1004 || fail "cannot enable the check box"
fi
press_keys "$row_setup"
if has_word "$row_start" about; then
    (cd "$work" && wine "$build/system-command.exe" "$kMain" 16) || fail "cannot open the About box"
    wait_window '^About Config$' >/dev/null || exit 1
fi
play_row
echo "PASS $case_name"
