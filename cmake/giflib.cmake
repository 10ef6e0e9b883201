# giflib for the Windows pictures: built from Debian's source package of the release the
# Linux build links (libgif-dev), fetched once into the build directory
# (cmake/fetch-debian-source.sh), as a static library of giflib's own library files.
# Defines the target `gif`, so that the Windows host program and playground write clips
# as the Linux ones do.
include(${CMAKE_CURRENT_LIST_DIR}/fetch-debian-source.cmake)

set(SLAMFORGE_GIFLIB_VERSION 5.2.1-2.5+deb12u1)
set(SLAMFORGE_GIFLIB_SOURCE_DIR "" CACHE PATH "giflib 5.2 source tree to build instead of fetching Debian's")

set(_slamforge_giflib ${SLAMFORGE_GIFLIB_SOURCE_DIR})
if(NOT _slamforge_giflib)
  slamforge_fetch_debian_source(giflib ${SLAMFORGE_GIFLIB_VERSION} ${CMAKE_BINARY_DIR}/_deps/giflib egif_lib.c _slamforge_giflib)
endif()
message(STATUS "giflib: building ${_slamforge_giflib}")

enable_language(C)
# The library's files as giflib's Makefile lists them (its utilities left out).
set(_giflib_sources dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c
    openbsd-reallocarray.c quantize.c)
list(TRANSFORM _giflib_sources PREPEND ${_slamforge_giflib}/)
add_library(gif STATIC ${_giflib_sources})
set_target_properties(gif PROPERTIES UNITY_BUILD OFF C_STANDARD 99)
target_include_directories(gif SYSTEM PUBLIC ${_slamforge_giflib})
target_compile_options(gif PRIVATE -w)
