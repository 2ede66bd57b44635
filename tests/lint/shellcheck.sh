#!/usr/bin/env bash
# Runs shellcheck over every shell script of the repository, found rather than listed, so that
# a new script is checked from its first commit. The settings (bash, sourced files found
# beside the script) are in the repository's .shellcheckrc; a finding that must stay is
# silenced on its line, with the reason beside the directive.
#
# usage: shellcheck.sh REPO_ROOT
# Exit status: 0 clean, 1 findings (printed), 2 shellcheck missing.
set -euo pipefail
root=$(cd "$1" && pwd)
cd "$root"

if ! command -v shellcheck >/dev/null; then
    echo "FAIL: shellcheck is not installed (bash scripts/install-deps.sh installs it)" >&2
    exit 2
fi

# The scripts git knows of, committed or not yet, without what it ignores (the build folders);
# outside a git checkout (an unpacked source archive), every *.sh below the top folder but the
# build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t scripts < <(git ls-files --cached --others --exclude-standard -- '*.sh' |
        while IFS= read -r file; do [ -f "$file" ] && echo "$file"; done)
else
    mapfile -t scripts < <(find . \( -name build -o -name .git -o -name dist -o -name out \) \
        -prune -o -name '*.sh' -type f -print | sed 's|^\./||' | sort)
fi
[ ${#scripts[@]} -gt 0 ] || { echo "FAIL: no shell scripts found under $root" >&2; exit 1; }

if ! shellcheck -x -f gcc "${scripts[@]}"; then
    echo "FAIL: shellcheck has findings in the scripts above (of ${#scripts[@]} checked)" >&2
    exit 1
fi
echo "PASS: ${#scripts[@]} scripts, no findings"
