#!/usr/bin/env bash
# The test command: installs what is missing, builds Config with AddressSanitizer and
# warnings as errors, cross-builds the Windows program (32-bit, and its 64-bit twin), and runs
# every test (unit, scenarios, end-to-end, the 32-bit program's imports, the twin under the
# main system's Wine, the 32-bit program under the 32-bit Wine of an i386 root), then the tests
# of SDL's worker thread under ThreadSanitizer and the fuzz targets.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh windows wine wine32
bash scripts/build-windows.sh

preset=asan
cmake --preset "$preset" -DCONFIG_WERROR=ON >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"

# Leaks are errors; the suppressions cover only libraries outside the program.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Each label's wall time is printed at the end (scripts/label-times.sh; docs/testing.md).
ctest --preset "$preset" -j "$(nproc)" "$@" | bash scripts/label-times.sh "build/$preset"

# A run filtered with arguments (-R, -L) ran what it asked for, without the ThreadSanitizer
# tests and the fuzz targets.
[ $# -eq 0 ] || exit 0

# The tests that run SDL's worker thread beside the program (label tsan: the host's input with
# SDL's virtual pads, in the unit tests and the host-input scenarios), under ThreadSanitizer. Its
# build holds only what they run (the build preset's targets, without Qt); a race is an error,
# and the suppressions cover only races inside libraries outside the program.
cmake --preset tsan -DCONFIG_WERROR=ON >/dev/null
cmake --build --preset tsan -j "$(nproc)"
TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:print_suppressions=0" \
    ctest --preset tsan -j "$(nproc)" | bash scripts/label-times.sh build/tsan

# The fuzz targets, built with clang's libFuzzer and run for a bounded number of inputs with a
# fixed seed; they explore in build/fuzz/ and only read the committed corpus, so the checkout stays
# clean. scripts/fuzz.sh fuzzes for longer.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCONFIG_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCONFIG_WERROR=ON >/dev/null
cmake --build build/fuzz -j "$(nproc)"
ctest --test-dir build/fuzz --output-on-failure -j "$(nproc)" | bash scripts/label-times.sh build/fuzz
