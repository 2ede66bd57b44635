#!/usr/bin/env bash
# What the resources of a built Config.exe tell Windows, read back from the program with windres:
# the version block carries the project's version (the one of the top CMakeLists.txt), and the
# manifest (docs/windows.md, "The manifest") is well-formed, names that version and the
# program's processor, declares system DPI awareness and Windows Vista to 11, and asks for
# neither an execution level (which would end the redirection of writes into protected folders
# that the game relies on) nor the themed common controls.
#
# usage: resources.sh VERSION EXE ARCHITECTURE [EXE ARCHITECTURE]...
#   VERSION       the project's version, as CMake has it: 1.0.0.1
#   ARCHITECTURE  the manifest's processorArchitecture for that program: x86 or amd64
# Exit status: 0 passed, 1 failed, 77 skipped (no windres or xmllint here).
set -u
version=$1
shift

windres=x86_64-w64-mingw32-windres
for tool in "$windres" xmllint; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (bash scripts/install-deps.sh windows)"
        exit 77
    fi
done

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# The body of one resource (type $2, name $3) of windres's script ($1), quoted strings joined
# into the text they stand for.
resource_text() {
    awk -v head="^$3 $2( |\$)" '
        $0 ~ head { inside = 1; next }
        inside && /^END/ { exit }
        inside && /^ *"/ {
            line = $0
            sub(/^ *"/, "", line); sub(/"$/, "", line)
            gsub(/""/, "\"", line); gsub(/\\n/, "\n", line)
            printf "%s", line
        }' <<<"$1"
}

IFS=. read -r major minor patch tweak <<<"$version"
numbers="$major, $minor, $patch, $tweak"

while [ $# -ge 2 ]; do
    exe=$1 architecture=$2
    shift 2
    if [ ! -f "$exe" ]; then
        fail "$exe is missing; build it with bash scripts/build-windows.sh"
        continue
    fi
    script=$("$windres" -i "$exe" -O rc 2>/dev/null) || {
        fail "$exe: windres cannot read its resources"
        continue
    }

    # ---- The version block: the numbers and the two strings that carry them.
    block=$(sed -n '/^1 VERSIONINFO/,/^END/p' <<<"$script")
    [ -n "$block" ] || fail "$exe has no version block"
    for line in "FILEVERSION $numbers" "PRODUCTVERSION $numbers" \
        "VALUE \"FileVersion\", \"$numbers\"" "VALUE \"ProductVersion\", \"$numbers\""; do
        # shellcheck disable=SC2001 # the indent of every line, not only the first
        grep -qxF "$line" <<<"$(sed 's/^ *//' <<<"$block")" ||
            fail "$exe: the version block lacks [$line]: $(grep -i version <<<"$block" | tr -s ' \n' ' ')"
    done

    # ---- The manifest: resource 1 of type 24 (RT_MANIFEST), the one Windows reads at start.
    manifest=$(resource_text "$script" 24 1)
    if [ -z "$manifest" ]; then
        fail "$exe has no manifest (resource 1 of type RT_MANIFEST)"
        continue
    fi
    xmllint --noout - <<<"$manifest" 2>/dev/null || fail "$exe: the manifest is not well-formed XML"
    # The namespaces are dropped so that XPath can name the elements plainly.
    # shellcheck disable=SC2001 # a pattern, which no substitution of bash's matches
    plain=$(sed 's/ xmlns="[^"]*"//g' <<<"$manifest")
    value() { xmllint --xpath "$1" - <<<"$plain" 2>/dev/null; }
    [ "$(value 'string(/assembly/assemblyIdentity/@version)')" = "$version" ] ||
        fail "$exe: the manifest's version is not $version"
    [ "$(value 'string(/assembly/assemblyIdentity/@processorArchitecture)')" = "$architecture" ] ||
        fail "$exe: the manifest's processor is not $architecture"
    [ "$(value 'normalize-space(//windowsSettings/dpiAware)')" = true ] ||
        fail "$exe: the manifest does not declare system DPI awareness"
    # Windows Vista, 7, 8, 8.1, 10 and 11 (one identifier for the last two).
    for os in e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a \
        4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
        8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
        [ "$(value "count(//compatibility/application/supportedOS[@Id='{$os}'])")" = 1 ] ||
            fail "$exe: the manifest does not name the Windows of {$os}"
    done
    [ "$(value 'count(//trustInfo | //requestedExecutionLevel)')" = 0 ] ||
        fail "$exe: the manifest asks for an execution level (the game's redirected files would be missed)"
    [ "$(value 'count(//dependency)')" = 0 ] ||
        fail "$exe: the manifest asks for another assembly (the themed common controls?)"
done

[ "$failed" = 0 ] || exit 1
echo "PASS: version $version and the manifest"
