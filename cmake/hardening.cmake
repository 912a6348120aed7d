# SPDX-License-Identifier: MIT
# kvr_harden(TARGET): how the library's own code is compiled for a distribution, its floors'
# archives and the Fortran module's procedures alike (not the tests, which find their
# fixtures by their own paths):
# - in the optimised builds, the stack protector for every function with an array or an
#   address taken (-fstack-protector-strong) and, for C and C++ and not under the
#   sanitizers (which check the same calls), the C library's checked string and memory
#   functions (_FORTIFY_SOURCE=2);
# - in every build, control-flow protection (-fcf-protection: indirect branches land only
#   on marked targets, returns checked against a shadow stack where the processor and the
#   system keep one), for each language whose compiler takes it for the target (x86-64;
#   elsewhere the compiler refuses the flag and the code is built without it);
# - no path of the source or the build tree in what is compiled: the debug information
#   and __FILE__ name files from the tree's top ("."). Clang 14 names one thing past the
#   map, by the absolute path of a lambda: the conversion operator of a
#   std::reference_wrapper of the lambda's type, which std::erase_if of a vector makes of
#   its predicate. The code gives such calls no lambda, and the install test of the Clang
#   build, whose library CI builds with full debug information, finds one that does;
# - with link-time optimisation (CMAKE_INTERPROCEDURAL_OPTIMIZATION, or -flto among the
#   flags) GCC's objects hold machine code beside their intermediate code
#   (-ffat-lto-objects): the static library keeps the machine code alone (src/), so that
#   it links with any compiler and linker.
include(CheckCCompilerFlag)
include(CheckCXXCompilerFlag)
check_c_compiler_flag(-fcf-protection KVR_C_CF_PROTECTION)
check_cxx_compiler_flag(-fcf-protection KVR_CXX_CF_PROTECTION)

function(kvr_harden target)
  target_compile_options(${target} PRIVATE
    "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-fstack-protector-strong>"
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
  if(CMAKE_Fortran_COMPILER_LOADED)
    include(CheckFortranCompilerFlag)
    check_fortran_compiler_flag(-fcf-protection KVR_Fortran_CF_PROTECTION)
  endif()
  foreach(lang C CXX Fortran)
    if(KVR_${lang}_CF_PROTECTION)
      target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:${lang}>:-fcf-protection>")
    endif()
  endforeach()
  if(NOT KVR_SANITIZE AND NOT KVR_FUZZ)
    target_compile_options(${target} PRIVATE
      "$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<CONFIG:Release,RelWithDebInfo,MinSizeRel>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(flags "${CMAKE_C_FLAGS} ${CMAKE_CXX_FLAGS} ${CMAKE_C_FLAGS_${config}} ${CMAKE_CXX_FLAGS_${config}}")
  if(CMAKE_INTERPROCEDURAL_OPTIMIZATION OR flags MATCHES "(^| )-flto")
    foreach(lang C CXX Fortran)
      if(CMAKE_${lang}_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:${lang}>:-ffat-lto-objects>")
      endif()
    endforeach()
  endif()
endfunction()
