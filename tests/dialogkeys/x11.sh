#!/usr/bin/env bash
# One row of the dialog keys table (tests/common/DialogKeyCases.txt) on the real window: the
# built Config with the Qt display in a virtual X server with a window manager, real key presses
# through xdotool, and the state of its windows read from the state file the platform keeps
# (CONFIG_STATE_FILE), in the same form as dialog-state.exe reads it from Windows under Wine.
#
# usage: x11.sh CONFIG_BINARY REPO_ROOT ROW
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$2" && pwd)
case_name=$3

for tool in Xvfb xdotool xwininfo xdpyinfo import openbox wmctrl; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (packages: xvfb xdotool imagemagick x11-utils openbox wmctrl)"
        exit 77
    fi
done
# The libraries behind a real window keep caches until the process ends (tests/e2e/e2e.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
config_pid=""
cleanup() {
    [ -n "$config_pid" ] && kill "$config_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL $case_name: $*" >&2
    [ -s "$work/state" ] && { echo "--- state:" >&2; cat "$work/state" >&2; }
    [ -s "$work/stderr" ] && { echo "--- Config's standard error:" >&2; cat "$work/stderr" >&2; }
    exit 1
}

# shellcheck source=../x-session.sh
. "$root/tests/x-session.sh"
shots="$work/screenshots"
program=Config
patience=10
key_hold=0.1
settle=0.2
# shellcheck source=../window-case.sh
. "$root/tests/window-case.sh"
# shellcheck source=rows.sh
. "$root/tests/dialogkeys/rows.sh"
# shellcheck source=window-rows.sh
. "$root/tests/dialogkeys/window-rows.sh"

state() {
    cp "$work/state.txt" "$work/state" 2>/dev/null || : >"$work/state"
}

read_row "$case_name"
machine=$root/tests/dialogkeys/machine.json
has_word "$row_start" aa-off && machine=$root/tests/dialogkeys/no-antialias.json
start_xvfb
prepare_run_folder "$work/run" "$row_start"
mkdir -p "$work/xdg"
chmod 700 "$work/xdg"
(cd "$work/run" && exec env -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 CONFIG_DISPLAY=qt \
    XDG_RUNTIME_DIR="$work/xdg" CONFIG_MACHINE="$machine" CONFIG_STATE_FILE="$work/state.txt" \
    "$binary") >"$work/stdout" 2>"$work/stderr" &
config_pid=$!

if has_word "$row_start" no-config-lan; then
    wait_window '^Fatal Error!$' >/dev/null || exit 1
else
    wait_window "^$kMain\$" >/dev/null || exit 1
fi
press_keys "$row_setup"
if has_word "$row_start" about; then
    # The system menu by its key, and its last item by its mnemonic: "&About Config...".
    press_keys "alt+space a"
    wait_window '^About Config$' >/dev/null || exit 1
fi
expect_state "$row_start" "start"
press_keys "$row_keys"
if has_word "$row_outcome" ended; then
    expect_exit "$row_keys" 0
else
    expect_state "$row_outcome" "after $row_keys"
fi
check_written "$work/run" "$row_outcome"
echo "PASS $case_name"
