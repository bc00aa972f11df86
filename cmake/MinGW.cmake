# Shared part of the mingw-w64 toolchain files; TEV_MINGW_TRIPLE names the target before inclusion.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)

# The -posix compilers carry std::thread and std::mutex (the -win32 ones do not).
set(CMAKE_C_COMPILER ${TEV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TEV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TEV_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TEV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Unicode Win32 API throughout; no min/max macros to break std::min.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)

# libgcc, libstdc++ and winpthread go inside each binary, so a DLL or test program needs no file
# beside it (a host loads "TEV Oro.dll" alone).
set(TEV_MINGW_STATIC "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${TEV_MINGW_STATIC}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${TEV_MINGW_STATIC}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${TEV_MINGW_STATIC}")

# Test programs run under Wine, each start bounded in time (scripts/wine-run); CTest starts them so.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
