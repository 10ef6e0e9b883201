# slamforge_fetch_debian_source(PACKAGE VERSION WORK_DIR CHECK_FILE OUT_VAR): fetches
# Debian's source package PACKAGE=VERSION into WORK_DIR once (fetch-debian-source.sh)
# and sets OUT_VAR to the unpacked tree; CHECK_FILE must exist inside it.
function(slamforge_fetch_debian_source package version work_dir check_file out_var)
  execute_process(COMMAND bash ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fetch-debian-source.sh ${package} ${version}
                          ${work_dir} ${check_file}
                  OUTPUT_VARIABLE output RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Fetching Debian's ${package} ${version} failed:\n${output}")
  endif()
  string(STRIP "${output}" output)
  string(REGEX REPLACE ".*\n" "" tree "${output}")
  set(${out_var} ${tree} PARENT_SCOPE)
endfunction()
