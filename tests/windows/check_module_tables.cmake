# Checks the export and import tables of the built DLL, as the toolchain's objdump
# prints them:
#  - it exports the entry points, the record and the plugin base's members, and
#    nothing else (not Dear ImGui, not the plugin class, not the runtime);
#  - it imports only system DLLs, so a player needs nothing beside it.
#
#   cmake -DOBJDUMP=<objdump> -DMODULE=<SlamforgePlugin.dll> -P check_module_tables.cmake
cmake_minimum_required(VERSION 3.25)

foreach(variable OBJDUMP MODULE)
  if(NOT ${variable})
    message(FATAL_ERROR "usage: cmake -DOBJDUMP=<objdump> -DMODULE=<dll> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
endforeach()

# BakkesMod::Plugin::BakkesModPlugin as the Itanium ABI (GCC, MinGW) names it.
set(base "N9BakkesMod6Plugin15BakkesModPlugin")
set(required_exports
  getPlugin deleteMe exports
  _Z${base}C1Ev      # default constructor
  _Z${base}C1ERKS1_  # copy constructor
  _Z${base}C1EOS1_   # move constructor
  _Z${base}D1Ev      # destructor
  _Z${base}aSERKS1_  # copy assignment
  _Z${base}aSEOS1_   # move assignment
  _Z${base}6onLoadEv
  _Z${base}8onUnloadEv
  _ZTV${base}E       # virtual table
)
# The same members' base-object variants and the class's type information may
# appear too; they are part of the base class as well.
set(allowed_exports
  _Z${base}C2Ev _Z${base}C2ERKS1_ _Z${base}C2EOS1_ _Z${base}D2Ev
  _ZTI${base}E _ZTS${base}E
)
# System DLLs: the kernel, the window manager (Dear ImGui's clipboard), and the C
# runtime in its classic or universal form.
set(system_import_pattern "^(KERNEL32|USER32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\\.dll$")

execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE dump RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${MODULE} failed: ${errors}")
endif()

# Export names: the lines "[ n] name" of the name pointer table, up to the next blank line.
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" table_start)
if(table_start EQUAL -1)
  message(FATAL_ERROR "${MODULE} has no export name table")
endif()
string(SUBSTRING "${dump}" ${table_start} -1 table)
string(REGEX REPLACE "\n[ \t]*\n.*" "" table "${table}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${table}")
set(exported "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${entry}")
  string(STRIP "${name}" name)
  list(APPEND exported "${name}")
endforeach()

set(failures "")
foreach(name IN LISTS required_exports)
  if(NOT name IN_LIST exported)
    string(APPEND failures "  missing export: ${name}\n")
  endif()
endforeach()
foreach(name IN LISTS exported)
  if(NOT name IN_LIST required_exports AND NOT name IN_LIST allowed_exports)
    string(APPEND failures "  unexpected export: ${name}\n")
  endif()
endforeach()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if(NOT imports)
  string(APPEND failures "  no import table found\n")
endif()
set(imported "")
foreach(line IN LISTS imports)
  string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  list(APPEND imported "${dll}")
  if(NOT dll MATCHES "${system_import_pattern}")
    string(APPEND failures "  imports a non-system DLL: ${dll}\n")
  endif()
endforeach()

list(LENGTH exported export_count)
if(failures)
  message(FATAL_ERROR "${MODULE}:\n${failures}exports found: ${exported}")
endif()
message(STATUS "${MODULE}: ${export_count} exports, all expected; imports ${imported}")
