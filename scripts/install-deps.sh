#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Config. Needs root (or
# sudo) only when something is missing, and for wine32 (whose root is checked by running it).
#
# usage: install-deps.sh [windows] [wine] [wine32] [release] [coverage]
#   windows  also the mingw-w64 cross compilers for the Windows builds (scripts/build-windows.sh)
#   wine     also Wine, which runs the Windows build in the tests
#   wine32   also a 32-bit Wine for the players' 32-bit program, in an i386 root of its own
#            outside the clone (scripts/i386-root.sh; QEMU only where the kernel needs it)
#   release  also what scripts/release.sh needs to package and check the release
#   coverage also gcovr, which scripts/coverage.sh reports what the tests run with
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config git
    libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
    qt6-base-dev qt6-wayland
    libsdl2-dev libvulkan-dev mesa-vulkan-drivers libdrm-dev
    xvfb xdotool x11-utils x11-xkb-utils imagemagick openbox wmctrl
    sway grim jq libwayland-dev libwayland-bin libxkbcommon-dev
    clang libclang-rt-14-dev fonts-dejavu-core e2fsprogs
    clang-tidy cppcheck clazy
    dbus at-spi2-core python3 python3-gi gir1.2-atspi-2.0
    shellcheck
)
for group in "$@"; do
    case "$group" in
        # 32-bit (the players' program) and 64-bit (its twin, which runs under 64-bit Wine),
        # both with the compilers of the win32 thread model (cmake/mingw-w64.cmake).
        windows)
            packages+=(g++-mingw-w64-i686-win32 binutils-mingw-w64-i686 mingw-w64-i686-dev
                       g++-mingw-w64-x86-64-win32 binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev)
            # xmllint reads the programs' manifests (tests/windows/resources.sh).
            packages+=(libxml2-utils)
            ;;
        # Wine takes its ANSI code page from the locale, and turns keys into Cyrillic characters
        # only in an installed one: the dialog keys rows in code page 1251 run in ru_RU.UTF-8.
        wine) packages+=(wine wine64 locales) ;;
        wine32) packages+=(debootstrap) ;;
        # The release (scripts/release.sh): the Debian package's dependencies (dpkg-shlibdeps,
        # which CPack runs, and file), its checks (lintian) and the Windows zip.
        release) packages+=(dpkg-dev file lintian zip) ;;
        coverage) packages+=(gcovr) ;;
        *)
            echo "install-deps.sh: unknown group '$group' (windows, wine, wine32, release, coverage)" >&2
            exit 2
            ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

run_as_root=()
if [ "$(id -u)" -ne 0 ]; then
    run_as_root=(sudo)
fi
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${run_as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
    "${run_as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

# The locales the Wine tests run in (above), generated once.
for group in "$@"; do
    if [ "$group" = wine ] && ! locale -a | grep -qx 'ru_RU.utf8'; then
        echo "Generating the locale ru_RU.UTF-8"
        "${run_as_root[@]}" sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        "${run_as_root[@]}" locale-gen >/dev/null
    fi
done

# The i386 root is made once and then found complete (the script says nothing then).
for group in "$@"; do
    if [ "$group" = wine32 ]; then
        "${run_as_root[@]}" bash "$(dirname "$0")/i386-root.sh"
    fi
done
