# Sourced by the tests that drive a real window (tests/e2e/e2e.sh, tests/wine/wine.sh) and by
# scripts/bench.sh: a virtual X server with a window manager, and clicks in its windows. The
# sourcing script provides $work (its scratch folder), fail (ends the case with a message) and
# the variables xvfb_pid and wm_pid, which its clean-up kills.
# shellcheck disable=SC2154 # the variables that the sourcing script provides (above)

# An X server of its own. The server picks a display number that no other server holds and
# writes it once it accepts connections, so cases and whole test runs side by side never share a
# server (a number chosen here could already be another run's server, which this case would
# then use, and lose when that run ends). It does not reset when its last client goes
# (-noreset): a reset puts back the default keymap, so a layout set with setxkbmap, itself the
# only client for a moment, would be gone before the program starts.
start_xvfb() {
    local number
    for _ in 1 2 3; do
        : >"$work/display"
        Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/display" 2>"$work/xvfb.log" &
        xvfb_pid=$!
        for _ in $(seq 200); do
            number=$(head -n 1 "$work/display")
            if [ -n "$number" ] && xdpyinfo -display ":$number" >/dev/null 2>&1; then
                export DISPLAY=":$number"
                start_window_manager
                return
            fi
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.05
        done
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    done
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}

# A window manager gives the windows their frames: caption bars in the screenshots, and a close
# box to close them with. It has no key bindings of its own (tests/e2e/openbox-rc.xml).
start_window_manager() {
    for _ in 1 2 3; do
        # Its log goes into the case's folder, not into one that every case's would share. The
        # configuration by its full path: openbox does not find a relative one (a case run by
        # hand from the top folder), and then binds keys of its own, such as Print.
        XDG_CACHE_HOME="$work/wm-cache" openbox --sm-disable \
            --config-file "$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/e2e/openbox-rc.xml" \
            >"$work/wm.log" 2>&1 &
        wm_pid=$!
        for _ in $(seq 100); do
            wmctrl -m >/dev/null 2>&1 && return
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.05
        done
        # Now and then it cannot connect to a server that has only just started: again. It may
        # have ended already, and a caller may run with `set -e` (scripts/bench.sh).
        kill "$wm_pid" 2>/dev/null || true
        wait "$wm_pid" 2>/dev/null || true
        wm_pid=""
        sleep 0.2
    done
    fail "the window manager did not start: $(cat "$work/wm.log")"
}

# Clicks a mouse button ($4) at a point of a window given in its template's dialog units
# ($2, $3), scaled by the window's size in pixels against the template's size ($5 x $6), so
# that the point does not depend on the font.
click_at() {
    # xwininfo tells where the window is on the screen, also inside a window manager's frame.
    local info X Y WIDTH HEIGHT
    info=$(xwininfo -id "$1")
    X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
    HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
    xdotool mousemove --sync $((X + WIDTH * $2 / $5)) $((Y + HEIGHT * $3 / $6)) click "$4"
}
