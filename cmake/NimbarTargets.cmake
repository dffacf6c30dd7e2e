# Helpers shared by the program and test targets.

# A Windows GUI program (subsystem windows, wide entry point).
function(nimbar_gui_program target)
  target_link_options(${target} PRIVATE -mwindows -municode)
endfunction()

# Where the programs land, so that tests can find them beside each other.
set(NIMBAR_BIN_DIR "${CMAKE_BINARY_DIR}/bin")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${NIMBAR_BIN_DIR}")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${NIMBAR_BIN_DIR}")
