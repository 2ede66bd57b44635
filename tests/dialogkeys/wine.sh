#!/usr/bin/env bash
# One row of the dialog keys table (tests/common/DialogKeyCases.txt) on the Windows build under
# Wine: Config.exe in a virtual X server with a window manager, real key presses through
# xdotool, and the state of its windows read on the Wine side by dialog-state.exe (focus, check
# box, lists). Wine's user32 is an implementation of Windows' own: what it does is what the
# table expects.
#
# usage: wine.sh WINDOWS_BUILD_DIR REPO_ROOT WINE_PREFIX ROW
#   WINE_PREFIX is the prefix made by the Wine tests' case "prefix".
# Exit status: 0 passed, 1 failed, 77 skipped (Wine or the X tools cannot run here).
set -u
build=$(cd "$1" && pwd)
root=$(cd "$2" && pwd)
export WINEPREFIX=$(cd "$3" 2>/dev/null && pwd || echo "$3")
case_name=$4

for tool in wine wineserver Xvfb xdotool xwininfo xdpyinfo import openbox wmctrl; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (bash scripts/install-deps.sh wine)"
        exit 77
    fi
done
for exe in Config.exe dialog-state.exe; do
    if [ ! -f "$build/$exe" ]; then
        echo "FAIL $case_name: $build/$exe is missing; build it with bash scripts/build-windows.sh" >&2
        exit 1
    fi
done
[ -f "$WINEPREFIX/system.reg" ] || { echo "SKIP: no Wine prefix at $WINEPREFIX"; exit 77; }
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
config_pid=""
cleanup() {
    [ -n "$config_pid" ] && kill "$config_pid" 2>/dev/null
    wineserver -k 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT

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
key_hold=0.15
settle=0.5
# shellcheck source=../window-case.sh
. "$root/tests/window-case.sh"
# shellcheck source=rows.sh
. "$root/tests/dialogkeys/rows.sh"
# shellcheck source=x-keys.sh
. "$root/tests/dialogkeys/x-keys.sh"

readonly kMain="Quillmoor configuration utility"

state() {
    (cd "$work" && wine "$build/dialog-state.exe" "$@") >"$work/state" 2>"$work/state.err"
}

# The kind of the window in front, by its caption: main, about, capture or box.
front_kind() {
    local caption
    caption=$(sed -n 's/^front "\(.*\)" .*/\1/p' "$work/state" | tr -d '\r')
    case $caption in
        "$kMain") echo main ;;
        "About Config") echo about ;;
        "") echo none ;;
        *) if grep -qxF "$caption" "$root/demo/keyboard.lan"; then echo capture; else echo box; fi ;;
    esac
}

# Why the check word $1 does not hold in the state read last, or nothing when it holds.
mismatch() {
    local key=${1%%=*} value=${1#*=}
    local id actual
    case $key in
        front) actual=$(front_kind) ;;
        focus) actual=$(sed -n 's/^focus //p' "$work/state" | tr -d '\r') ;;
        checked | unchecked)
            actual=$(sed -n "s/^checked $value //p" "$work/state" | tr -d '\r')
            [ "$actual" = "$([ "$key" = checked ] && echo 1 || echo 0)" ] && return
            echo "$1: control $value has check state $actual"
            return
            ;;
        sel)
            id=${value%%:*}
            value=${value#*:}
            actual=$(sed -n "s/^sel $id //p" "$work/state" | tr -d '\r')
            local count last
            count=$(sed -n "s/^count $id //p" "$work/state" | tr -d '\r')
            last=$((count - 1))
            [ "$value" = last ] && value=$last
            [ "$value" -gt "$last" ] && value=$last
            ;;
        edit)
            id=${value%%:*}
            value=${value#*:}
            value=$(spaced "$value")
            actual=$(sed -n "s/^edit $id \"\(.*\)\"/\1/p" "$work/state" | tr -d '\r')
            ;;
        caption)
            value=$(spaced "$value")
            actual=$(sed -n 's/^front "\(.*\)" .*/\1/p' "$work/state" | tr -d '\r')
            ;;
        *) fail "the check $1 is not one this runner knows" ;;
    esac
    [ "$actual" = "$value" ] || echo "$1: it is $actual"
}

# Waits until every check of the word list $1 holds (keys take their time through Wine).
expect_state() {
    local checks word why
    checks=$(checks_of "$1")
    checks=${checks//ended/}
    [ -n "${checks// /}" ] || return 0
    for _ in $(seq 20); do
        state
        why=""
        for word in $checks; do
            why+=$(mismatch "$word")
        done
        [ -z "$why" ] && return
        sleep 0.25
    done
    fail "$2: $why"
}

read_row "$case_name"
start_xvfb
prepare_run_folder "$work/run" "$row_start"
(cd "$work/run" && exec wine "$build/Config.exe") >"$work/stdout" 2>"$work/stderr" &
config_pid=$!

if has_word "$row_start" no-config-lan; then
    wait_window '^Fatal Error!$' >/dev/null || exit 1
else
    wait_window "^$kMain\$" >/dev/null || exit 1
    # Wine's Direct3D devices offer no antialiasing: the check box is enabled by hand.
    has_word "$row_start" aa-off || state enable 1004 || fail "cannot enable the check box"
fi
press_keys "$row_setup"
if has_word "$row_start" about; then
    state syscommand 16 || fail "cannot open the About box"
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
