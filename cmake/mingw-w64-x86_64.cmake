# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX thread model, which
# the C++ standard library's threads and mutexes need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CONFIG_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CONFIG_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CONFIG_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${CONFIG_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${CONFIG_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The executables carry the compiler's runtime, so that they need no DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
