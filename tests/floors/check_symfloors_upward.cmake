# SPDX-License-Identifier: MIT
# The symbol check fails on a call up a floor and on a call to a peer, and passes a call
# down: three small objects compiled into a build tree of the floors' layout, the check run
# on it. Arguments: SCRIPT (.ci/symfloors), CXX (the compiler), DIR (a scratch directory).
foreach(var SCRIPT CXX DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_symfloors_upward.cmake: ${var} not given")
  endif()
endforeach()

# SOURCE compiled as object NAME of floor FLOOR's library.
function(compile floor name source)
  set(objdir ${DIR}/src/CMakeFiles/kvr_${floor}.dir)
  file(MAKE_DIRECTORY ${objdir})
  file(WRITE ${DIR}/${name}.cpp "${source}")
  execute_process(COMMAND ${CXX} -c ${DIR}/${name}.cpp -o ${objdir}/${name}.cpp.o
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "compiling ${name}: ${err}")
  endif()
endfunction()

# Runs the check and expects EXPECTED_STATUS and every line of EXPECTED in its output.
function(expect what expected_status)
  execute_process(COMMAND bash ${SCRIPT} ${DIR} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "${what}: the check answered ${status}, not ${expected_status}:\n${out}${err}")
  endif()
  foreach(line ${ARGN})
    string(FIND "${out}" "${line}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${what}: no line \"${line}\" in:\n${out}")
    endif()
  endforeach()
  message(STATUS "${what}: ${out}")
endfunction()

file(REMOVE_RECURSE ${DIR})
compile(runtime post "int plotRecord(int);\nint post(int m) { return m + 1; }\n")
compile(plot record "int post(int);\nint plotRecord(int op) { return post(op); }\n")
expect("a call down" 0 "symfloors: 0 symbol(s)")

compile(runtime lifted "int plotRecord(int);\nint lifted(int m) { return plotRecord(m); }\n")
expect("a call up" 1
       "kvr_runtime.dir/lifted.cpp.o -> plotRecord(int) (defined on floor 6 plot)"
       "symfloors: 1 symbol(s)")

file(REMOVE ${DIR}/src/CMakeFiles/kvr_runtime.dir/lifted.cpp.o)
compile(modelquery query "int query(int k) { return k; }\n")
compile(dbinterface writer "int query(int);\nint writer(int k) { return query(k); }\n")
expect("a call to a peer" 1
       "kvr_dbinterface.dir/writer.cpp.o -> query(int) (defined on floor 7 modelquery)")
