#!/usr/bin/env bash
# Passes ctest's progress (its standard output, on standard input here) through unchanged, notes
# when each test starts and ends, and at the end prints the wall time of each label: the time
# during which at least one of its tests ran (tests side by side count once, gaps not at all).
# The times are those of ctest's lines arriving here, to a tenth of a second or so.
#
# usage: ctest --test-dir BUILD_DIR ... | bash scripts/label-times.sh BUILD_DIR
set -uo pipefail
build_dir=$1
marks=$(mktemp)
trap 'rm -f "$marks" "$marks.log"' EXIT

# "S|E SECONDS NAME" for each test's start and end line ("Start 12: NAME", "3/40 Test #12: NAME
# ..."); the rest is only passed through.
while IFS= read -r line; do
    printf '%s\n' "$line"
    if [[ $line =~ ^\ *Start\ +[0-9]+:\ ([^ ]+) ]]; then
        echo "S $EPOCHREALTIME ${BASH_REMATCH[1]}" >>"$marks"
    elif [[ $line =~ Test\ +\#[0-9]+:\ ([^ ]+)\  ]]; then
        echo "E $EPOCHREALTIME ${BASH_REMATCH[1]}" >>"$marks"
    fi
done

# The tests of each label, as "LABEL NAME" lines. ctest's listings rewrite its log of the last
# run (Testing/Temporary/LastTest.log), which then is the run's again.
labelled() {
    local label log=$build_dir/Testing/Temporary/LastTest.log
    [ -f "$log" ] && cp -p "$log" "$marks.log"
    ctest --test-dir "$build_dir" --print-labels 2>/dev/null | sed -n 's/^  \(.*\)$/\1/p' |
        while read -r label; do
            ctest --test-dir "$build_dir" -N -L "^${label}\$" 2>/dev/null |
                sed -n "s/^ *Test *#[0-9]*: \\(.*\\)$/$label \\1/p"
        done
    [ -f "$marks.log" ] && mv "$marks.log" "$log"
}

[ -s "$marks" ] || exit 0
# Each label's intervals, sorted by start, merged where they overlap.
awk 'FNR == NR { labels[$2] = labels[$2] " " $1; next }
     $1 == "S" { start[$3] = $2 }
     $1 == "E" && ($3 in start) {
         n = split(labels[$3], l, " ")
         for (i = 1; i <= n; i++) print l[i], start[$3], $2
         print "(all)", start[$3], $2
     }' <(labelled) "$marks" |
    sort -k1,1 -k2,2n |
    awk 'function flush() {
             if (label != "") {
                 total += end - from
                 printf "  %-24s %8.1f s  %5d tests\n", label, total, tests
             }
         }
         $1 != label { flush(); label = $1; total = 0; tests = 0; from = $2; end = $3 }
         { tests++
           if ($2 > end) { total += end - from; from = $2 }
           if ($3 > end) end = $3 }
         END { flush() }' |
    { echo "Wall time of each label (tests side by side counted once):"; cat; }
