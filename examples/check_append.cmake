# SPDX-License-Identifier: MIT
# Runs the writing example DEMO, then the append example APPEND over the model it wrote, in
# the empty directory DIR, made anew for every run. The C programs (kvr7_demo.c,
# kvr7_append.c) work in DIR/kvr7-demo and print absolute paths; with FORTRAN=ON the
# Fortran ones (kvr7_demo.f90, kvr7_append.f90) work in DIR/run and print bare names.
# The append must exit 0, print the paths of DEMO.M71, DEMO.V71 and append.msg, one a
# line, and say in append.msg that the model was opened to append; the model must then
# hold the writing example's load cases and the appended one (TIP and UPLIFT; with
# FORTRAN TIP, UPLIFT and SWAY), as LOADCASES (tests/install/loadcases.c) lists them. An
# append done again is refused (exit 1, dll_dilim answered IERR 235: its load case is
# there) and leaves the load cases as they were; an append where there is no model is
# refused (dll_dihed2 answered IERR 37).
cmake_policy(VERSION 3.25)
foreach(var DEMO APPEND LOADCASES DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_append.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}/run" "${DIR}/empty")
file(REAL_PATH "${DIR}" top)
# WORK: where the programs run; MODEL: where the model is; SHOWN: what the append's
# printed names begin with; CASES: the load cases the model holds after the append.
if(FORTRAN)
  set(work "${top}/run")
  set(model "${work}")
  set(shown "")
  set(cases "TIP\nUPLIFT\nSWAY\n")
else()
  set(work "${top}")
  set(model "${top}/kvr7-demo")
  set(shown "${model}/")
  set(cases "TIP\nUPLIFT\n")
endif()

execute_process(COMMAND "${DEMO}" WORKING_DIRECTORY "${work}" RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the writing example: status ${status}\n${output}${errors}")
endif()

# The load cases LOADCASES lists in the model; WHAT names the moment.
function(expect_cases what)
  execute_process(COMMAND "${LOADCASES}" DEMO WORKING_DIRECTORY "${model}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT output STREQUAL "${cases}")
    message(FATAL_ERROR "${what}: the model holds the load cases\n${output}${errors}instead of\n"
                        "${cases}")
  endif()
endfunction()

execute_process(COMMAND "${APPEND}" WORKING_DIRECTORY "${work}" RESULT_VARIABLE status
                OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the append: status ${status}\n${output}${errors}")
endif()
set(expected "")
foreach(name DEMO.M71 DEMO.V71 append.msg)
  string(APPEND expected "${shown}${name}\n")
endforeach()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "the append printed\n${output}instead of\n${expected}")
endif()
file(READ "${model}/append.msg" messages)
if(NOT messages MATCHES "MODEL OPENED TO APPEND")
  message(FATAL_ERROR "append.msg does not say the model was opened to append:\n${messages}")
endif()
expect_cases("after the append")
string(STRIP "${cases}" listed)
string(REPLACE "\n" " " listed "${listed}")
message("the append: exit 0, the files\n${output}and the load cases ${listed}")

# Refusals: the load case is already there; there is no model.
foreach(case "again|${work}|dll_dilim answered IERR 235"
             "no model|${top}/empty|dll_dihed2 answered IERR 37")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 what)
  list(GET fields 1 where)
  list(GET fields 2 answer)
  if(NOT FORTRAN AND what STREQUAL "no model")
    set(arguments "${where}")
    set(where "${top}")
  else()
    set(arguments "")
  endif()
  execute_process(COMMAND "${APPEND}" ${arguments} WORKING_DIRECTORY "${where}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 1 OR NOT errors MATCHES "${answer}")
    message(FATAL_ERROR "an append ${what}: status ${status}, not 1 with \"${answer}\"\n"
                        "${output}${errors}")
  endif()
  message("an append ${what}: exit 1, ${errors}")
endforeach()
expect_cases("after the refused append")
