# Shared by the mingw-w64 toolchain files, which set VIRU_MINGW_PREFIX and
# CMAKE_SYSTEM_PROCESSOR first. Debian's cross compilers, posix threads.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${VIRU_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VIRU_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VIRU_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VIRU_MINGW_PREFIX} ${VIRU_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A bare Windows has no mingw runtime DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test executables run under Wine; the wrapper keeps the exit status and strips CR.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/lib/wine-exec)
