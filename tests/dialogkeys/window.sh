#!/usr/bin/env bash
# One row of the dialog keys table (tests/common/DialogKeyCases.txt) on the real window: the
# built Config with its Qt display, driven by real key presses, and the state of its windows
# read from the state file the platform keeps (CONFIG_STATE_FILE), in the same form as
# dialog-state.exe reads it from Windows' user32 under Wine.
#   x11      in a virtual X server (Xvfb) with a window manager, keys through xdotool
#   wayland  with Qt's Wayland platform under a headless sway of its own, keys of a virtual
#            keyboard with the evdev keymap of the row's layout (tests/e2e/wayland/virtual-keyboard.c)
#
# usage: window.sh CONFIG_BINARY REPO_ROOT ROW x11|wayland [VIRTUAL_KEYBOARD]
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$2" && pwd)
case_name=$3
session=$4
keyboard_client=${5:-}
# shellcheck source=../window-case.sh
. "$root/tests/window-case.sh"

if [ "$session" = wayland ]; then
    if [ -z "$keyboard_client" ] || [ ! -x "$keyboard_client" ]; then
        echo "SKIP: the virtual keyboard was not built (packages: libwayland-dev libxkbcommon-dev)"
        exit 77
    fi
    require_tools "packages: sway jq util-linux" sway swaymsg jq setpriv
else
    require_tools "packages: xvfb xdotool imagemagick x11-utils x11-xkb-utils openbox wmctrl" \
        Xvfb xdotool xwininfo xdpyinfo import openbox wmctrl setxkbmap
fi
# Leaks are errors; the suppressions name only the libraries' own (tests/e2e/e2e.sh).
export LSAN_OPTIONS="${LSAN_OPTIONS:-}${LSAN_OPTIONS:+:}suppressions=$root/tests/lsan.supp"

# shellcheck disable=SC2119 # no command of its own to end with the case
start_window_case

fail() {
    echo "FAIL $case_name ($session): $*" >&2
    [ -s "$work/state" ] && { echo "--- state:" >&2; cat "$work/state" >&2; }
    [ -s "$work/stderr" ] && { echo "--- Config's standard error:" >&2; cat "$work/stderr" >&2; }
    exit 1
}

shots="$work/screenshots"
program=Config
patience=10
key_hold=0.1
settle=0.2
# shellcheck source=rows.sh
. "$root/tests/dialogkeys/rows.sh"
# shellcheck source=window-rows.sh
. "$root/tests/dialogkeys/window-rows.sh"

# The table's keys (xdotool's names) by their Linux input names, for the virtual keyboard.
linux_key() {
    case $1 in
        Return) echo ENTER ;;
        KP_Enter) echo KPENTER ;;
        Escape) echo ESC ;;
        Prior) echo PAGEUP ;;
        Next) echo PAGEDOWN ;;
        shift) echo LEFTSHIFT ;;
        alt) echo LEFTALT ;;
        ctrl) echo LEFTCTRL ;;
        bracketleft) echo LEFTBRACE ;;
        *) echo "${1^^}" ;;
    esac
}

read_row "$case_name"
layout=$(row_layout "$row_start")
# The virtual keyboard uploads the row's layout as its keymap.
export VIRTUAL_KEYBOARD_LAYOUT=$layout
display_env=()
if [ "$session" = wayland ]; then
    # shellcheck source=../wayland-session.sh
    . "$root/tests/wayland-session.sh"
    key_name=linux_key
    # A key goes to the surface that has the compositor's keyboard focus when the compositor
    # takes it. Qt drops a key for a surface it has already destroyed (a capture box that has
    # just ended, whose end the compositor has not seen yet), and the key still held when the
    # next window gets the focus never reaches the program. So each key waits until the
    # compositor's focus is on the window that the program has in front (its state file).
    wait_front_focused() {
        local front="" focused=""
        for _ in $(seq $((patience * 20))); do
            state
            front=$(front_caption)
            focused=$(sway_windows | awk -F'\t' '$2 == "true" { print $5; exit }')
            [ -n "$front" ] && [ "$front" = "$focused" ] && return
            sleep 0.05
        done
        fail "the program's front window is \"$front\", the compositor's focus \"$focused\""
    }
    tap_keys() {
        wait_front_focused
        keys tap "$@"
    }
    key_down() {
        wait_front_focused
        keys down "$1"
    }
    key_up() {
        keys up "$1"
    }
    # A held key ends the capture box in front: the next key is for the window after it.
    hold_key() {
        wait_front_focused
        local box
        box=$(front_caption)
        keys down "$1"
        sleep "$key_hold"
        keys up "$1"
        for _ in $(seq $((patience * 20))); do
            state
            [ "$(front_caption)" != "$box" ] && return
            sleep 0.05
        done
        fail "the capture box \"$box\" is still in front $patience s after $1"
    }
    start_sway
    display_env=(-u DISPLAY QT_QPA_PLATFORM=wayland)
else
    # shellcheck source=../x-session.sh
    . "$root/tests/x-session.sh"
    start_xvfb
    use_x11_layout "$layout"
fi

state() {
    cp "$work/state.txt" "$work/state" 2>/dev/null || : >"$work/state"
}

# The caption of the window in front, from the state read last.
front_caption() {
    sed -n 's/^front "\(.*\)" .*/\1/p' "$work/state" | tr -d '\r'
}

code_page=$(row_code_page "$row_start")
[ -n "$code_page" ] && display_env+=(CONFIG_CODEPAGE="$code_page")
state_code_page=$code_page
machine=$root/$(row_machine "$row_start")
prepare_run_folder "$work/run" "$row_start"
mkdir -p "$work/xdg"
chmod 700 "$work/xdg"
(cd "$work/run" && exec env -u LC_ALL -u LC_CTYPE "${display_env[@]}" LANG=C.UTF-8 \
    CONFIG_DISPLAY=qt XDG_RUNTIME_DIR="$work/xdg" CONFIG_MACHINE="$machine" \
    CONFIG_STATE_FILE="$work/state.txt" "$binary") >"$work/stdout" 2>"$work/stderr" &
config_pid=$!

wait_window "^$(first_window "$row_start")\$" >/dev/null || exit 1
press_keys "$row_setup"
if has_word "$row_start" about; then
    # The system menu by its key, and its last item by its mnemonic: "&About Config...".
    press_keys "alt+space a"
    wait_window '^About Config$' >/dev/null || exit 1
fi
play_row
echo "PASS $case_name ($session)"
