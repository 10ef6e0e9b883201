# Cross build for Windows x86-64 with Debian's MinGW-w64 toolchain, the -posix
# variant (its libstdc++ has std::thread and friends through winpthreads).
# Test programs run under wine64 through CMake's cross-compiling emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SLAMFORGE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SLAMFORGE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SLAMFORGE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SLAMFORGE_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${SLAMFORGE_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${SLAMFORGE_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${SLAMFORGE_MINGW_TRIPLE}-objdump CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${SLAMFORGE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian installs the 64-bit loader outside PATH; `wine` itself is a wrapper script.
find_program(SLAMFORGE_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(SLAMFORGE_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SLAMFORGE_WINE64})
endif()
