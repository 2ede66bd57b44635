#!/usr/bin/env bash
# Fuzzes every reader for a while: builds the fuzz targets (clang's libFuzzer, as
# scripts/test.sh does) and runs each for SECONDS (60 unless given). Each target explores from
# the committed corpus (tests/fuzz/corpus/<target>, only read) into build/fuzz/corpus/<target>,
# which it keeps between runs; crash inputs go to build/fuzz/artifacts/<target>/. A crash input
# worth keeping goes into tests/fuzz/corpus/<target>/ as crash-<what>.
#
# usage: bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCONFIG_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONFIG_WERROR=ON >/dev/null
cmake --build build/fuzz -j "$(nproc)"

failed=0
summary=""
for source in tests/fuzz/corpus/*/; do
    target=$(basename "$source")
    binary=build/fuzz/tests/fuzz/$target
    [ -x "$binary" ] || { echo "no fuzz target $target" >&2; failed=1; continue; }
    work=build/fuzz/corpus/$target
    artifacts=build/fuzz/artifacts/$target/
    mkdir -p "$work" "$artifacts"
    log=build/fuzz/$target.log
    echo "== $target: ${seconds} s"
    status=0
    "$binary" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$work" "$source" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if [ "$status" != 0 ]; then
        failed=1
        grep -E "^==[0-9]+==ERROR|^SUMMARY|Test unit written to" "$log" >&2 || tail -20 "$log" >&2
        summary+="$target: FAILED after ${runs:-?} runs (log: $log)"$'\n'
    else
        summary+="$target: ${runs:-?} runs, no failure"$'\n'
    fi
done
printf '%s' "$summary"
exit "$failed"
