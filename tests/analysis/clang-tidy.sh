#!/usr/bin/env bash
# clang-tidy over every C and C++ source of the project, with the checks of the root's
# .clang-tidy, where every finding is an error. usage: clang-tidy.sh SOURCE_DIR BUILD_DIR
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
need clang-tidy-14 clang-tidy

# Two jobs: the machine runs the rest of the suite beside it. The database holds GCC's options;
# the few that clang does not know are not findings. Only a file with findings is reported, with
# its findings whole (without clang's count of the warnings it met in system headers).
export CLANG_TIDY_BUILD=$build
# shellcheck disable=SC2016 # the inner script expands its own $0 and $CLANG_TIDY_BUILD
project_sources | xargs -P 2 -n 1 bash -c '
    if ! out=$(clang-tidy-14 -p "$CLANG_TIDY_BUILD" --quiet \
                 --extra-arg=-Wno-unknown-warning-option "$0" 2>&1); then
        printf "%s\n" "$out" | grep -v -e "^[0-9]* warnings\? generated\.$" \
            -e "^[0-9]* warnings\? treated as errors$"
        exit 1
    fi'
