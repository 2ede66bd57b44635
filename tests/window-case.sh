# Sourced by the tests that drive Config in a real window (tests/e2e/e2e.sh, tests/wine/wine.sh,
# the dialog keys' window.sh and wine.sh, the accessibility tests): their start and end, waiting
# for its windows and for its end, holding keys, screenshots, and checks of the files it writes.
# The sourcing script provides $work (its scratch folder, the program running in $work/run; made
# by start_window_case), $root (the repository), $shots (where screenshots go), $case_name,
# $config_pid (the running program) and fail, and sets:
#   program   the program's name in messages
#   patience  how many seconds to wait for a window, for one to go and for the program's end
#   key_hold  how many seconds a key is held down, and then left up
#   settle    how many seconds to leave a window that has just shown before keys come
# The functions of a case's start (require_tools, require_windows_programs) may run before any
# of these is set.
# shellcheck disable=SC2154 # the variables that the sourcing script provides (above)

# Skips the test (status 77) when one of the tools after $1 is not installed; $1 says where to
# get them, in the message's parentheses.
require_tools() {
    local hint=$1 tool
    shift
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed ($hint)"
            exit 77
        fi
    done
}

# Fails the case (status 1) when one of the Windows programs named is not in the Windows build
# folder ($build): the build is incomplete, which no skip should hide.
require_windows_programs() {
    local exe
    for exe in "$@"; do
        if [ ! -f "$build/$exe" ]; then
            echo "FAIL $case_name: $build/$exe is missing; build it with bash scripts/build-windows.sh" >&2
            exit 1
        fi
    done
}

# The case's scratch folder ($work), nothing running yet, and the EXIT trap that ends what the
# case starts: stop_window_session, given this function's arguments (one command's words).
start_window_case() {
    work=$(mktemp -d)
    config_pid=""
    xvfb_pid=""
    wm_pid=""
    sway_pid=""
    sway_dir=""
    # The words are fixed now, the variables they read when the case ends.
    # shellcheck disable=SC2064
    trap "stop_window_session $*" EXIT
}

# Ends a case, however it ends: the program, then the command given (for Wine, stop_wine: its
# processes go while their X server still stands), the virtual keyboard, the compositor, the
# window manager and the X server, each where the case started one; waits for them all, then
# removes the scratch folders ($work, kept and named instead when KEEP_WORK is set, and the
# compositor's).
stop_window_session() {
    [ -n "$config_pid" ] && kill "$config_pid" 2>/dev/null
    [ $# -gt 0 ] && "$@"
    # The virtual keyboard lets go of its keys and ends at the end of its input.
    if [ -n "${KEYBOARD_PID:-}" ]; then
        local input=${KEYBOARD[1]}
        exec {input}>&-
    fi
    [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    # A case may leave read-only folders behind.
    chmod -R u+w "$work" 2>/dev/null
    if [ -n "${KEEP_WORK:-}" ]; then
        echo "kept $work" >&2
    else
        rm -rf "$work"
    fi
    [ -n "$sway_dir" ] && rm -rf "$sway_dir"
    return 0
}

# Ends the Wine processes of the case's prefix ($WINEPREFIX), where there is one: its server
# ends them.
stop_wine() {
    [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
}

# Waits for the program to end after what the person did ($1), and checks its exit status ($2).
expect_exit() {
    for _ in $(seq $((patience * 20))); do
        if ! kill -0 "$config_pid" 2>/dev/null; then
            local status=0
            wait "$config_pid" || status=$?
            config_pid=""
            [ "$status" = "$2" ] || fail "exit status $status after $1, not $2"
            return
        fi
        sleep 0.05
    done
    fail "$program still runs $patience s after $1"
}

# Waits for a window whose caption matches the regular expression, with the keyboard focus,
# and prints its id.
wait_window() {
    local found="" focused=""
    for _ in $(seq $((patience * 20))); do
        found=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
        if [ -n "$found" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$found" ]; then
            focused=yes
            break
        fi
        kill -0 "$config_pid" 2>/dev/null || fail "$program ended before a window \"$1\" showed"
        sleep 0.05
    done
    [ -n "$found" ] || fail "no window \"$1\" within $patience s"
    [ -n "$focused" ] || fail "window \"$1\" has no keyboard focus"
    sleep "$settle"
    echo "$found"
}

wait_window_gone() {
    for _ in $(seq $((patience * 20))); do
        [ -z "$(xdotool search --name "$1" 2>/dev/null)" ] && return
        sleep 0.05
    done
    fail "window \"$1\" still there after $patience s"
}

# Holds a key down long enough for the capture box's 10 ms polling to see it, then lets go.
hold_key() {
    xdotool keydown "$1"
    sleep "$key_hold"
    xdotool keyup "$1"
    sleep "$key_hold"
}

# Ends the editor's eight capture boxes, in the order of keyboard.lan, each with the key given
# for it (eight key names as the session's hold_key takes them); the first box's picture is kept.
capture_boxes() {
    local names=("Move up" "Move down" "Move left" "Move right" "Use" "Run" "Attack" "Cast spell")
    local keys=("$@") i box
    [ ${#keys[@]} = ${#names[@]} ] || fail "capture_boxes takes ${#names[@]} keys, not ${#keys[@]}"
    for i in "${!names[@]}"; do
        box=$(wait_window "^${names[$i]}\$") || exit 1
        [ "$i" = 0 ] && screenshot capture-box "$box"
        hold_key "${keys[$i]}"
        wait_window_gone "^${names[$i]}\$"
    done
}

# Keeps a picture of one window ($2), with its window manager frame so that the caption bar
# shows, or of the whole screen, as $1.
screenshot() {
    mkdir -p "$shots"
    sleep 0.5  # let the window finish painting
    if [ -n "${2:-}" ]; then
        import -frame -window "$2" "$shots/$case_name-$1.png" || fail "no screenshot"
    else
        import -window root "$shots/$case_name-$1.png" || fail "no screenshot"
    fi
}

use_demo_files() {
    mkdir -p "$work/run"
    cp "$root"/demo/*.lan "$work/run/"
}

expect_no_files() {
    for name in device.cfg input.cfg; do
        [ -e "$work/run/$name" ] && fail "$name was written"
    done
    return 0
}

# A file's bytes as hex text: "00 1f ...".
hex_of() {
    od -An -v -tx1 "$1" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'
}

# Checks the bytes of a written file ($1) against hex text ($2).
expect_file() {
    [ -f "$work/run/$1" ] || fail "$1 was not written"
    local actual
    actual=$(hex_of "$work/run/$1")
    [ "$actual" = "$2" ] || fail "$1 holds [$actual], expected [$2]"
}
