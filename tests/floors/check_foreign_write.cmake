# SPDX-License-Identifier: MIT
# A block is written only by its owner's floor. Its object is defined in a header of the
# owner's own/ folder; every other floor reads it through the read-only name its public
# header declares (extern const DbLevl& DBLEVL;), with ordinary C++. So, compiled as code
# of another floor (a unit that includes the public headers alone): reads of every kind
# compile (a changed local copy of a word, std::max of one, a range-for over a block's
# array), and a write is refused by the compiler on the line that writes, with GCC and with
# Clang alike, and so is a cast that drops the name's const (a C-style cast, one through an
# alias, a reinterpret_cast) under the project's warnings; the owner's write through its
# object compiles. What the compiler cannot see, a const_cast of the read-only name (on one
# line or split over two) or the object named from another floor (or its own/ header
# included there), the floors script (.ci/floors) refuses: run over a copy of src/ with
# such lines planted in it, it lists each of them and nothing else.
# Arguments: CXX (the compiler), WARNINGS (the project's warning flags for C++), SRC (the
# project's src/), FLOORS (.ci/floors), DIR (a scratch directory).
cmake_policy(SET CMP0054 NEW)
foreach(var CXX WARNINGS SRC FLOORS DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_foreign_write.cmake: ${var} not given")
  endif()
endforeach()
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
separate_arguments(warnings UNIX_COMMAND "${WARNINGS}")

include(${CMAKE_CURRENT_LIST_DIR}/standard_headers.cmake)
precompile_standard_headers(${CXX} ${DIR} take_first)
execute_process(COMMAND ${CXX} --version OUTPUT_VARIABLE version)
set(limit "")
if(version MATCHES "clang")
  set(limit -ferror-limit=0)
endif()

# Compiles SOURCE; its status into RESULT, its diagnostics into ERRORS.
function(compile source result errors)
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${warnings} -Werror ${limit}
                          ${take_first} -I${SRC} -I${SRC}/../include ${source}
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  set(${result} ${status} PARENT_SCOPE)
  set(${errors} "${err}" PARENT_SCOPE)
endfunction()

# Another floor's reads compile.
file(WRITE ${DIR}/reads.cpp [=[
#include <algorithm>
#include <cstdint>

#include "modeldb/dblevl.h"
#include "modeldb/modcnt.h"
#include "runtime/iounit.h"

int32_t reads() {
  int32_t size = kvr::DBLEVL.dataPageSize;  // a local copy, changed
  size += 1;
  const int32_t positive = std::max(kvr::DBLEVL.dataPageSize, 0);
  int32_t sum = 0;
  for (int32_t word : kvr::MODCNT.words) sum += word;
  for (int32_t unit : kvr::IOUNIT.slots) sum += unit;
  return size + positive + sum + kvr::DBPARM.modelPageSize();
}
]=])
compile(${DIR}/reads.cpp status err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "another floor's reads of a block do not compile:\n${err}")
endif()
message(STATUS "another floor's reads compile")

# The owner writes through its object.
file(WRITE ${DIR}/owner.cpp [=[
#include <algorithm>

#include "modeldb/own/dblevl.h"
#include "modeldb/own/modcnt.h"
#include "runtime/own/iounit.h"

void writes() {
  kvr::gDbLevl.dataPageSize = 512;
  kvr::gModCnt.word(kvr::kCntMeshOpen) = 0;
  std::fill(kvr::gIoUnit.slots.begin(), kvr::gIoUnit.slots.end(), 0);
  kvr::gIoUnit.dbparm.pageFactor1 = 2;
}
]=])
compile(${DIR}/owner.cpp status err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the owner's writes through its objects do not compile:\n${err}")
endif()
message(STATUS "the owner's writes compile")

# Each write through a read-only name, and each cast round one (a C-style cast, one through
# an alias, a reinterpret_cast), compiled alone: refused on its line (4), the compiler
# naming the cast where there is one. A case: name, header, the function's parameter ("-"
# none), the statement.
set(alias "const kvr::ModCnt& alias = kvr::MODCNT")
set(writes
  "member|modeldb/dblevl.h|-|kvr::DBLEVL.dataPageSize = 0"
  "accessor|modeldb/modcnt.h|-|kvr::MODCNT.word(kvr::kCntMeshOpen) = 0"
  "library_routine|runtime/iounit.h|-|std::fill(kvr::IOUNIT.slots.begin(), kvr::IOUNIT.slots.end(), 0)"
  "pointer|runtime/iounit.h|-|int32_t* factor = &kvr::DBPARM.pageFactor1"
  "whole_block|command/cmdlin.h|-|kvr::CMDLIN = {}"
  "c_style_cast|modeldb/modcnt.h|-|((kvr::ModCnt&)kvr::MODCNT).word(kvr::kCntMeshOpen) = 0"
  "alias_cast|modeldb/modcnt.h|${alias}|((kvr::ModCnt&)alias).word(1) = 0"
  "reinterpret_cast|modeldb/modcnt.h|-|reinterpret_cast<kvr::ModCnt*>(&kvr::MODCNT)->word(1) = 0"
  "pointer_cast|modeldb/modcnt.h|-|*(int32_t*)&kvr::MODCNT.word(1) = 0")
foreach(case ${writes})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 header)
  list(GET fields 2 parameter)
  list(GET fields 3 write)
  if(parameter STREQUAL "-")
    set(parameter "")
  endif()
  file(WRITE ${DIR}/${name}.cpp "#include <algorithm>\n#include \"${header}\"\n"
       "void write(${parameter}) {\n  ${write};\n}\n")
  compile(${DIR}/${name}.cpp status err)
  if(status EQUAL 0)
    message(FATAL_ERROR "${name}: another floor writes a block: ${write}")
  endif()
  string(FIND "${err}" "${name}.cpp:4:" at)
  if(at EQUAL -1 OR (name MATCHES "_cast$" AND NOT err MATCHES "cast[^\n]*(qualifier|const)"))
    message(FATAL_ERROR "${name}: refused, but not at the write:\n${err}")
  endif()
  message(STATUS "${name}: refused to another floor")
endforeach()

# The scan: a copy of src/ with the ways round the compiler planted in one file of the
# command interpreter.
file(COPY ${SRC} DESTINATION ${DIR}/tree)
set(planted ${DIR}/tree/src/command/planted.cpp)
file(WRITE ${planted} [=[
#include "modeldb/dblevl.h"
#include "modeldb/own/dblevl.h"
namespace kvr {
void planted() {
  gDbLevl.dataPageSize = 0;
  const_cast<DbLevl&>(DBLEVL).levelMode = 2;
  *const_cast<int32_t*>(&kvr::DBLEVL.nodeOffset) = 0;
  gDspSel.itemCount = 0;  // gDbLevl named in a comment is no write
  const_cast<DbLevl&>(
      DBLEVL).levelMode = 3;
  const_cast<int32_t*>
      (&kvr::DBLEVL.nodeOffset)[0] = 1;
  char* text = const_cast<char*>(name);  // a cast of another name, DBLEVL read next
  int32_t mode = DBLEVL.levelMode;
}
}  // namespace kvr
]=])
execute_process(COMMAND bash ${FLOORS} ${DIR}/tree RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "the floors script passes a tree with foreign writes:\n${out}")
endif()
foreach(expected
    "src/command/planted.cpp:2: command -> modeldb's own block (modeldb/own/dblevl.h)"
    "src/command/planted.cpp:5: command names gDbLevl of modeldb"
    "src/command/planted.cpp:6: casts DBLEVL's const away"
    "src/command/planted.cpp:7: casts DBLEVL's const away"
    "src/command/planted.cpp:8: command names gDspSel of runtime"
    "src/command/planted.cpp:9: casts DBLEVL's const away"
    "src/command/planted.cpp:11: casts DBLEVL's const away")
  string(FIND "${out}" "${expected}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the floors script misses \"${expected}\":\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "\n" lines "${out}")
list(LENGTH lines count)
if(NOT count EQUAL 8)
  message(FATAL_ERROR "the floors script lists more than the planted lines:\n${out}")
endif()
message(STATUS "the floors script lists each planted line and nothing else")
