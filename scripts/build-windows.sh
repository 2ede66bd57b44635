#!/usr/bin/env bash
# Cross-builds the Windows program with Debian's mingw-w64: build/windows/Config.exe (64-bit,
# with the compiler's runtime linked in, so it needs no DLL beside it) and the tool
# build/windows/dx7-devices.exe. Installs the cross compiler when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh windows
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DCONFIG_WERROR=ON >/dev/null
cmake --build build/windows -j "$(nproc)"
echo "Built: build/windows/Config.exe build/windows/dx7-devices.exe"
