#!/usr/bin/env bash
# cppcheck over the program, the platform layer and the tools (common.sh); any finding fails. A
# finding that is not a fault is suppressed where it is made (// cppcheck-suppress ID, with the
# reason). usage: cppcheck.sh SOURCE_DIR BUILD_DIR
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
need cppcheck cppcheck

# cppcheck reads a database of only those sources, and keeps what it learnt of each file in the
# build folder, so that a run after a small change checks only what changed.
mkdir -p "$build/cppcheck"
project_database "$build/cppcheck/compile_commands.json"
cppcheck --project="$build/cppcheck/compile_commands.json" --cppcheck-build-dir="$build/cppcheck" \
    --enable=warning,performance,portability --std=c++20 --library=qt \
    --inline-suppr --suppress=missingIncludeSystem --error-exitcode=1 -j 2 --quiet \
    --template='{file}:{line}:{column}: {severity}: {message} [{id}]'
