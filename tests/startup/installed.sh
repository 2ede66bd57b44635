#!/usr/bin/env bash
# The installed program finds its plugins from its own place: installed as the Debian package
# lays it out (/usr/bin/Config, the plugins in /usr/lib/<triplet>/quillmoor-config/plugins), in
# a scratch root, it runs headless on the demo machine with the host's input (which opens the
# hardware-host plugin) and writes what the build folder's program writes, byte for byte, with
# the same trace. scripts/release.sh runs the same check on the package itself.
#
# usage: installed.sh BUILD_DIR REPO_ROOT [ROOT]
#   ROOT  an installed tree to check (an unpacked package); without it the build is installed
#         into a scratch root with cmake --install.
set -u
build=$1
root=$2
# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"

installed=${3:-}
if [ -z "$installed" ]; then
    installed=$work/root
    DESTDIR=$installed cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
        { echo "FAIL: cmake --install: $(cat "$work/install.log")" >&2; exit 1; }
fi
program=$installed/usr/bin/Config
[ -x "$program" ] || { echo "FAIL: no $program" >&2; exit 1; }
plugins=$(cd "$installed" && ls -d usr/lib/*/quillmoor-config/plugins 2>/dev/null)
[ -n "$plugins" ] || fail "no usr/lib/<triplet>/quillmoor-config/plugins in the installed tree"
[ -e "$installed/usr/bin/plugins" ] && fail "a plugins folder beside the installed program"

# Runs a program ($2) headless in a folder of its own ($1) with the demo's files, presses OK.
run() {
    demo_run_folder "$work/$1"
    (cd "$work/$1" && CONFIG_DISPLAY=headless CONFIG_SCRIPT=ok.script \
        CONFIG_MACHINE="$root/demo/machines/typical.json" LD_DEBUG=files \
        LD_DEBUG_OUTPUT="$work/$1.loader" "$2" >"$work/$1.trace" 2>"$work/$1.stderr") ||
        fail "$1: $2 ended with $?: $(cat "$work/$1.stderr")"
}
run built "$build/app/Config"
run installed "$program"

grep -hq "file=$installed/$plugins/hardware-host.so " "$work"/installed.loader.* ||
    fail "the installed program did not open $installed/$plugins/hardware-host.so"
for file in device.cfg input.cfg; do
    [ -f "$work/installed/$file" ] || { fail "the installed program wrote no $file"; continue; }
    cmp -s "$work/built/$file" "$work/installed/$file" ||
        fail "$file differs from the build folder's program's"
done
cmp -s "$work/built.trace" "$work/installed.trace" ||
    fail "the trace differs: $(diff "$work/built.trace" "$work/installed.trace" | head -n 5)"

[ "$failed" = 0 ] && echo "passed: $installed/usr/bin/Config found $plugins"
exit "$failed"
