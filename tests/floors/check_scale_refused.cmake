# SPDX-License-Identifier: MIT
# A number that shares its spelling with another scale is a type of its own: each call
# below compiles with the type it means and is refused, at the call, with a bare number
# (which compiled before) or with a number of the other scale. Arguments: CXX (the compiler), SRC (the project's src/), DIR (a
# scratch directory).
foreach(var CXX SRC DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_scale_refused.cmake: ${var} not given")
  endif()
endforeach()
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})

# Each case: a name, the header, the call with the type it means, the same call with a
# bare number or a number of another scale. The call has WORD (int32_t&), IBUF (span of
# int32_t) and RBUF (span of float) at hand.
set(cases
  "array_io|modeldb/arrreg.h|kvr::ARRIO(kvr::RecordIo::Write, kvr::ArrayNo{5}, 1, 1, -1, ibuf, rbuf, word)|kvr::ARRIO(-1, kvr::ArrayNo{5}, 1, 1, -1, ibuf, rbuf, word)"
  "array_word|modeldb/arrreg.h|kvr::NAWORD(kvr::RecordIo::Read, kvr::ArrayNo{5}, 1, word)|kvr::NAWORD(1, kvr::ArrayNo{5}, 1, word)"
  "entity_record|modeldb/entrec.h|kvr::RECIO(kvr::RecordIo::Read, kvr::kArrLines, 1, ibuf)|kvr::RECIO(1, kvr::kArrLines, 1, ibuf)"
  "real_record|modeldb/entrec.h|kvr::ARRREC(kvr::RecordIo::Write, kvr::kArrShapes, 1, rbuf)|kvr::ARRREC(-1, kvr::kArrShapes, 1, rbuf)"
  "array_number|modeldb/entrec.h|kvr::ARRIO(kvr::RecordIo::Read, kvr::kArrConnectivity, 1, 1, -1, ibuf, rbuf, word)|kvr::ARRIO(kvr::RecordIo::Read, 13, 1, 1, -1, ibuf, rbuf, word)"
  "record_for_array|modeldb/arrreg.h|word = static_cast<int32_t>(kvr::arrayWrites(kvr::ArrayNo{13}))|word = static_cast<int32_t>(kvr::arrayWrites(word))"
  "answer_store|command/ansrec.h|kvr::ANSACC(kvr::RecordIo::Read, 1, 4, 1, 1, 1, -1, word, ibuf, rbuf, word)|kvr::ANSACC(0, 1, 4, 1, 1, 1, -1, word, ibuf, rbuf, word)"
  "shape_nodes|modeldb/elttab.h|word = kvr::SHPNOD(kvr::kShapeQU9)|word = kvr::SHPNOD(10)"
  "shape_for_type|modeldb/elnord.h|kvr::ELNORD(1, kvr::ElementType{31}, ibuf)|kvr::ELNORD(1, kvr::kShapeQU9, ibuf)"
  "type_for_shape|modeldb/loctop.h|kvr::LOCTOP(kvr::kShapeQU9, 0, 1, ibuf, word, word)|kvr::LOCTOP(kvr::ElementType{31}, 0, 1, ibuf, word, word)"
  "face_centre|geometry/elcent.h|word = kvr::elementOrderClass(kvr::kShapeHE27)|word = kvr::elementOrderClass(18)"
  "face_sums|modeldb/facsel.h|kvr::sumsOf(kvr::kShapeIS84)|kvr::sumsOf(49)"
  "type_nodes|modeldb/elttab.h|word = kvr::ELNCNT(kvr::ElementType{31})|word = kvr::ELNCNT(kvr::kShapeQU9)"
  "type_of_shape|modeldb/elttab.h|word = kvr::ELTDIM(kvr::SHPMAP(kvr::kShapeQU9))|word = kvr::SHPMAP(kvr::kShapeQU9)"
  "dataset_key|dbinterface/datasetkey.h|word = kvr::isModelKey(kvr::DatasetKey{word})|word = kvr::isModelKey(word)"
  "attribute_mode|modeldb/attlst.h|kvr::ATTVLI(kvr::AttributeMode::Read, -3, 1, 1, word, ibuf)|kvr::ATTVLI(1, -3, 1, 1, word, ibuf)"
  "attribute_type_for_mode|modeldb/attlst.h|kvr::ATTVLR(kvr::AttributeMode::Count, 5, 1, 1, word, rbuf)|kvr::ATTVLR(5, 2, 1, 1, word, rbuf)"
  "attribute_find|modeldb/attlst.h|kvr::ATTFND(kvr::AttributeMode::Delete, ibuf.first<2>(), 5, word, word)|kvr::ATTFND(-2, ibuf.first<2>(), 5, word, word)"
  "handle_array|modeldb/arrreg.h|kvr::ARRIO(kvr::RecordIo::Read, kvr::APPSTA.arrayOf(8), 1, 1, -1, ibuf, rbuf, word)|kvr::ARRIO(kvr::RecordIo::Read, kvr::APPSTA.ARRHND(8), 1, 1, -1, ibuf, rbuf, word)")

# Each call's unit takes the standard headers precompiled first.
include(${CMAKE_CURRENT_LIST_DIR}/standard_headers.cmake)
precompile_standard_headers(${CXX} ${DIR} take_first)

foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 header)
  list(GET fields 2 typed_call)
  list(GET fields 3 bare_call)
  foreach(form typed bare)
    set(source ${DIR}/${name}_${form}.cpp)
    file(WRITE ${source} "#include \"${header}\"\n#include <span>\n"
         "void call(int32_t& word, std::span<int32_t> ibuf, std::span<float> rbuf) {\n"
         "  ${${form}_call};\n}\n")
    execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${take_first} -I${SRC} -I${SRC}/../include ${source}
                    RESULT_VARIABLE status ERROR_VARIABLE err)
    if(form STREQUAL "typed" AND NOT status EQUAL 0)
      message(FATAL_ERROR "${name}: the call with its type does not compile:\n${err}")
    endif()
  endforeach()
  if(status EQUAL 0)
    message(FATAL_ERROR "${name}: a number of the wrong scale is taken")
  endif()
  # Refused at the call (line 4), not for a fault elsewhere.
  string(FIND "${err}" "${name}_bare.cpp:4:" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: refused, but not at the call:\n${err}")
  endif()
  message(STATUS "${name}: the typed call compiles, the other refused")
endforeach()
