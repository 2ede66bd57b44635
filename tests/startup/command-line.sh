#!/usr/bin/env bash
# The command line of the Linux program: --help and --version answer on standard output with
# status 0, and any other argument is one line on standard error with status 2; in every case
# before anything starts: no display is needed (none is set), no driver's plugin is opened and
# nothing is written into the folder it runs in. "--" alone runs the program as no arguments do.
#
# usage: command-line.sh CONFIG_BINARY REPO_ROOT VERSION
set -u
binary=$1
root=$2
version=$3
# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"

# Runs Config with arguments "$@" in an empty folder without a display; leaves its output in
# $work/out, $work/err and its status in $status, and fails the case ($name) if it opened a
# plugin or a library of a driver, or left anything in the folder.
run_answer() {
    rm -rf "$work/run" "$work"/loader.*
    mkdir "$work/run"
    (cd "$work/run" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u CONFIG_DISPLAY \
        LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loader" "$binary" "$@" >"$work/out" 2>"$work/err")
    status=$?
    local opened
    opened=$(cat "$work"/loader.* 2>/dev/null | sed -n 's/.*file=\([^ ]*\) .*/\1/p' |
        grep -E 'plugins/|lib(Qt6|SDL2|vulkan|drm)' | sort -u | tr '\n' ' ')
    [ -z "$opened" ] || fail "$name: opened $opened"
    local left
    left=$(find "$work/run" -mindepth 1 -printf "%P ")
    [ -z "$left" ] || fail "$name: wrote $left"
}

# ---- The answers: name | arguments | status | first line of standard output
#      (an empty status line and no standard error for 0; otherwise standard error's one line).
usage_line="Usage: Config [--help | --version]"
version_line="Config (Quillmoor) $version"
refusal() { echo "Config: $1 '$2' (Config takes no arguments; see Config --help)"; }
cases=(
    "help|--help|0|$usage_line"
    "version|--version|0|$version_line"
    "the first of two answers|--version --help|0|$version_line"
    "an unknown long option|--frobnicate|2|$(refusal "unknown option" --frobnicate)"
    "an option's abbreviation|--vers|2|$(refusal "unknown option" --vers)"
    "a short option|-h|2|$(refusal "unknown option" -h)"
    "a Qt option|-platform offscreen|2|$(refusal "unknown option" -platform)"
    "an operand|Config.lan|2|$(refusal "unexpected argument" Config.lan)"
    "standard input's name|-|2|$(refusal "unexpected argument" -)"
    "a mistake before --help|--bogus --help|2|$(refusal "unknown option" --bogus)"
    "--help after the end of options|-- --help|2|$(refusal "unexpected argument" --help)"
)
for row in "${cases[@]}"; do
    IFS='|' read -r name arguments expected line <<<"$row"
    read -ra words <<<"$arguments"
    run_answer "${words[@]}"
    check "$name: status" "$expected" "$status"
    if [ "$expected" = 0 ]; then
        check "$name: first line" "$line" "$(head -n 1 "$work/out")"
        [ -s "$work/err" ] && fail "$name: wrote to standard error: $(cat "$work/err")"
    else
        check "$name: standard error" "$line" "$(cat "$work/err")"
        [ -s "$work/out" ] && fail "$name: wrote to standard output: $(head -c 200 "$work/out")"
    fi
done

# ---- What the answers say beyond their first line.
run_answer --help
for variable in CONFIG_DISPLAY CONFIG_SCRIPT CONFIG_MACHINE CONFIG_CODEPAGE CONFIG_STATE_FILE; do
    grep -q "^  $variable " "$work/out" || fail "--help does not explain $variable"
done
grep -q "man Config" "$work/out" || fail "--help does not say where to read more"
run_answer --version
check "--version: copyright" "Copyright (C) 2026 Quillmoor Games" "$(sed -n 2p "$work/out")"
grep -q "^License MIT" "$work/out" || fail "--version names no licence"

# ---- An answer that cannot be written is a failure, not a success.
name="--help into a full disk"
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$binary" --help >/dev/full 2>"$work/err")
check "$name: status" 1 "$?"
grep -q "^Config: cannot write the answer: No space left on device$" "$work/err" ||
    fail "$name: standard error was '$(cat "$work/err")'"

# ---- "--" alone: the program runs (headless, on a machine the file describes whole).
demo_run_folder "$work/ends"
(cd "$work/ends" && CONFIG_DISPLAY=headless CONFIG_SCRIPT=ok.script \
    CONFIG_MACHINE="$root/demo/machines/input-keyboard-gamepad.json" "$binary" -- \
    >"$work/trace" 2>"$work/err")
check "-- alone: status" 0 "$?"
[ -f "$work/ends/device.cfg" ] || fail "-- alone: the program did not run: $(cat "$work/err")"

[ "$failed" = 0 ] && echo "passed"
exit "$failed"
