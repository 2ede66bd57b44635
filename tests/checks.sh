# shellcheck shell=bash
# Sourced by the test scripts that make a list of checks and report every one that fails, not
# only the first (tests/startup/plugins.sh, tests/startup/installed.sh,
# tests/tools/show-config-files-test.sh): a scratch folder ($work, removed when the script
# ends), fail (notes a failure and goes on) and check. The script ends with `exit "$failed"`.
# shellcheck disable=SC2154,SC2034 # $root comes from the sourcing script, which reads $failed
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# Compares what a check named $1 found ($3) with what it expects ($2).
check() {
    [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}

# Makes a folder ($1) for a headless run of Config that presses OK: the demo's .lan files (from
# the repository, $root) and ok.script, which clicks OK once the main dialog shows.
demo_run_folder() {
    mkdir -p "$1"
    cp "$root"/demo/*.lan "$1/"
    printf 'wait window 102\nclick 1\n' >"$1/ok.script"
}
