#!/usr/bin/env bash
# What a run maps: the program links none of the libraries behind its drivers (Qt, SDL, Vulkan,
# libdrm), a headless run on a machine that the file describes whole opens none of them, a run
# that uses the host's hardware opens its plugin but launches no session bus, and a plugin that
# is missing stops the program with one line and status 2.
#
# usage: plugins.sh CONFIG_BINARY REPO_ROOT
set -u
binary=$1
root=$2
# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"

driver_libraries='lib(Qt6[A-Za-z]*|SDL2[-.a-z0-9]*|vulkan|drm)\.so'

# ---- Linked: only the C and C++ runtimes (and the sanitizers' in a sanitized build).
linked=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if grep -Eq "$driver_libraries" <<<"$linked"; then
    fail "Config links a driver's library: $(grep -E "$driver_libraries" <<<"$linked" | tr '\n' ' ')"
fi

# ---- Opened: the loader reports every object it maps, at start and through dlopen.
demo_run_folder "$work"
# Runs Config headless in the work folder on machine file $1 and prints the objects it opened.
opened_by_run() {
    (cd "$work" && LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" CONFIG_DISPLAY=headless \
        CONFIG_SCRIPT=ok.script CONFIG_MACHINE="$1" "$binary" >"$work/trace" 2>"$work/stderr")
    local status=$?
    [ "$status" = 0 ] || fail "run on $(basename "$1") ended with $status: $(cat "$work/stderr")"
    cat "$work"/loader.* 2>/dev/null | sed -n 's/.*file=\([^ ]*\) .*/\1/p' | sort -u
    rm -f "$work"/loader.*
}

opened=$(opened_by_run "$root/demo/machines/input-keyboard-gamepad.json")
if grep -Eq "$driver_libraries|plugins/" <<<"$opened"; then
    fail "a headless run on a whole machine opened: $(grep -E "$driver_libraries|plugins/" <<<"$opened" | tr '\n' ' ')"
fi
# The graphics of the file with the host's keyboard and joysticks: the host's plugin and SDL.
opened=$(opened_by_run "$root/demo/machines/typical.json")
grep -q "plugins/hardware-host.so" <<<"$opened" || fail "the host's input did not open hardware-host.so"
grep -Eq "libSDL2" <<<"$opened" || fail "the host's input did not open SDL"
grep -Eq "libQt6" <<<"$opened" && fail "a headless run opened Qt"

# ---- No session bus launched: where none is known, SDL's joystick code would have libdbus fork
# dbus-launch to start one. A dbus-launch of our own first in PATH tells whether it ran.
mkdir "$work/bin"
printf '#!/bin/sh\ntouch "%s/launched"\nexit 1\n' "$work" >"$work/bin/dbus-launch"
chmod +x "$work/bin/dbus-launch"
(cd "$work" && env -u DBUS_SESSION_BUS_ADDRESS DISPLAY=:4242 PATH="$work/bin:$PATH" \
    CONFIG_DISPLAY=headless CONFIG_SCRIPT=ok.script \
    CONFIG_MACHINE="$root/demo/machines/typical.json" "$binary" >/dev/null 2>"$work/stderr") ||
    fail "run with the host's input: $(cat "$work/stderr")"
[ -e "$work/launched" ] && fail "the run forked dbus-launch"

# ---- A plugin that is missing: the program alone, in a folder without plugins/.
mkdir "$work/alone"
cp "$binary" "$work/alone/Config"
check_missing() {
    local name=$1 plugin=$2
    shift 2
    (cd "$work" && env "$@" "$work/alone/Config" >"$work/out" 2>"$work/err")
    local status=$?
    local expected="Config: cannot load the $plugin driver: $work/alone/plugins/$plugin.so: cannot open shared object file: No such file or directory"
    [ "$status" = 2 ] || fail "$name: status $status, expected 2"
    [ "$(cat "$work/err")" = "$expected" ] ||
        fail "$name: standard error was '$(cat "$work/err")', expected '$expected'"
    [ -s "$work/out" ] && fail "$name: wrote to standard output: $(head -c 200 "$work/out")"
}
check_missing "no display-qt.so" display-qt CONFIG_DISPLAY=qt \
    CONFIG_MACHINE="$root/demo/machines/input-keyboard-gamepad.json"
check_missing "no hardware-host.so" hardware-host CONFIG_DISPLAY=headless \
    CONFIG_SCRIPT=ok.script CONFIG_MACHINE="$root/demo/machines/typical.json"

[ "$failed" = 0 ] && echo "passed"
exit "$failed"
