# The stand-in host program run end to end on scripts, its standard output compared
# byte for byte with the expected transcripts: one set of files for every build. The
# Linux suite and the Windows stage both include this; the Windows stage sets
# SLAMFORGE_PROGRAM_LAUNCHER to the wine command that runs slamforge-host.exe.

set(_run_program ${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
set(_expected ${CMAKE_CURRENT_LIST_DIR}/expected)
set(_scripts ${CMAKE_CURRENT_LIST_DIR}/scripts)

# slamforge_host_program_test(NAME EXIT n [SCRIPT s] [INPUT f] [MODULE m] [EXTRA_ARG a]
#                             [EXPECTED_OUT f | OUT_REGEX r] [EXPECTED_ERR f] [ERR_REGEX r])
function(slamforge_host_program_test name)
  cmake_parse_arguments(ARG "" "EXIT;SCRIPT;INPUT;MODULE;EXTRA_ARG;EXPECTED_OUT;OUT_REGEX;EXPECTED_ERR;ERR_REGEX" "" ${ARGN})
  set(definitions -DPROGRAM=$<TARGET_FILE:slamforge-host> -DEXIT=${ARG_EXIT})
  if(SLAMFORGE_PROGRAM_LAUNCHER)
    # A list, carried through one -D word with "|" between its words.
    string(REPLACE ";" "|" launcher "${SLAMFORGE_PROGRAM_LAUNCHER}")
    list(APPEND definitions "-DLAUNCHER=${launcher}")
  endif()
  foreach(option SCRIPT INPUT MODULE EXTRA_ARG EXPECTED_OUT OUT_REGEX EXPECTED_ERR ERR_REGEX)
    if(DEFINED ARG_${option})
      list(APPEND definitions "-D${option}=${ARG_${option}}")
    endif()
  endforeach()
  add_test(NAME host_program.${name} COMMAND ${CMAKE_COMMAND} ${definitions} -P ${_run_program})
endfunction()

# Every example runs as written, with the module built beside the program. A played-out
# example runs on the real clock, so which of its frames still show the banner depends on
# how busy the machine is: its output is checked for its shape here and for what it shows
# by the test ScriptExample.ThePlayedOutPinch; every other example byte for byte.
set(_played_out_examples pinch)
file(GLOB _examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.sfs)
foreach(_script ${_examples})
  get_filename_component(_name ${_script} NAME_WE)
  if(_name IN_LIST _played_out_examples)
    slamforge_host_program_test(example.${_name} EXIT 0 SCRIPT ${_script}
                                OUT_REGEX "^console: Slamforge loaded[^\n]*\n(.*\n)?ball: [^\n]+\n(.*\n)?frame: [0-9]+\npage: 1\n$")
  else()
    slamforge_host_program_test(example.${_name} EXIT 0 SCRIPT ${_script} EXPECTED_OUT ${_expected}/${_name}.out)
  endif()
endforeach()

# The script on standard input, named "-" or not named at all.
slamforge_host_program_test(stdin_dash EXIT 0 SCRIPT - INPUT ${PROJECT_SOURCE_DIR}/examples/pinch-exact.sfs
                            EXPECTED_OUT ${_expected}/pinch-exact.out)
slamforge_host_program_test(stdin_default EXIT 0 INPUT ${PROJECT_SOURCE_DIR}/examples/pinch-exact.sfs
                            EXPECTED_OUT ${_expected}/pinch-exact.out)

# Every frame and page written as a picture, the output unchanged.
set(_frames ${CMAKE_CURRENT_BINARY_DIR}/host_program_frames)
slamforge_host_program_test(frames EXIT 0 SCRIPT ${PROJECT_SOURCE_DIR}/examples/pinch-exact.sfs
                            EXTRA_ARG "--frames|${_frames}" EXPECTED_OUT ${_expected}/pinch-exact.out
                            ERR_REGEX "^pictures: writing 1 into ${_frames}\npictures: 1 in ${_frames}\n$")

# The boost's worked examples, and the tests at the edges of the distance band.
slamforge_host_program_test(worked_examples EXIT 0 SCRIPT ${_scripts}/worked_examples.sfs
                            EXPECTED_OUT ${_expected}/worked_examples.out)

# A bad line stops the run after the lines before it have done their work.
slamforge_host_program_test(bad_line EXIT 2 SCRIPT ${_scripts}/bad_line.sfs
                            EXPECTED_OUT ${_expected}/bad_line.out EXPECTED_ERR ${_expected}/bad_line.err)
slamforge_host_program_test(after_unload EXIT 2 SCRIPT ${_scripts}/after_unload.sfs
                            EXPECTED_OUT ${_expected}/after_unload.out EXPECTED_ERR ${_expected}/after_unload.err)
slamforge_host_program_test(reload EXIT 0 SCRIPT ${_scripts}/reload.sfs EXPECTED_OUT ${_expected}/reload.out)

# A module the host refuses: nothing runs, nothing is printed on standard output.
slamforge_host_program_test(refused_module EXIT 1 SCRIPT ${PROJECT_SOURCE_DIR}/examples/pinch.sfs
                            MODULE $<TARGET_FILE:wrong_version_module>
                            ERR_REGEX "^error: refused [^\n]*wrong_version_module[^\n]*: built for host API 94, this host speaks 95\n$")

# The version, the project's own, alone on one line; and the help.
string(REPLACE "." "\\." _version_pattern "${PROJECT_VERSION}")
slamforge_host_program_test(version EXIT 0 EXTRA_ARG --version OUT_REGEX "^slamforge-host ${_version_pattern}\n$")
slamforge_host_program_test(help EXIT 0 EXTRA_ARG --help OUT_REGEX "^usage: slamforge-host ([^\n]*\n)+       slamforge-host --version \\| --help\n")

# A command line the program does not understand, a script it cannot read.
slamforge_host_program_test(bad_option EXIT 2 EXTRA_ARG --verbose ERR_REGEX "^usage: slamforge-host \\[--module PATH\\] \\[SCRIPT\\]")
slamforge_host_program_test(unreadable_script EXIT 2 SCRIPT /nonexistent/script.sfs
                            ERR_REGEX "^error: cannot read the script /nonexistent/script.sfs: [^\n]+\n$")
