# shellcheck shell=bash
# Sourced by scripts that run a list of steps, each of which must succeed (scripts/release.sh):
# `step NAME COMMAND...` runs the command and, when it fails, ends the script with a line that
# names the step, so that nothing after the first failure runs on a half-made result.
#
# The command runs in a subshell with `set -e` of its own: in bash, errexit is off inside
# command substitutions and inside anything tested by if, ! , && or ||, so a shell function
# used as a step would otherwise go on past a command of it that failed.

# The script's name in its messages.
step_script=$(basename "$0")

step() {
    local name=$1 status errexit=
    shift
    [[ $- == *e* ]] && errexit=1
    set +e
    (
        set -eo pipefail
        "$@"
    )
    status=$?
    [ -n "$errexit" ] && set -e
    if [ "$status" -ne 0 ]; then
        echo "$step_script: stopped: $name failed (status $status)" >&2
        exit "$status"
    fi
}
