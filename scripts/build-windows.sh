#!/usr/bin/env bash
# Cross-builds the Windows program with Debian's mingw-w64, warnings as errors:
#   build/windows/    the players' program: Config.exe, 32-bit, for Windows XP SP3 and later
#   build/windows64/  its 64-bit twin from the same source, which runs under 64-bit Wine (the
#                     Wine tests and scripts/bench.sh run it)
# Each holds Config.exe, the tool dx7-devices.exe and the Windows baselines of scripts/bench.sh.
# The compiler's runtime is linked in: no DLL is needed beside them. Installs the cross
# compilers when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh windows
build() {
    local dir=$1 toolchain=$2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/$toolchain" -DCONFIG_WERROR=ON >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
build build/windows mingw-w64-i686.cmake
build build/windows64 mingw-w64-x86_64.cmake
echo "Built: build/windows/Config.exe (32-bit), build/windows64/Config.exe (64-bit twin)"
