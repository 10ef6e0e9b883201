# Dear ImGui. The module works on the host's GUI context, so its Dear ImGui must be
# the host's release built the host's way; SLAMFORGE_IMGUI_SOURCE_DIR points the
# build at that copy's sources. Without it:
#  - on Linux, Debian's libimgui-dev;
#  - for Windows, built from Debian's source package of the very same release,
#    fetched once into the build directory (cmake/fetch-debian-source.sh).
include(${CMAKE_CURRENT_LIST_DIR}/fetch-debian-source.cmake)

set(SLAMFORGE_IMGUI_SOURCE_DIR "" CACHE PATH "Dear ImGui source tree to build instead of the system library")

set(_slamforge_imgui_sources ${SLAMFORGE_IMGUI_SOURCE_DIR})
if(NOT _slamforge_imgui_sources AND WIN32)
  find_program(SLAMFORGE_DPKG_QUERY dpkg-query NO_CMAKE_FIND_ROOT_PATH)
  if(NOT SLAMFORGE_DPKG_QUERY)
    message(FATAL_ERROR "A Windows build needs Dear ImGui's sources: set SLAMFORGE_IMGUI_SOURCE_DIR "
                        "to the Dear ImGui the host is built with.")
  endif()
  # The release Linux builds use: the source version of the installed libimgui-dev.
  execute_process(COMMAND ${SLAMFORGE_DPKG_QUERY} -W -f=\${source:Version} libimgui-dev
                  OUTPUT_VARIABLE _slamforge_imgui_version RESULT_VARIABLE _result ERROR_QUIET)
  if(NOT _result EQUAL 0 OR NOT _slamforge_imgui_version)
    message(FATAL_ERROR "libimgui-dev is not installed; its version names the Dear ImGui release to fetch.")
  endif()
  set(_fetch_dir ${CMAKE_BINARY_DIR}/_deps/imgui)
  # Fine for the stand-in host, which brings the same copy; not for a DLL a player loads.
  message(WARNING "The Windows DLL is built against Debian's Dear ImGui ${_slamforge_imgui_version}, not the "
                  "host's: SLAMFORGE_IMGUI_SOURCE_DIR is not set. This DLL suits the tests here only; a DLL "
                  "for the host must be built against the host's own Dear ImGui sources.")
  message(STATUS "Dear ImGui: Debian source package imgui ${_slamforge_imgui_version}")
  slamforge_fetch_debian_source(imgui ${_slamforge_imgui_version} ${_fetch_dir} imgui.cpp _slamforge_imgui_sources)
endif()

if(_slamforge_imgui_sources)
  message(STATUS "Dear ImGui: building ${_slamforge_imgui_sources}")
  add_library(slamforge_imgui STATIC
    ${_slamforge_imgui_sources}/imgui.cpp
    ${_slamforge_imgui_sources}/imgui_draw.cpp
    ${_slamforge_imgui_sources}/imgui_tables.cpp
    ${_slamforge_imgui_sources}/imgui_widgets.cpp
  )
  target_include_directories(slamforge_imgui SYSTEM PUBLIC ${_slamforge_imgui_sources})
else()
  find_path(SLAMFORGE_IMGUI_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui REQUIRED)
  find_library(SLAMFORGE_IMGUI_LIBRARY NAMES libimgui.a imgui REQUIRED)
  # Debian's build takes its font rasteriser and rectangle packer from libstb; the
  # static one, so the module carries (and hides) its own copy.
  find_library(SLAMFORGE_STB_LIBRARY NAMES libstb.a stb REQUIRED)
  add_library(slamforge_imgui STATIC IMPORTED GLOBAL)
  set_target_properties(slamforge_imgui PROPERTIES
    IMPORTED_LOCATION ${SLAMFORGE_IMGUI_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${SLAMFORGE_IMGUI_INCLUDE_DIR}
    INTERFACE_LINK_LIBRARIES ${SLAMFORGE_STB_LIBRARY})
endif()
