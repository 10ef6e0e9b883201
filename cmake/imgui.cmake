# Dear ImGui: Debian's libimgui-dev by default; SLAMFORGE_IMGUI_SOURCE_DIR builds it
# from a source tree instead (it must match the host's Dear ImGui).
set(SLAMFORGE_IMGUI_SOURCE_DIR "" CACHE PATH "Dear ImGui source tree to build instead of the system library")

if(SLAMFORGE_IMGUI_SOURCE_DIR)
  add_library(slamforge_imgui STATIC
    ${SLAMFORGE_IMGUI_SOURCE_DIR}/imgui.cpp
    ${SLAMFORGE_IMGUI_SOURCE_DIR}/imgui_draw.cpp
    ${SLAMFORGE_IMGUI_SOURCE_DIR}/imgui_tables.cpp
    ${SLAMFORGE_IMGUI_SOURCE_DIR}/imgui_widgets.cpp
  )
  target_include_directories(slamforge_imgui PUBLIC ${SLAMFORGE_IMGUI_SOURCE_DIR})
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
