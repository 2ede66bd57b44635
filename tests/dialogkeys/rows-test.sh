#!/usr/bin/env bash
# The table's reader (rows.sh) refuses a row that would pass with its keys doing nothing, unless
# the row says it expects no change and why. (Each runner reads its row of the real table.)
#
# usage: rows-test.sh REPO_ROOT
set -u
root=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# read_row ends the runner through fail: here it ends the subshell it runs in.
fail() {
    echo "$*"
    exit 1
}
# shellcheck source=rows.sh
. "$root/tests/dialogkeys/rows.sh"

# Each case: a row of a table of one row, whether read_row takes it, what it says (with the
# outcome it takes, in brackets), and the runner that reads it (none: any but Wine's).
cases=(
    "tab-moves     | main focus=1        | -   | Tab     | focus=2                     |taken|"
    "tab-nowhere   | main focus=1        | -   | Tab     | focus=1                     |refused|is the start"
    "front-implied | main focus=1        | -   | z       | front=main focus=1          |refused|is the start"
    "about-front   | main about front=about | - | Tab   | front=about                 |refused|is the start"
    "marked        | main focus=1        | -   | z       | focus=1 unchanged=z_is_no_key |taken|z is no key"
    "marked-no-why | main focus=1        | -   | z       | focus=1 unchanged           |refused|says no why"
    "marked-empty  | main focus=1        | -   | z       | focus=1 unchanged=          |refused|says no why"
    "ends          | main focus=1        | -   | Return  | ended written=both          |taken|"
    "start-unknown | main focus=1013     | -   | End     | sel=1013:0                  |taken|"
    "wine-differs  | main focus=1        | -   | alt+y   | front=capture wine:focus=2  |taken|[front=capture]"
    "wine-differs  | main focus=1        | -   | alt+y   | front=capture wine:focus=2  |taken|[focus=2]|wine"
    "wine-nothing  | main focus=1        | -   | alt+y   | front=capture wine:focus=1  |refused|is the start|wine"
    "wine-marked   | main focus=1        | -   | alt+y   | front=capture wine:focus=1 wine:unchanged=y_is_no_mnemonic |taken|y is no mnemonic [focus=1 unchanged=y_is_no_mnemonic]|wine"
)
for case in "${cases[@]}"; do
    IFS='|' read -r name start setup keys outcome expected says row_runner <<<"$case"
    name=${name// /}
    printf '%s | %s | %s | %s | %s\n' "$name" "$start" "$setup" "$keys" "$outcome" >"$work/table"
    table=$work/table
    output=$(read_row "$name" && echo "taken: $row_unchanged [$row_outcome]")
    status=$?
    got=$([ "$status" = 0 ] && echo taken || echo refused)
    if [ "$got" != "$expected" ] || [[ $output != *"$says"* ]]; then
        echo "FAIL $name${row_runner:+ (runner $row_runner)}: $got ($output), expected $expected saying \"$says\""
        failed=1
    fi
done

[ "$failed" = 0 ] && echo "PASS ${#cases[@]} cases"
exit "$failed"
