# SPDX-License-Identifier: MIT
# Runs the reading example READ as the README shows it, "kvr7-read examples/block.DMP",
# in the empty directory DIR that holds a copy of SOURCE/examples/block.DMP: it must exit
# 0, print exactly the lines that SOURCE/README.md shows after its marker
# "<!-- kvr7-read output -->" (the indented block that follows), and leave the model
# file as it was. Last, a run on a missing file must exit 1, naming dll_ustrt2 and the
# status it answered.
cmake_policy(VERSION 3.25)
foreach(var READ SOURCE DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_read.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}/examples")
file(COPY "${SOURCE}/examples/block.DMP" DESTINATION "${DIR}/examples")

# The output the README promises: the indented lines after the marker, less their indent.
file(STRINGS "${SOURCE}/README.md" readme)
set(expected "")
set(state before)
foreach(line IN LISTS readme)
  if(state STREQUAL "before")
    if(line MATCHES "<!-- kvr7-read output -->")
      set(state blank)
    endif()
  elseif(line MATCHES "^    (.*)$")
    string(APPEND expected "${CMAKE_MATCH_1}\n")
    set(state block)
  elseif(state STREQUAL "block")
    break()
  endif()
endforeach()
if(expected STREQUAL "")
  message(FATAL_ERROR "README.md shows no output after \"<!-- kvr7-read output -->\"")
endif()

execute_process(COMMAND "${READ}" examples/block.DMP WORKING_DIRECTORY "${DIR}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kvr7-read examples/block.DMP: status ${status}\n${output}${errors}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "kvr7-read printed\n${output}where README.md shows\n${expected}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${DIR}/examples/block.DMP"
                        "${SOURCE}/examples/block.DMP" RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "kvr7-read changed the model file it read")
endif()
message("kvr7-read examples/block.DMP: exit 0, as README.md shows:\n${output}")

execute_process(COMMAND "${READ}" examples/missing.DMP WORKING_DIRECTORY "${DIR}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors MATCHES "dll_ustrt2 answered status [0-9]+")
  message(FATAL_ERROR "a missing model: status ${status}\n${output}${errors}")
endif()
message("a missing model: exit 1, ${errors}")
