# shellcheck shell=bash
# Sourced by the tests that drive a real window on Wayland (tests/e2e/wayland/wayland.sh), after
# tests/window-case.sh, whose X versions of wait_window, wait_window_gone, hold_key and screenshot
# it replaces: a headless sway of its own (no GPU: the pixman renderer, no input devices), a
# virtual keyboard with the evdev keymap, a pointer that the compositor's seat commands click
# with, and the compositor's view of the windows.
# The sourcing script provides $work, fail, patience, key_hold, settle and $keyboard_client (the
# built tests/e2e/wayland/virtual-keyboard), and the variables sway_pid and sway_dir, which its
# clean-up kills and removes.
# shellcheck disable=SC2154 # the variables that the sourcing script provides (above)

# A compositor of its own on its own socket, so that cases and whole test runs side by side
# never share one. Sets WAYLAND_DISPLAY (the socket's full path) and SWAYSOCK.
start_sway() {
    sway_dir=$(mktemp -d)
    chmod 755 "$sway_dir"
    mkdir -m 700 "$sway_dir/run"
    [ "$(id -u)" = 0 ] && chown nobody:nogroup "$sway_dir/run"
    # Every window floats at the size it asks for, as on a desktop; nothing is bound to keys,
    # so that every key reaches the program; no X server.
    cat >"$sway_dir/config" <<'EOF'
xwayland disable
font pango:DejaVu Sans 9
output HEADLESS-1 resolution 1024x768 position 0,0
for_window [app_id=".*"] floating enable
EOF
    chmod 644 "$sway_dir/config"
    # sway refuses to run as root: as root, it runs as the unprivileged user nobody, in a folder
    # of its own that that user may enter; root still connects to its sockets. setpriv and env
    # exec sway, so $! is the compositor's own PID.
    local as_user=()
    [ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
    "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$sway_dir" XDG_RUNTIME_DIR="$sway_dir/run" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway --config "$sway_dir/config" >"$work/sway.log" 2>&1 &
    sway_pid=$!
    local socket ipc
    for _ in $(seq $((patience * 20))); do
        socket=$(find "$sway_dir/run" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)
        ipc=$(find "$sway_dir/run" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n 1)
        if [ -n "$socket" ] && [ -n "$ipc" ] && swaymsg -s "$ipc" -t get_outputs >/dev/null 2>&1; then
            export WAYLAND_DISPLAY="$socket" SWAYSOCK="$ipc"
            unset DISPLAY
            start_keyboard
            return
        fi
        kill -0 "$sway_pid" 2>/dev/null || break
        sleep 0.05
    done
    fail "sway did not start: $(cat "$work/sway.log")"
}

# The keyboard is there before the program's first window, as a real one is.
start_keyboard() {
    coproc KEYBOARD { exec "$keyboard_client" 2>"$work/keyboard.log"; }
    keyboard_reply "the virtual keyboard"
}

keyboard_reply() {
    local reply=""
    read -r -t "$patience" -u "${KEYBOARD[0]}" reply
    [ "$reply" = ok ] || fail "$1: ${reply:-no answer} $(cat "$work/keyboard.log")"
}

# Keys by their Linux input names (ENTER, ESC, LEFTALT, ...): `keys tap LEFTALT F4` is a chord,
# `keys down X` and `keys up X` one key's halves (tests/e2e/wayland/virtual-keyboard.c).
keys() {
    echo "$*" >&"${KEYBOARD[1]}"
    keyboard_reply "keys $*"
}

# The program's windows as the compositor has them, one a line:
#   id <tab> focused <tab> x,y widthxheight <tab> shell <tab> title
# The place and size take in the title bar that the compositor draws above the window.
sway_windows() {
    swaymsg -t get_tree | jq -r '
        recurse(.nodes[]?, .floating_nodes[]?) | select(.shell? != null)
        | (.deco_rect.height // 0) as $bar
        | "\(.id)\t\(.focused)\t\(.rect.x),\(.rect.y - $bar) \(.rect.width)x\(.rect.height + $bar)"
          + "\t\(.shell)\t\(.name // "")"'
}

# Waits for a window whose title matches the regular expression, with the keyboard focus, and
# prints its id.
wait_window() {
    local found="" focused=""
    for _ in $(seq $((patience * 20))); do
        found=$(sway_windows | awk -F'\t' -v re="$1" '$5 ~ re { print $1 "\t" $2; exit }')
        if [ "${found#*$'\t'}" = true ]; then
            focused=yes
            break
        fi
        kill -0 "$config_pid" 2>/dev/null || fail "$program ended before a window \"$1\" showed"
        sleep 0.05
    done
    [ -n "$found" ] || fail "no window \"$1\" within $patience s; windows:"$'\n'"$(sway_windows)"
    [ -n "$focused" ] || fail "window \"$1\" has no keyboard focus; windows:"$'\n'"$(sway_windows)"
    sleep "$settle"
    echo "${found%%$'\t'*}"
}

wait_window_gone() {
    for _ in $(seq $((patience * 20))); do
        sway_windows | awk -F'\t' -v re="$1" '$5 ~ re { found = 1 } END { exit !found }' || return 0
        sleep 0.05
    done
    fail "window \"$1\" still there after $patience s"
}

# The mouse: a pointer in the seat (the built tests/e2e/wayland/virtual-pointer, $1), which the
# compositor's seat commands move and press. Without a pointer device the seat offers no
# pointer, and no window hears of a click. The client ends with the compositor.
start_pointer() {
    "$1" >"$work/pointer.out" 2>"$work/pointer.log" &
    local pointer_pid=$!
    for _ in $(seq $((patience * 20))); do
        [ "$(cat "$work/pointer.out")" = ok ] && return
        kill -0 "$pointer_pid" 2>/dev/null || break
        sleep 0.05
    done
    fail "the virtual pointer did not start: $(cat "$work/pointer.log")"
}

# The inside of a window ($1), without the title bar and border the compositor draws:
# "X Y WIDTH HEIGHT" in the layout's pixels.
window_inside() {
    swaymsg -t get_tree | jq -r --argjson id "$1" '
        recurse(.nodes[]?, .floating_nodes[]?) | select(.id == $id)
        | "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y)"
          + " \(.window_rect.width) \(.window_rect.height)"'
}

# The inside's size, "WIDTH HEIGHT".
window_size() {
    local inside
    read -r -a inside <<<"$(window_inside "$1")"
    [ ${#inside[@]} = 4 ] && echo "${inside[2]} ${inside[3]}"
}

# Clicks mouse button $4 (1 left, 3 right) at a point of a window ($1) given in its template's
# dialog units ($2, $3), scaled by the window's inside against the template's size ($5 x $6),
# as tests/x-session.sh's click_at does on X: the compositor's seat moves its pointer there
# and presses and lets go of the button.
click_at() {
    local inside
    read -r -a inside <<<"$(window_inside "$1")"
    [ ${#inside[@]} = 4 ] || fail "no window $1 to click in; windows:"$'\n'"$(sway_windows)"
    swaymsg -q seat - cursor set $((inside[0] + inside[2] * $2 / $5)) \
        $((inside[1] + inside[3] * $3 / $6)) || fail "the pointer did not move"
    swaymsg -q seat - cursor press "button$4" || fail "button $4 did not go down"
    swaymsg -q seat - cursor release "button$4" || fail "button $4 did not come up"
}

# A window's field ($2: 3 place and size, 4 shell, 5 title) by its id ($1).
window_field() {
    sway_windows | awk -F'\t' -v id="$1" -v field="$2" '$1 == id { print $field }'
}

# Holds a key down long enough for the capture box's 10 ms polling to see it, then lets go.
hold_key() {
    keys down "$1"
    sleep "$key_hold"
    keys up "$1"
    sleep "$key_hold"
}

# Keeps a picture of one window ($2), with the title bar the compositor draws for it, or of the
# whole screen, as $1.
screenshot() {
    mkdir -p "$shots"
    sleep 0.5  # let the window finish painting
    if [ -n "${2:-}" ]; then
        grim -g "$(window_field "$2" 3)" "$shots/$case_name-$1.png" || fail "no screenshot"
    else
        grim "$shots/$case_name-$1.png" || fail "no screenshot"
    fi
}
