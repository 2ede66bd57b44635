# What both mingw-w64 toolchain files share; each sets CONFIG_MINGW_PREFIX and
# CMAKE_SYSTEM_PROCESSOR first.
#
# The compilers of the win32 thread model: the Windows program runs on one thread, and with this
# model the C++ runtime's locks and thread-local data are the system's own critical sections and
# TLS, which Windows XP has. The POSIX model's runtime brings winpthreads with it, which imports
# GetTickCount64 (Windows Vista and later).
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${CONFIG_MINGW_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${CONFIG_MINGW_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER ${CONFIG_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${CONFIG_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The executables carry the compiler's runtime, so that they need no DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
