# Helpers shared by the program and test targets.

# A Windows GUI program (subsystem windows, wide entry point).
function(nimbar_gui_program target)
  target_link_options(${target} PRIVATE -mwindows -municode)
endfunction()

# Where the programs land, so that tests can find them beside each other.
set(NIMBAR_BIN_DIR "${CMAKE_BINARY_DIR}/bin")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${NIMBAR_BIN_DIR}")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${NIMBAR_BIN_DIR}")

# A static import library `name` that binds `dll` on the first call of one of
# its functions instead of at start-up. Functions are given as name@argbytes;
# the byte count is only part of the name on 32-bit, where the library keeps the
# DLL's plain export names (-k).
function(nimbar_delay_import name dll)
  set(def "${CMAKE_CURRENT_BINARY_DIR}/${name}.def")
  set(lib "${CMAKE_CURRENT_BINARY_DIR}/lib${name}.a")
  set(exports "LIBRARY ${dll}\nEXPORTS\n")
  foreach(function IN LISTS ARGN)
    if(NOT CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
      string(REGEX REPLACE "@[0-9]+$" "" function "${function}")
    endif()
    string(APPEND exports "${function}\n")
  endforeach()
  file(CONFIGURE OUTPUT "${def}" CONTENT "${exports}")
  set(killAt "")
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    set(killAt -k)
  endif()
  # dlltool names the library's symbols after the file name it is given: a
  # name without a folder keeps the build folder out of the program.
  add_custom_command(OUTPUT "${lib}"
    COMMAND "${CMAKE_DLLTOOL}" -d "${name}.def" -y "lib${name}.a" ${killAt}
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    DEPENDS "${def}" VERBATIM)
  add_custom_target(${name}_build DEPENDS "${lib}")
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${lib}")
  add_dependencies(${name} ${name}_build)
endfunction()

# A shipped program: the linker writes its map to maps/<file name>.map, from
# which THIRD-PARTY-NOTICES.txt learns what went into it (cmake/Notices.cmake),
# and its resource script, which holds the version resource, is rebuilt when
# the version changes.
set(NIMBAR_MAP_DIR "${CMAKE_BINARY_DIR}/maps")
file(MAKE_DIRECTORY "${NIMBAR_MAP_DIR}")
function(nimbar_shipped_program target rc)
  target_link_options(${target} PRIVATE "-Wl,-Map=${NIMBAR_MAP_DIR}/$<TARGET_FILE_NAME:${target}>.map")
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${NIMBAR_VERSION_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY NIMBAR_SHIPPED_PROGRAMS ${target})
endfunction()
