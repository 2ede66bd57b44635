#!/usr/bin/env bash
# A Wine session kept up for a set of tests (the rows of the dialog keys table under Wine), so
# that each of them starts only its own programs: an X server with a window manager, a Wine
# prefix of the session's own (a copy of the set's, so that the set's other cases, which start
# and end sessions of their own, never meet it), its server kept up (wineserver -p) and a
# resident Wine program, with an SDL virtual joystick plugged in (tests/wine/winepads.c) so that
# the input list has two entries, as on the other runners' machines.
#
# usage: kept-session.sh [--i386-root ROOT] WINDOWS_BUILD_DIR REPO_ROOT WORK_DIR start|stop
#                        [PADS_LIBRARY]
#   start  makes the session in WORK_DIR/session and writes WORK_DIR/session/env, which a test
#          sources to join it (join_kept_session); a session left by a run that was killed is
#          ended first
#   stop   ends the session and removes its folder
#   WORK_DIR holds the set's prefix, made by the case "prefix" of tests/wine/wine.sh.
#   --i386-root: the 32-bit Wine of an i386 root, as wine.sh runs it (the pads library then the
#   one the case "prefix" built for that Wine).
# Exit status: 0 done, 1 failed, 77 skipped (Wine or the X tools cannot run here).
set -u
# shellcheck source=i386-wine.sh
. "$(dirname "$0")/i386-wine.sh"
i386_test_arguments "$@"
set -- "${i386_args[@]}"
build=$(cd "$1" && pwd)
root=$(cd "$2" && pwd)
work_dir=$(cd "$3" && pwd)
action=$4
padslib=${5:+$(realpath -m "$5")} # by its full path: the Wine programs run in other folders
preload_var=LD_PRELOAD
if [ -n "$i386_root" ]; then
    padslib=$work_dir/lib32/winepads.so
    preload_var=WINE32_PRELOAD
fi
session=$work_dir/session
case_name=kept-session

fail() {
    echo "FAIL $case_name: $*" >&2
    exit 1
}

# shellcheck source=../window-case.sh
. "$root/tests/window-case.sh"
require_tools "bash scripts/install-deps.sh wine" \
    wine wineserver Xvfb xdotool xdpyinfo openbox wmctrl
require_windows_programs dx7-devices.exe
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# Ends the session of the env file, if one is there: its Wine processes (through its server),
# then the keeper of the resident program's input, the window manager and the X server.
stop_session() {
    [ -f "$session/env" ] || { rm -rf "$session"; return 0; }
    local kept_keeper_pid="" kept_wm_pid="" kept_xvfb_pid=""
    # shellcheck source=/dev/null
    . "$session/env"
    [ -d "$WINEPREFIX" ] && wineserver -k 2>/dev/null
    local pid
    for pid in "$kept_keeper_pid" "$kept_wm_pid" "$kept_xvfb_pid"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null
    done
    for pid in "$kept_keeper_pid" "$kept_wm_pid" "$kept_xvfb_pid"; do
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
    done
    rm -rf "$session"
}

if [ "$action" = stop ]; then
    stop_session
    echo "PASS $case_name stop"
    exit 0
fi
[ "$action" = start ] || fail "usage: kept-session.sh ... WORK_DIR start|stop [PADS_LIBRARY]"
[ -f "$work_dir/prefix/system.reg" ] || fail "no Wine prefix in $work_dir/prefix"
[ -f "$padslib" ] || fail "no pads library: $padslib"
stop_session

# What this script starts is detached from it (its own session, its output into files), so that
# the test ends while they stay; on a failure they are ended here.
work=$session
mkdir -p "$session"
xvfb_pid=""
wm_pid=""
keeper_pid=""
trap '[ -f "$session/env" ] || { wineserver -k 2>/dev/null; kill $keeper_pid $wm_pid $xvfb_pid 2>/dev/null; }' EXIT

# The session's own prefix: the set's (its registry written out first), its libraries (most of
# its size) linked, not copied: nothing writes them after the prefix is made.
WINEPREFIX=$work_dir/prefix wineserver -w
mkdir -p "$session/prefix"
if ! tar -C "$work_dir/prefix" --exclude=./drive_c/windows/system32 -cf - . |
    tar -C "$session/prefix" -xf - ||
    ! cp -al "$work_dir/prefix/drive_c/windows/system32" "$session/prefix/drive_c/windows/"; then
    fail "cannot copy the prefix"
fi
export WINEPREFIX=$session/prefix

patience=60
[ -n "$i386_root" ] && i386_slow_pace
# shellcheck source=../x-session.sh
. "$root/tests/x-session.sh"
start_xvfb

# The server, kept up however the programs come and go; then the resident program: a command prompt reading a pipe that a sleeping keeper holds open, in
# the session's first Wine process, which the device service inherits the pads library from.
wineserver -p >/dev/null 2>&1 </dev/null
mkfifo "$session/pads" "$session/input"
setsid sleep infinity >"$session/input" 2>/dev/null </dev/null &
keeper_pid=$!
(cd "$session" && exec setsid env CONFIG_WINE_PADS="$session/pads" "$preload_var=$padslib" \
    wine cmd.exe <"$session/input") >"$session/resident.log" 2>"$session/pads.log" &
for _ in $(seq $((patience * 20))); do
    grep -q "^winepads: SDL's joysticks are up" "$session/pads.log" && break
    sleep 0.05
done
grep -q "^winepads: SDL's joysticks are up" "$session/pads.log" ||
    fail "Wine's device service started no SDL joysticks within $patience s: $(cat "$session/pads.log")"

# One pad, and DirectInput lists it.
exec 5<>"$session/pads"
echo "attach 12" >&5
listed=""
for _ in $(seq "$patience"); do
    (cd "$session" && wine "$build/dx7-devices.exe") >"$session/dx7.txt" 2>"$session/dx7.err"
    if grep -q '^input type=joystick ' "$session/dx7.txt"; then
        listed=yes
        break
    fi
    sleep 0.5
done
[ -n "$listed" ] || fail "DirectInput lists no joystick: $(cat "$session/pads.log")"

cat >"$session/env.new" <<EOF
export DISPLAY='$DISPLAY' WINEPREFIX='$WINEPREFIX'
kept_xvfb_pid=$xvfb_pid kept_wm_pid=$wm_pid kept_keeper_pid=$keeper_pid
EOF
mv "$session/env.new" "$session/env"
echo "PASS $case_name start: display $DISPLAY, prefix $WINEPREFIX"
