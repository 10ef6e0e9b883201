# What a player unpacks: the programs and the module side by side in the archive's one
# folder (each program loads the module beside itself, as in the build, and the
# playground finds slamforge-host there for its clips), the examples and a read-me.
# CPack makes the archive: a .tar.gz on Linux, a .zip for Windows (scripts/package.sh).
set(_slamforge_component slamforge)

install(TARGETS SlamforgePlugin LIBRARY DESTINATION . COMPONENT ${_slamforge_component})
foreach(_program slamforge-host slamforge-playground)
  if(TARGET ${_program})
    install(TARGETS ${_program} RUNTIME DESTINATION . COMPONENT ${_slamforge_component})
  endif()
endforeach()
install(DIRECTORY examples/ DESTINATION examples COMPONENT ${_slamforge_component} FILES_MATCHING PATTERN "*.sfs")

# Windows has no DejaVu: the playground's font goes beside it, with its licence.
set(SLAMFORGE_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf CACHE FILEPATH
    "The playground's font (fonts-dejavu-core), packed beside the Windows playground")
set(SLAMFORGE_FONT_LICENSE /usr/share/doc/fonts-dejavu-core/copyright CACHE FILEPATH "The font's licence")
if(WIN32 AND TARGET slamforge-playground)
  install(FILES ${SLAMFORGE_FONT_FILE} DESTINATION . COMPONENT ${_slamforge_component})
  install(FILES ${SLAMFORGE_FONT_LICENSE} DESTINATION . RENAME DejaVu-fonts-licence.txt COMPONENT ${_slamforge_component})
endif()

if(WIN32)
  set(_slamforge_system windows)
  set(_slamforge_readme packaging/readme-windows.txt.in)
  set(CPACK_GENERATOR ZIP)
else()
  set(_slamforge_system linux)
  set(_slamforge_readme packaging/readme-linux.txt.in)
  set(CPACK_GENERATOR TGZ)
endif()
configure_file(${_slamforge_readme} ${CMAKE_BINARY_DIR}/package/README.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/README.txt DESTINATION . COMPONENT ${_slamforge_component})

string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" _slamforge_processor)
if(_slamforge_processor STREQUAL "amd64")
  set(_slamforge_processor x86_64)
endif()
set(CPACK_PACKAGE_NAME slamforge)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME slamforge-${PROJECT_VERSION}-${_slamforge_system}-${_slamforge_processor})
# Only the project's own files: the libraries built along (Bullet, GoogleTest) install nothing.
set(CPACK_COMPONENTS_ALL ${_slamforge_component})
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
# Everything in one folder named as the archive, as players expect of an archive.
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
# A Debug build packs as small as a Release one without its debug sections.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
