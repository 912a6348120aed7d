# SPDX-License-Identifier: MIT
# The sample model SAMPLE (examples/block.DMP) is what the model writer WRITER makes of a
# block of 3 x 3 x 3 elements now, byte for byte; it is written in the empty directory DIR.
cmake_policy(VERSION 3.25)
foreach(var WRITER SAMPLE DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_sample_model.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
# Named relative to DIR, where the writer runs (the dump's name holds at most 128
# characters); through "./", so that the extension stays .DMP.
execute_process(COMMAND "${WRITER}" ./block 3 WORKING_DIRECTORY "${DIR}" RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the model writer failed: status ${status}\n${output}${errors}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${DIR}/block.DMP" "${SAMPLE}"
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "${SAMPLE} is not what the model writer makes now. When the change "
                      "to the model file is meant, remake the sample from the source "
                      "directory:\n  build/default/tests/support/write_block_model "
                      "examples/block 3")
endif()
message("${SAMPLE} is the model writer's block of 3 x 3 x 3 elements")
