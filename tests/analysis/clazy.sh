#!/usr/bin/env bash
# clazy over the Qt display driver (platform/display/qt), with the checks of levels 0 and 1:
# Qt's own pitfalls (detaching containers, temporaries in range loops, wrong connects, QString
# misuse). Level 2 is left out: it mostly restates clang-tidy's performance checks or asks for a
# QObject style (parents in constructors, Q_OBJECT everywhere) that this driver, whose widgets
# are owned by user/'s windows, does not follow. Any finding fails.
# usage: clazy.sh SOURCE_DIR BUILD_DIR
# shellcheck source=common.sh
source "$(dirname "$0")/common.sh"
need clazy-standalone clazy

driver=$root/platform/display/qt/
files=()
while read -r source; do
    case "$source" in "$driver"*) files+=("$source") ;; esac
done < <(project_sources)
if [ ${#files[@]} -eq 0 ]; then
    echo "no source of $driver in $database (built without the Qt driver?)" >&2
    exit 1
fi

# The database holds GCC's options; the few that clang does not know are not findings. The
# driver's own headers count (--header-filter), Qt's do not.
status=0
printf '%s\n' "${files[@]}" | xargs -P 2 -n 4 clazy-standalone -p "$build" -checks=level0,level1 \
    --header-filter="^$(regex_quote "$driver")" \
    --extra-arg=-Wno-unknown-warning-option --extra-arg=-Werror || status=$?
exit "$status"
