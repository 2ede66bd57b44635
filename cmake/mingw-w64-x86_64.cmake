# Cross-compiling for 64-bit Windows with Debian's mingw-w64: the twin of the players' 32-bit
# program that runs under 64-bit Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CONFIG_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
