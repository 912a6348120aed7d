# SPDX-License-Identifier: MIT
# A field shared between threads names its mutex (platform/guarded.h), and Clang's
# thread-safety analysis, on in the Clang build, refuses an access where the mutex is not
# held: each access below compiles under the lock and is refused, on its line, without it.
# Arguments: CXX (a Clang compiler), SRC (the project's src/), DIR (a scratch directory).
foreach(var CXX SRC DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_unguarded_refused.cmake: ${var} not given")
  endif()
endforeach()
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})

set(accesses "read|return s.count" "write|return s.count = 1")
foreach(held "locked" "unlocked")
  foreach(case ${accesses})
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 access)
    set(take "")
    if(held STREQUAL "locked")
      set(take "kvr::MutexLock lock(s.mutex);")
    endif()
    file(WRITE ${DIR}/${held}_${name}.cpp "#include \"platform/guarded.h\"\n"
         "struct Shared { kvr::Mutex mutex; int count KVR_GUARDED_BY(mutex) = 0; };\n"
         "int access(Shared& s) { ${take}\n  ${access};\n}\n")
    execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -Wall -Wextra -Wthread-safety -Werror
                            -I${SRC} ${DIR}/${held}_${name}.cpp
                    RESULT_VARIABLE status ERROR_VARIABLE err)
    if(held STREQUAL "locked" AND NOT status EQUAL 0)
      message(FATAL_ERROR "${name} under the lock does not compile:\n${err}")
    elseif(held STREQUAL "unlocked")
      if(status EQUAL 0)
        message(FATAL_ERROR "${name} without the lock compiles")
      endif()
      string(FIND "${err}" "${held}_${name}.cpp:4:" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "${name} without the lock: refused, but not at the access:\n${err}")
      endif()
    endif()
    message(STATUS "${held} ${name}: as expected")
  endforeach()
endforeach()
