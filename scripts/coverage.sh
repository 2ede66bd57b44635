#!/usr/bin/env bash
# Which code no test runs: builds Config and its tests with coverage counters (gcc --coverage)
# in build/coverage, runs the Linux tests there (not the Windows build's, not Wine's) and writes
#   build/coverage/report/index.html   every file, line by line
#   build/coverage/report/summary.txt  one line per folder: lines, functions, branches covered
# and prints the summary. It is a tool for finding untested code: there is no threshold and
# nothing checks the figures. (docs/coverage.md)
#
# usage: coverage.sh [CTEST_ARGUMENTS...]   e.g. -L unit, -R spine; every Linux test unless given
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/coverage
report=$build/report

bash scripts/install-deps.sh coverage

# Debug: no inlining, so that a line counts where it is written, and whole source paths (the
# other builds write them relative, for reproducible releases), by which gcov finds the sources.
# No sanitizers: their instrumentation would be counted as branches of the program.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCONFIG_WERROR=ON \
    -DCMAKE_C_FLAGS=--coverage -DCMAKE_CXX_FLAGS=--coverage \
    -DCMAKE_EXE_LINKER_FLAGS=--coverage -DCMAKE_SHARED_LINKER_FLAGS=--coverage \
    -DCMAKE_MODULE_LINKER_FLAGS=--coverage >/dev/null
cmake --build "$build" -j "$(nproc)"

# The counters of an earlier run would add to this one's.
find "$build" -name '*.gcda' -delete
rm -rf "$report"
mkdir -p "$report"

status=0
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure -LE 'wine|windows|fuzz' "$@" ||
    status=$?

# The program and its platform; not the tests, benchmarks and tools, nor the generated files
# of the build folder.
# (gcovr reads a relative filter against the current folder, the repository's.)
filters=(--filter 'app/' --filter 'graphics/' --filter 'input/' --filter 'localization/'
    --filter 'platform/' --filter 'res/')
gcovr --root "$root" --object-directory "$build" "${filters[@]}" \
    --html-details "$report/index.html" --html-title "Config: what the tests run" \
    --json-summary "$report/summary.json" -j "$(nproc)" --print-summary >"$report/gcovr.log"

# One line per folder, from gcovr's summary of each file.
python3 - "$report/summary.json" >"$report/summary.txt" <<'PYTHON'
import json, os, sys

folders = {}
for entry in json.load(open(sys.argv[1]))["files"]:
    folder = os.path.dirname(entry["filename"]) or "."
    totals = folders.setdefault(folder, [0] * 6)
    for i, key in enumerate(("line_covered", "line_total", "function_covered",
                             "function_total", "branch_covered", "branch_total")):
        totals[i] += entry[key]

def share(covered, total):
    return f"{100 * covered / total:5.1f}% of {total:5}" if total else "           -"

print(f"{'folder':32} {'lines':>15} {'functions':>15} {'branches':>15}")
all_totals = [0] * 6
for folder in sorted(folders):
    t = folders[folder]
    all_totals = [a + b for a, b in zip(all_totals, t)]
    print(f"{folder:32} {share(t[0], t[1]):>15} {share(t[2], t[3]):>15} {share(t[4], t[5]):>15}")
t = all_totals
print(f"{'all':32} {share(t[0], t[1]):>15} {share(t[2], t[3]):>15} {share(t[4], t[5]):>15}")
PYTHON
cat "$report/summary.txt"
echo "Every file, line by line: $report/index.html"
if [ "$status" != 0 ]; then
    echo "coverage.sh: some tests failed (ctest ended with $status); the figures count what ran" >&2
fi
exit "$status"
