#!/usr/bin/env bash
# The release command: makes dist/ from the last commit.
#   dist/Config-<version>-windows-x86.zip       the players' 32-bit Config.exe and ReadMe.txt
#   dist/quillmoor-config_<version>_amd64.deb   the Linux program, made by CPack
#   dist/SHA256SUMS
# The version is CMake's project version (the top CMakeLists.txt). The commit is built twice,
# in two fresh clones at different paths, one after the other, the second with another umask,
# time zone and locale; the release is made only when both give the same bytes for Config.exe
# (32-bit and 64-bit), the zip and the package. Then the shipped files are checked: the
# programs' version block, manifest and imports, lintian on the package, and the package's
# program, unpacked, run headless on the demo machine against the build folder's program.
# Installs what it needs (bash scripts/install-deps.sh windows release).
#
# Every step must succeed: the first that fails ends the command with a line naming it
# (scripts/steps.sh), and nothing is built outside the two clones.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source-path=SCRIPTDIR source=steps.sh
. scripts/steps.sh

step "installing what the release needs" bash scripts/install-deps.sh windows release

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "release.sh: the tree has changes that are not committed; a release is made of a commit" >&2
    exit 1
fi
commit=$(git rev-parse HEAD)
# The time of every file in the release: that of the commit, not of the build.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
export SOURCE_DATE_EPOCH

work=$(mktemp -d)
# Kept when the builds differ, to be compared.
trap 'rm -rf "$work"' EXIT

# Builds the programs, the package and the zip in the clone that is the current folder.
build_in_clone() {
    local toolchain
    for toolchain in i686:windows x86_64:windows64; do
        cmake -S . -B "build/${toolchain#*:}" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-${toolchain%:*}.cmake" \
            -DCONFIG_WERROR=ON >/dev/null
        cmake --build "build/${toolchain#*:}" -j "$(nproc)" --target Config
    done
    cmake --preset release -DCONFIG_WERROR=ON >/dev/null
    cmake --build --preset release -j "$(nproc)" --target Config package_pages
    # CPack gives the package's members (debian-binary, control.tar, data.tar) the modes of
    # its scratch files, which follow the umask.
    (umask 022 && cpack --config build/release/CPackConfig.cmake -B build/package)
}

# The zip: its members in a fixed order, with the commit's time (in UTC, as zip keeps local
# times), fixed modes and no owners or extra times (-X).
zip_in_clone() {
    local version zip=build/zip
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release/CMakeCache.txt)
    mkdir "$zip"
    cp build/windows/Config.exe build/windows/ReadMe.txt build/windows/Licence.txt "$zip/"
    chmod 644 "$zip"/*
    touch -d "@$SOURCE_DATE_EPOCH" "$zip"/*
    (cd "$zip" && TZ=UTC zip -q -X -9 "../Config-$version-windows-x86.zip" \
        Config.exe ReadMe.txt Licence.txt)
}

# Runs command $2... in folder $1 (a step runs in a subshell of its own, so the cd ends with it).
in_folder() {
    cd "$1"
    shift
    "$@"
}

# Builds the release of the commit in a fresh clone at $1 (named $2 in messages) and writes
# how long it took into $3. The clone is checked
# out before anything runs in it, so that nothing is ever built in this checkout.
release_build() {
    local src=$1 name=$2 start=$SECONDS
    step "cloning $commit into $src" git clone -q --shared --no-checkout "$root" "$src"
    step "checking out $commit in $src" git -C "$src" checkout -q --detach "$commit"
    step "the $name build" in_folder "$src" build_in_clone
    step "the $name build's zip" in_folder "$src" zip_in_clone
    echo "$((SECONDS - start))" >"$3"
}

# The files that must come out the same, relative to the clone that is the current folder.
shipped() {
    echo build/windows/Config.exe build/windows64/Config.exe build/Config-*-windows-x86.zip \
        build/package/*.deb
}

first=$work/first/config
second=$work/second-build/quillmoor-config
mkdir -p "$(dirname "$first")" "$(dirname "$second")"
echo "Building $commit in $first ..."
release_build "$first" first "$work/first.time"
echo "Building it again in $second ..."
(
    umask 002
    export TZ=Pacific/Auckland LC_ALL=C.UTF-8
    release_build "$second" second "$work/second.time"
)
echo "The two builds took $(cat "$work/first.time") s and $(cat "$work/second.time") s."

files=$(cd "$first" && shipped)
differ=()
for file in $files; do
    if [ ! -f "$second/$file" ]; then
        differ+=("$file (missing in the second build)")
    elif ! cmp -s "$first/$file" "$second/$file"; then
        differ+=("$file")
    fi
done
if [ ${#differ[@]} -gt 0 ]; then
    echo "release.sh: two builds of $commit differ in: ${differ[*]}" >&2
    echo "The builds are kept in $first and $second." >&2
    trap - EXIT
    exit 1
fi
echo "Both builds give the same bytes: ${files//$'\n'/ }"

# ---- Checks of what is shipped -------------------------------------------------------------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$first/build/release/CMakeCache.txt")
zip=$(cd "$first/build" && echo Config-*-windows-x86.zip)
deb=$(cd "$first/build/package" && echo *.deb)
step "the check of the programs' version block and manifest" \
    bash tests/windows/resources.sh "$version" "$first/build/windows/Config.exe" x86 \
    "$first/build/windows64/Config.exe" amd64
step "the check of Config.exe's imports" \
    bash tests/windows/imports.sh "$first/build/windows/Config.exe" docs/windows.md
step "lintian" lintian --fail-on error --tag-display-limit 0 "$first/build/package/$deb"
step "unpacking the package" dpkg-deb -x "$first/build/package/$deb" "$work/unpacked"
step "the run of the unpacked package's program" \
    bash tests/startup/installed.sh "$first/build/release" "$first" "$work/unpacked"

rm -rf dist
mkdir dist
cp "$first/build/$zip" "$first/build/package/$deb" dist/
(cd dist && sha256sum "$zip" "$deb" >SHA256SUMS)
echo "Release $version of $commit in dist/:"
(cd dist && cat SHA256SUMS)
