# THIRD-PARTY-NOTICES.txt in the bin folder, made after the shipped programs
# are linked: the licence texts of everything the link maps show was linked
# into them (cmake/MakeNotices.cmake). The zip carries it beside LICENSE.txt.
get_property(_shipped GLOBAL PROPERTY NIMBAR_SHIPPED_PROGRAMS)
set(_maps "")
foreach(_target ${_shipped})
  list(APPEND _maps "${NIMBAR_MAP_DIR}/$<TARGET_FILE_NAME:${_target}>.map")
endforeach()
string(REPLACE ";" "," _maps "${_maps}")
set(NIMBAR_NOTICES "${NIMBAR_BIN_DIR}/THIRD-PARTY-NOTICES.txt")
add_custom_command(OUTPUT "${NIMBAR_NOTICES}"
  COMMAND ${CMAKE_COMMAND} "-DMAPS=${_maps}" "-DOUT=${NIMBAR_NOTICES}"
          "-DBUILD=${PROJECT_BINARY_DIR}" "-DSRC=${PROJECT_SOURCE_DIR}" "-DWX_DIR=${NIMBAR_WX_DIR}"
          "-DVERSION=${PROJECT_VERSION}" -P "${PROJECT_SOURCE_DIR}/cmake/MakeNotices.cmake"
  DEPENDS ${_shipped} "${PROJECT_SOURCE_DIR}/cmake/MakeNotices.cmake"
  COMMENT "Writing THIRD-PARTY-NOTICES.txt from the link maps" VERBATIM)
add_custom_target(nimbar_notices ALL DEPENDS "${NIMBAR_NOTICES}")
