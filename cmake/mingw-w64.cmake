# Cross-building Brix for 64-bit Windows with Debian's MinGW-w64 (the posix
# thread model, for std::thread and std::mutex):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
# tools/windows-build.sh does this with the options the Windows build needs.
# Programs are linked statically, so that they need nothing beside the
# system's own DLLs, and run under Wine for the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(BRIX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${BRIX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRIX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BRIX_MINGW_TRIPLE}-windres)

# Libraries and headers of the target only; programs of the build machine.
# BRIX_WINDOWS_PREFIX (a folder of target headers and libraries the build
# made itself, such as GoogleTest) is searched too.
set(CMAKE_FIND_ROOT_PATH /usr/${BRIX_MINGW_TRIPLE} ${BRIX_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRIX_WINDOWS_PREFIX)

# The prefix's headers are other projects': system headers, as on Linux.
if(BRIX_WINDOWS_PREFIX)
  set(CMAKE_CXX_FLAGS_INIT "-isystem ${BRIX_WINDOWS_PREFIX}/include")
endif()
# -O2 as the Linux build (RelWithDebInfo) has it; GCC 12's -O3 warns
# falsely about overlapping copies in std::string.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of a release build")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs and build steps that run a built program do so under Wine.
find_program(BRIX_WINE wine)
if(BRIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BRIX_WINE})
endif()
