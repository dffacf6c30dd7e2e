# Copies what ships beside the programs: resources/Lng -> Lng, resources/skin ->
# skin, and everything in resources/dist -> the program folder itself.
foreach(pair "Lng;Lng" "skin;skin")
  list(GET pair 0 from)
  list(GET pair 1 to)
  if(EXISTS "${SRC}/${from}")
    file(COPY "${SRC}/${from}/" DESTINATION "${DST}/${to}")
  endif()
endforeach()
if(EXISTS "${SRC}/dist")
  file(COPY "${SRC}/dist/" DESTINATION "${DST}")
endif()
