# SPDX-License-Identifier: MIT
# Compiles small Fortran hosts against the module kvr7dbio (its kvr7dbio.mod in MODDIR)
# with the compiler FC, in the empty directory DIR: the module's routines take texts of
# any length, so hosts that pass texts at their length, shorter (a variable one character
# short, a short literal), longer, of assumed or of deferred length must compile; a host
# that passes a number for a text, or a text for a number, must not.
cmake_policy(VERSION 3.25)
foreach(var FC MODDIR DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_text_lengths.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")

# Each case: its name, whether it compiles, its declarations and its statements, the
# fields parted by "@", the lines of a field by "|".
set(cases
  "right lengths@YES@character(len=KVR_USTRT2_NAME_LENGTH) :: name|character(len=KVR_OPNTLDBF_FNAME_LENGTH) :: fname|integer :: work(2), size, status@size = 2|name = 'model.DMP'|fname = 'out.dat'|call dll_ustrt2(name, work, size, status)|call dll_opntldbf(1, 1, fname, 1, 1, 1, 0, status)"
  "a 79-character variable for an 80-character text@YES@character(len=79) :: name|integer :: work(2), size, status@size = 2|name = 'model.DMP'|call dll_ustrt2(name, work, size, status)"
  "a short literal for an 80-character text@YES@integer :: status@call dll_opntldbf(1, 1, 'short.dat', 1, 1, 1, 0, status)"
  "a 7-character variable for an 8-character name@YES@character(len=7) :: name|integer :: status@call dll_unamg2(3, 1, name, status)"
  "a deferred-length name@YES@character(len=:), allocatable :: name|integer :: status@name = 'a.dat'|call dll_opntldbf(1, 1, name, 1, 1, 1, 0, status)"
  "a 200-character title@YES@character(len=200) :: title|integer :: ierr@title = 'T'|call dll_dihed2(1, 1, 'BEAM', 0.0, 0, title, 0, '', ierr, 31)"
  "a number for a text@NO@integer :: status@call dll_opntldbf(1, 1, 42, 1, 1, 1, 0, status)"
  "a text for a number@NO@integer :: status@call dll_opntldbf('1', 1, 'a.dat', 1, 1, 1, 0, status)")

set(faults "")
set(n 0)
foreach(case IN LISTS cases)
  string(REPLACE "@" ";" fields "${case}")
  list(GET fields 0 what)
  list(GET fields 1 compiles)
  list(GET fields 2 declarations)
  list(GET fields 3 statements)
  string(REPLACE "|" "\n  " declarations "${declarations}")
  string(REPLACE "|" "\n  " statements "${statements}")
  math(EXPR n "${n} + 1")
  set(source "${DIR}/host${n}.f90")
  file(WRITE "${source}" "program host${n}\n  use kvr7dbio\n  implicit none\n  ${declarations}\n  ${statements}\nend program\n")
  execute_process(COMMAND "${FC}" -c "-I${MODDIR}" "${source}" -o "${DIR}/host${n}.o"
                  WORKING_DIRECTORY "${DIR}" RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors)
  if(compiles AND NOT status EQUAL 0)
    string(APPEND faults "  ${what}: does not compile\n${output}${errors}\n")
  elseif(NOT compiles AND status EQUAL 0)
    string(APPEND faults "  ${what}: compiles\n")
  else()
    message("${what}: compiles ${compiles}")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "the module's text lengths:\n${faults}")
endif()
