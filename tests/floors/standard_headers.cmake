# SPDX-License-Identifier: MIT
# The standard headers that the blocks' headers use, parsed once into a precompiled header
# in DIR by the compiler CXX, so that the many small units of a compile check do not parse
# them again each. Into TAKE_FIRST: the options with which a unit takes it first (its lines
# and its diagnostics are the same as without).
function(precompile_standard_headers cxx dir take_first)
  file(WRITE ${dir}/standard.h "#include <algorithm>\n#include <array>\n#include <cstddef>\n"
       "#include <cstdint>\n#include <span>\n#include <string>\n#include <string_view>\n"
       "#include <type_traits>\n#include <utility>\n#include <vector>\n")
  execute_process(COMMAND ${cxx} --version OUTPUT_VARIABLE version)
  if(version MATCHES "clang")
    set(precompiled ${dir}/standard.h.pch)
    set(options -include-pch ${precompiled})
  else()
    set(precompiled ${dir}/standard.h.gch)
    set(options -include ${dir}/standard.h)
  endif()
  execute_process(COMMAND ${cxx} -std=c++20 -x c++-header ${dir}/standard.h -o ${precompiled}
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the standard headers do not compile:\n${err}")
  endif()
  set(${take_first} ${options} PARENT_SCOPE)
endfunction()
