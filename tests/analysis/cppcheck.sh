#!/usr/bin/env bash
# cppcheck over every C and C++ source of the project; any finding fails. Findings that are not
# faults are suppressed where they are made (// cppcheck-suppress ID, with the reason).
# usage: cppcheck.sh SOURCE_DIR BUILD_DIR
source "$(dirname "$0")/common.sh"
need cppcheck cppcheck

# cppcheck keeps what it learnt of each file in the build folder, so a run after a small change
# checks only what changed.
mkdir -p "$build/cppcheck"
filters=()
while read -r source; do
    filters+=("--file-filter=$source")
done < <(project_sources)

cppcheck --project="$database" "${filters[@]}" --cppcheck-build-dir="$build/cppcheck" \
    --enable=warning,performance,portability --std=c++20 --library=googletest --library=qt \
    --inline-suppr --suppress=missingIncludeSystem --error-exitcode=1 -j 2 --quiet \
    --template='{file}:{line}:{column}: {severity}: {message} [{id}]'
