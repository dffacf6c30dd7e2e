# Packs one portable release: the programs of a build's bin folder, the
# notices made beside them and the files that ship with them, and nothing else.
#   cmake -DBIN=<bin folder> -DSRC=<checkout> -DOUT=<zip path>
#         [-DPROGRAMS=Nimbar.exe,NB.dll,NBMenuCfg.exe] [-DUNPACK=<folder>] -P PackageZip.cmake
# UNPACK: unpack the finished zip into that folder (emptied first) and check
# that it holds exactly the packed files.
# The zip is the same bytes for the same files: entries in sorted order, each
# with the time of SOURCE_DATE_EPOCH (the environment's; release.sh sets the
# last commit's; without it 1980-01-01) and nothing of the files' times,
# owners or permissions on disk (scripts/write-zip.py).
foreach(var BIN SRC OUT)
  if(NOT ${var})
    message(FATAL_ERROR "PackageZip.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT PROGRAMS)
  set(PROGRAMS Nimbar.exe NB.dll NBMenuCfg.exe)
endif()
string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")

get_filename_component(OUT "${OUT}" ABSOLUTE)
set(stage "${OUT}.stage")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${stage}")

function(ship from to)
  if(NOT EXISTS "${from}")
    message(FATAL_ERROR "missing for the release: ${from}")
  endif()
  if(IS_DIRECTORY "${from}")
    file(COPY "${from}/" DESTINATION "${stage}/${to}")
  else()
    configure_file("${from}" "${stage}/${to}" COPYONLY)
  endif()
endfunction()

foreach(program ${PROGRAMS})
  ship("${BIN}/${program}" "${program}")
endforeach()
foreach(file nbcmd.example NBTray.ico NBRun.ico NBLogo.bmp)
  ship("${SRC}/resources/dist/${file}" "${file}")
endforeach()
ship("${SRC}/resources/Lng" "Lng")
ship("${SRC}/resources/skin" "skin")
ship("${SRC}/resources/readme.txt" "readme.txt")
ship("${SRC}/LICENSE.txt" "LICENSE.txt")
ship("${BIN}/THIRD-PARTY-NOTICES.txt" "THIRD-PARTY-NOTICES.txt")

file(GLOB_RECURSE packed RELATIVE "${stage}" "${stage}/*")
list(SORT packed)
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
  set(epoch 0)
endif()
find_program(PYTHON3 python3 REQUIRED)
file(REMOVE "${OUT}")
execute_process(COMMAND "${PYTHON3}" "${SRC}/scripts/write-zip.py" "${OUT}" "${stage}" ${epoch}
                        ${packed}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "packing ${OUT} failed")
endif()
file(REMOVE_RECURSE "${stage}")
list(LENGTH packed count)
message(STATUS "${OUT}: ${count} files")

if(UNPACK)
  file(REMOVE_RECURSE "${UNPACK}")
  file(MAKE_DIRECTORY "${UNPACK}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf "${OUT}" WORKING_DIRECTORY "${UNPACK}"
                  RESULT_VARIABLE rc)
  file(GLOB_RECURSE unpacked RELATIVE "${UNPACK}" "${UNPACK}/*")
  list(SORT unpacked)
  if(NOT rc EQUAL 0 OR NOT unpacked STREQUAL packed)
    message(FATAL_ERROR "unpacked ${OUT} holds:\n${unpacked}\nexpected:\n${packed}")
  endif()
endif()
