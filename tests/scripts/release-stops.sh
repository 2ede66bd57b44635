#!/usr/bin/env bash
# scripts/release.sh stops at the first step that fails and names it, and builds nothing in the
# checkout it is run from. It runs on a scratch repository holding the release script (and a
# stand-in for install-deps.sh), with a `git` whose clone fails, then a `cmake` that fails:
# cheap, as nothing is compiled.
#
# usage: release-stops.sh REPO_ROOT
set -u
root=$1
# shellcheck source=../checks.sh
. "$(dirname "$0")/../checks.sh"

repo=$work/repo
mkdir -p "$repo/scripts" "$work/bin" "$work/tmp"
cp "$root/scripts/release.sh" "$root/scripts/steps.sh" "$repo/scripts/"
printf '#!/usr/bin/env bash\nexit 0\n' >"$repo/scripts/install-deps.sh"
git -C "$repo" init -q
git -C "$repo" add -A
git -C "$repo" -c user.name=test -c user.email=test@example.com commit -q -m scratch
commit=$(git -C "$repo" rev-parse HEAD)

# The stand-ins: git fails its clone when FAIL_CLONE is set; cmake notes where it ran and fails.
real_git=$(command -v git)
cat >"$work/bin/git" <<SHIM
#!/usr/bin/env bash
for argument in "\$@"; do
    if [ "\$argument" = clone ] && [ -n "\${FAIL_CLONE:-}" ]; then
        echo "fatal: could not clone (a test's failure)" >&2
        exit 128
    fi
done
exec "$real_git" "\$@"
SHIM
printf '#!/usr/bin/env bash\npwd >>"%s/cmake.log"\nexit 1\n' "$work" >"$work/bin/cmake"
chmod +x "$work/bin/git" "$work/bin/cmake"

# Runs the release with the stand-ins first in PATH and extra environment "$@"; checks what
# every failed release must leave: a failure status, nothing built in the checkout, no dist/
# and no scratch folder left behind.
release() {
    rm -f "$work/cmake.log"
    (env "$@" PATH="$work/bin:$PATH" TMPDIR="$work/tmp" bash "$repo/scripts/release.sh" \
        >"$work/out" 2>"$work/err")
    status=$?
    [ "$status" != 0 ] || fail "$name: the release succeeded"
    [ -e "$repo/build" ] && fail "$name: a build folder in the checkout"
    [ -e "$repo/dist" ] && fail "$name: a dist/ in the checkout"
    [ -z "$(ls -A "$work/tmp")" ] || fail "$name: left $(ls -A "$work/tmp")"
}

name="a clone that fails"
release FAIL_CLONE=1
grep -q "^release.sh: stopped: cloning $commit into .*/first/config failed" "$work/err" ||
    fail "$name: no line names the step: $(cat "$work/err")"
[ -e "$work/cmake.log" ] && fail "$name: cmake ran after it, in $(cat "$work/cmake.log")"

name="a compiler that fails"
release
grep -q "^release.sh: stopped: the first build failed" "$work/err" ||
    fail "$name: no line names the step: $(cat "$work/err")"
# The first cmake of the first build and nothing after it: not its next command, not the
# second build.
check "$name: where cmake ran" "$work/tmp/first/config" \
    "$(sed "s|^.*/tmp\.[^/]*/|$work/tmp/|" "$work/cmake.log" 2>/dev/null)"
grep -q "Building it again" "$work/out" && fail "$name: the second build started"

[ "$failed" = 0 ] && echo "passed"
exit "$failed"
