# GoogleTest compiled with the project's own compiler from a source tree: Debian's
# googletest package installs one in /usr/src/googletest, which is what a cross
# build needs (there is no prebuilt GoogleTest for the target). Without that tree
# the installed package is used, e.g. from vcpkg on Windows.
set(SLAMFORGE_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest source tree to build the tests against")

if(NOT TARGET GTest::gtest)
  if(EXISTS ${SLAMFORGE_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
    # The same C runtime as the rest of an MSVC build.
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    add_subdirectory(${SLAMFORGE_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL)
    # Older GoogleTest trees do not name their targets GTest::*.
    foreach(library gtest gtest_main gmock gmock_main)
      if(NOT TARGET GTest::${library})
        add_library(GTest::${library} ALIAS ${library})
      endif()
    endforeach()
  else()
    find_package(GTest REQUIRED)
  endif()
endif()
