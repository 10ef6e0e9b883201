# GLFW for the Windows playground: built from Debian's source package of the release
# the Linux build uses (libglfw3-dev), fetched once into the build directory
# (cmake/fetch-debian-source.sh), as a static library with its Win32 and WGL back end
# only. Defines the target `glfw`, the name Linux's find_package(glfw3) gives.
include(${CMAKE_CURRENT_LIST_DIR}/fetch-debian-source.cmake)

set(SLAMFORGE_GLFW_VERSION 3.3.8-1)
set(SLAMFORGE_GLFW_SOURCE_DIR "" CACHE PATH "GLFW 3.3 source tree to build instead of fetching Debian's")

set(_slamforge_glfw ${SLAMFORGE_GLFW_SOURCE_DIR})
if(NOT _slamforge_glfw)
  slamforge_fetch_debian_source(glfw3 ${SLAMFORGE_GLFW_VERSION} ${CMAKE_BINARY_DIR}/_deps/glfw3 src/window.c _slamforge_glfw)
endif()
message(STATUS "GLFW: building ${_slamforge_glfw}")

enable_language(C)
set(_glfw_sources context.c init.c input.c monitor.c vulkan.c window.c egl_context.c osmesa_context.c
    win32_init.c win32_joystick.c win32_monitor.c win32_time.c win32_thread.c win32_window.c wgl_context.c)
list(TRANSFORM _glfw_sources PREPEND ${_slamforge_glfw}/src/)
add_library(glfw STATIC ${_glfw_sources})
set_target_properties(glfw PROPERTIES UNITY_BUILD OFF C_STANDARD 99)
target_include_directories(glfw SYSTEM PUBLIC ${_slamforge_glfw}/include)
target_include_directories(glfw PRIVATE ${_slamforge_glfw}/src)
target_compile_definitions(glfw PRIVATE _GLFW_WIN32 UNICODE _UNICODE)
target_compile_options(glfw PRIVATE -w)
# GDI for the pixel formats; the rest of what GLFW uses it loads at run time.
target_link_libraries(glfw PUBLIC gdi32)
