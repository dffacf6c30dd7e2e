# The shipped programs are PE32 GUI executables for i386 (and PE32+ for
# x86-64), and the editor starts and ends under Wine.
set(programs Nimbar.exe)
if(EDITOR)
  list(APPEND programs NBMenuCfg.exe)
endif()

# Fails unless every program in `folder` is a GUI executable of `format` for
# `machine` (both regular expressions, as `file -b` describes them); the hook
# library is checked as a DLL of the same kind.
function(check_pe_format folder format machine)
  foreach(program ${programs} NB.dll)
    execute_process(COMMAND file -b "${folder}/${program}" OUTPUT_VARIABLE kind)
    if(program MATCHES "dll$")
      set(expected "^${format} executable \\(DLL\\) \\(GUI\\) ${machine}")
    else()
      set(expected "^${format} executable \\(GUI\\) ${machine}")
    endif()
    if(NOT kind MATCHES "${expected}")
      message(FATAL_ERROR "${program}: ${kind}")
    endif()
    message(STATUS "${program}: ${kind}")
  endforeach()
endfunction()

if(SHIP_BIN)
  check_pe_format("${SHIP_BIN}" "PE32" "Intel 80386")
endif()
# The programs of this build, shipped as the 64-bit release, are PE32+ GUI
# executables for x86-64.
check_pe_format("${BIN}" "PE32\\+" "x86-64")
if(EDITOR)
  set(ENV{NBMENUCFG_AUTOCLOSE} 1)
  execute_process(COMMAND ${WINE_RUN} "${BIN}/NBMenuCfg.exe" RESULT_VARIABLE rc TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "NBMenuCfg.exe exited with ${rc}")
  endif()
endif()
