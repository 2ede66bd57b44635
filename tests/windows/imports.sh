#!/usr/bin/env bash
# The players' Config.exe runs on Windows XP SP3 and later, alone in the game's folder. Its PE
# header is read with objdump and checked: a 32-bit GUI program asking for Windows 5.01 at most,
# relocatable (the 64-bit twin's fixed load address is not in it), without the time of its
# build, and importing exactly the
# functions listed in docs/windows.md, each from a system DLL that Windows XP has, in a version
# that exports it. A new import fails here until it is added to that list on purpose.
#
# usage: imports.sh EXE LIST_MD
# Exit status: 0 passed, 1 failed, 77 skipped (no objdump for Windows programs here).
set -u
exe=$1
list=$2

objdump=i686-w64-mingw32-objdump
if ! command -v "$objdump" >/dev/null; then
    echo "SKIP: $objdump is not installed (bash scripts/install-deps.sh windows)"
    exit 77
fi
if [ ! -f "$exe" ]; then
    echo "FAIL: $exe is missing; build it with bash scripts/build-windows.sh" >&2
    exit 1
fi

header=$("$objdump" -p "$exe") || exit 1
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# ---- The header -----------------------------------------------------------------------------
field() { awk -v name="$1" '$1 == name { print $2; exit }' <<<"$header"; }

grep -q 'file format pei-i386' <<<"$header" || fail "$exe is not a 32-bit (i386) program"
[ "$(field Magic)" = 010b ] || fail "not a PE32 header (Magic $(field Magic))"
[ "$(field Subsystem)" = 00000002 ] || fail "not a Windows GUI program"
for kind in Subsystem OSystem; do
    major=$(field "Major${kind}Version")
    minor=$(field "Minor${kind}Version")
    if [ -z "$major" ] || ((major * 100 + minor > 501)); then
        fail "Major/Minor${kind}Version $major.$minor: Windows XP loads 5.01 at most"
    fi
done
# No time of the build (the file header's TimeDateStamp, at 8 past the PE signature, whose
# offset is at 0x3c): two builds of the same commit make the same file (docs/release.md).
pe=$(od -An -tu4 -j 60 -N 4 "$exe" | tr -d ' ')
stamp=$(od -An -tu4 -j $((pe + 8)) -N 4 "$exe" | tr -d ' ')
[ "$stamp" = 0 ] || fail "the header carries the time of the build ($(date -u -d "@$stamp"))"
# 0x40: DYNAMIC_BASE. The 64-bit twin alone is linked at a fixed address below 4 GiB.
((0x$(field DllCharacteristics) & 0x40)) || fail "not relocatable: the 64-bit load address workaround is in"

# ---- The imports ----------------------------------------------------------------------------
# "dll function" lines, DLL names in lower case, from objdump's import tables. An entry in
# another form (an import by ordinal) is kept whole, so that it is new to the list too.
imported=$(awk '
    /^\tDLL Name: / { dll = tolower($3); next }
    /^$/ { dll = "" }
    dll == "" || /^\tvma:/ { next }
    /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+$/ { print dll, $3; next }
    { gsub(/[ \t]+/, " "); print dll, "(" $0 ")" }' <<<"$header" | sort -u)
[ -n "$imported" ] || fail "no imports read from $exe"

# The same from the list: a "### name.dll" heading, then table rows whose first cell is the
# function's name in backquotes.
listed=$(awk '
    /^#/ { dll = ""; if (match($0, /^### [^ ]+\.dll$/)) dll = tolower(substr($0, 5)); next }
    dll != "" && /^\| `[^`]+`/ { split($0, cell, "`"); print dll, cell[2] }' "$list" | sort -u)
[ -n "$listed" ] || fail "no imports listed in $list"

new=$(comm -23 <(echo "$imported") <(echo "$listed"))
gone=$(comm -13 <(echo "$imported") <(echo "$listed"))
if [ -n "$new" ]; then
    fail "imports not in $list (check that Windows XP's DLL exports each, then list it):"
    # shellcheck disable=SC2001 # every line indented, not only the first
    sed 's/^/  /' <<<"$new" >&2
fi
if [ -n "$gone" ]; then
    fail "listed in $list but no longer imported (remove them from the list):"
    # shellcheck disable=SC2001 # every line indented, not only the first
    sed 's/^/  /' <<<"$gone" >&2
fi

[ "$failed" = 0 ] || exit 1
echo "PASS: $(wc -l <<<"$imported") imports from $(cut -d' ' -f1 <<<"$imported" | sort -u | tr '\n' ' ')"
