# SPDX-License-Identifier: MIT
# Runs the Fortran writing example DEMO (kvr7_demo.f90) in the empty directory DIR, made
# anew for every run: twice, the second over the files of the first. Each run must exit
# 0 and print the names of DEMO.M71, DEMO.V71, demo.neu, demo.msg and demo.log, one a
# line, each a file it wrote in DIR; the neutral file must hold the two datasets of each
# of the load cases TIP (number 1) and UPLIFT (number 2) and end with " 9999"; the
# message file must say that the model was created. Last, a run in a directory where
# DEMO.M71 cannot be replaced must exit 1, naming the refusing export and its code.
cmake_policy(VERSION 3.25)
foreach(var DEMO DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_demo_fortran.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}/run")
set(files DEMO.M71 DEMO.V71 demo.neu demo.msg demo.log)

foreach(what "first run" "second run, over the files of the first")
  execute_process(COMMAND "${DEMO}" WORKING_DIRECTORY "${DIR}/run" RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: status ${status}\n${output}${errors}")
  endif()
  string(REPLACE ";" "\n" expected "${files}")
  if(NOT output STREQUAL "${expected}\n")
    message(FATAL_ERROR "${what}: printed\n${output}instead of\n${expected}")
  endif()
  foreach(name ${files})
    if(NOT EXISTS "${DIR}/run/${name}" OR IS_DIRECTORY "${DIR}/run/${name}")
      message(FATAL_ERROR "${what}: ${name} was not written")
    endif()
  endforeach()
  file(READ "${DIR}/run/demo.neu" neutral)
  if(NOT neutral MATCHES "\n 9999\n$")
    message(FATAL_ERROR "${what}: demo.neu does not end with \" 9999\"")
  endif()
  # The header line of a results dataset: key 100, C, the load case's name, its value,
  # its title, and its number.
  string(REGEX MATCHALL "\n  100C[A-Z]+ +[0-9.E+]+ +Load case [A-Z]+ +0 +[0-9]+" headers "${neutral}")
  string(REGEX REPLACE "\n  100C([A-Z]+)[^;]* ([0-9]+)" "\\1 \\2" headers "${headers}")
  if(NOT headers STREQUAL "TIP 1;TIP 1;UPLIFT 2;UPLIFT 2")
    message(FATAL_ERROR "${what}: demo.neu holds the results datasets \"${headers}\", not two "
                        "of load case TIP 1 and two of UPLIFT 2")
  endif()
  file(READ "${DIR}/run/demo.msg" messages)
  if(NOT messages MATCHES "MODEL OPENED TO CREATE")
    message(FATAL_ERROR "${what}: demo.msg does not say the model was created:\n${messages}")
  endif()
  message("${what}: exit 0, the files\n${output}and load cases ${headers}")
endforeach()

# DEMO.M71 a directory that cannot be removed: the create of the database is refused.
file(MAKE_DIRECTORY "${DIR}/blocked/DEMO.M71/kept")
execute_process(COMMAND "${DEMO}" WORKING_DIRECTORY "${DIR}/blocked"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 1 OR NOT errors MATCHES "dll_[a-z0-9]+ answered IERR [0-9]+")
  message(FATAL_ERROR "a refused create: status ${status}\n${output}${errors}")
endif()
message("a refused create: exit 1, ${errors}")
