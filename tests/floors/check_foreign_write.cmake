# SPDX-License-Identifier: MIT
# A block's words are written only by its owner's floor: a write of each block, compiled
# as code of its owner's floor, compiles; the same write compiled as code of another floor
# is refused at the write, by the usual name, by a pointer taken from it, by a writer
# returned from a routine or by an inline helper. The block's object itself is reached by
# no floor's code (its owner too writes it by its usual name), and the owner's writer only
# by the owner's: a write that reaches for either is refused naming the owner. A writer
# routine that one floor alone may call takes that floor's key: called from another floor,
# it is refused naming the floor whose call it is. Arguments: CXX (the compiler), SRC (the
# project's src/), DIR (a scratch directory).
cmake_policy(SET CMP0054 NEW)
foreach(var CXX SRC DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_foreign_write.cmake: ${var} not given")
  endif()
endforeach()
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})

# Each case: a name, the owner floor ("-" where no floor writes so; for a writer routine,
# the floor that may call it), another floor, the header, the write, and what its refusal
# must name where that is not the owner's floor. By default the owner's floor, with GCC
# and with Clang alike: Floor::ModelDb in the view's type (SeenOutside<..., Floor::ModelDb>)
# or a value's (Seen<..., Floor::ModelDb>), or in the refusal's assertion.
set(cases
  "counts|MODELDB|COMMAND|modeldb/modcnt.h|kvr::MODCNT.word(kvr::kCntMeshOpen) = 0|gcc"
  "count_words|MODELDB|COMMAND|modeldb/modcnt.h|kvr::MODCNT.words[0] = 0|gcc"
  "model_state|MODELDB|DBINTERFACE|modeldb/modcnt.h|kvr::MODSTA.words[0] = 1|gcc"
  "registry|MODELDB|MODELQUERY|modeldb/reghed.h|kvr::REGHED.ARRLEN(1) += 1|gcc"
  "registry_words|MODELDB|DBINTERFACE|modeldb/reghed.h|kvr::REGHED.words[1][0] = 0|gcc"
  "answer_store|MODELDB|COMMAND|modeldb/reghed.h|kvr::ARRDSC.words[1][0] = 0|gcc"
  "tolerance|MODELDB|MODELQUERY|modeldb/geosta.h|kvr::GEOSTA.setReal(8, 0.5f)"
  "tolerance_word|MODELDB|GEOMETRY|modeldb/geosta.h|kvr::GEOSTA.words[7] = 0|gcc"
  "sequences|MODELDB|COMMAND|modeldb/seqtab.h|++kvr::VWDFLT.word(kvr::kSeqForm)|gcc"
  "sequence_words|MODELDB|COMMAND|modeldb/seqtab.h|kvr::VWDFLT.words[61] = 1|gcc"
  "index_page|MODELDB|DBINTERFACE|modeldb/ctlrec.h|kvr::CTLREC.word(103, 54) = 1|gcc"
  "entity_buffers|MODELDB|MODELQUERY|modeldb/entrec.h|kvr::ENTBUF.surface[0] = 1|gcc"
  "array_handles|MODELDB|DBINTERFACE|modeldb/arrreg.h|kvr::APPSTA.ARRHND(8) = 0|gcc"
  "program_count|MODELDB|COMMAND|modeldb/entqry.h|kvr::NAPBLK.NAPRG() = 52|gcc"
  "index_buffer|MODELDB|DBINTERFACE|modeldb/ctlrec.h|kvr::PGCUR.words[0] = 1|gcc"
  "model_constants|MODELDB|GEOMETRY|modeldb/modcon.h|kvr::MODCON.words[16] = 0|gcc"
  "file_head|MODELDB|DBINTERFACE|modeldb/dbhead.h|kvr::DBFMT = 9071|clang"
  "index_layout|MODELDB|DBINTERFACE|modeldb/idxlay.h|kvr::IDXLAY.recordLength(101) = 0|gcc"
  "held_page|MODELDB|DBINTERFACE|modeldb/dblevl.h|kvr::DBLEVL.heldPage(2) = 0|gcc"
  "session_words|MODELDB|COMMAND|modeldb/dblevl.h|kvr::DBLEVL.selectedCases = 1|clang"
  "component_transform|MODELDB|DBINTERFACE|modeldb/cmptrf.h|kvr::CMPTRF.flag = 1|clang"
  "model_file|MODELDB|MODELQUERY|modeldb/dbdump.h|kvr::MDLFIL.name[0] = 'x'|gcc"
  "model_summary|DBINTERFACE|EXPORTS|dbinterface/dicnt.h|kvr::DICNT.nodeCount = 0|clang"
  "host_choices|DBINTERFACE|EXPORTS|dbinterface/diblocks.h|kvr::DICTL.processing.word(1) = 0|gcc"
  "temporary_streams|DBINTERFACE|EXPORTS|dbinterface/tmpstream.h|kvr::TMPBUF.channel(1).word(1) = 0|-"
  "messages|RUNTIME|MODELQUERY|runtime/msgarg.h|kvr::MSGARG.errorFlag() = 0|gcc"
  "message_words|RUNTIME|MESSAGES|runtime/msgarg.h|kvr::MSGARG.words[6] = 0|gcc"
  "message_counts|RUNTIME|MESSAGES|runtime/msglin.h|kvr::MSGCNT.counts[2] = 0|gcc"
  "machine_constants|RUNTIME|GEOMETRY|runtime/machcn.h|kvr::MACHCN.words[0] = 0|gcc"
  "character_codes|RUNTIME|COMMAND|runtime/chrset.h|kvr::CHRTAB.words[0] = 0|gcc"
  "command_file|RUNTIME|COMMAND|runtime/iomode.h|kvr::IOMODE.commandFileCode(1) = 0|gcc"
  "console_reply|RUNTIME|PLOT|runtime/replyb.h|kvr::REPLYB.reply[0] = 'x'|gcc"
  "message_line|RUNTIME|MESSAGES|runtime/msglin.h|kvr::MSGLIN.chars[0] = 'x'|gcc"
  "units|RUNTIME|DBINTERFACE|runtime/iounit.h|kvr::IOUNIT.slot(1) = 5|gcc"
  "input_words|RUNTIME|PLOT|runtime/iomode.h|kvr::IOMODE.endOfInput = 1|clang"
  "io_words|RUNTIME|PLOT|runtime/iounit.h|kvr::IOUNIT.journal1Enable = 1|clang"
  "page_factors|RUNTIME|MODELQUERY|runtime/iounit.h|kvr::DBPARM.pageFactor1 = 2|clang"
  "file_slots|MODELDB|GEOMETRY|modeldb/dbfiles.h|kvr::DBFILES.slot(1).nextPage = 0|-"
  "data_page_size|RUNTIME|MODELDB|runtime/iounit.h|kvr::DBPARM.dataPageSize = 0|clang"
  "display|RUNTIME|MODELDB|runtime/displaystate.h|kvr::DSPSL2.typeWord(1) = -1|gcc"
  "drawing_flags|RUNTIME|COMMAND|runtime/displaystate.h|*kvr::DSPOPT.DRWFLG(0, 0, 1) = 2|gcc"
  "display_words|RUNTIME|DBINTERFACE|runtime/displaystate.h|kvr::DSPSTA.currentWindow = 1|clang"
  "window_slots|RUNTIME|COMMAND|runtime/slttab.h|kvr::SLTTAB.key(1) = 0|gcc"
  "set_counts|GEOMETRY|MODELQUERY|geometry/setcnt.h|++kvr::SETCNT.word(2)|gcc"
  "shape_buffer|GEOMETRY|MODELQUERY|geometry/ptonsh.h|kvr::SHPBUF.words[0] = 1|gcc"
  "set_count_words|GEOMETRY|COMMAND|geometry/setcnt.h|kvr::SETCNT.words[1] = 0|gcc"
  "geometry_constants|GEOMETRY|MODELQUERY|geometry/geocon.h|kvr::GEOCON.word(1) = 0|gcc"
  "curve_entities|GEOMETRY|COMMAND|geometry/curent.h|kvr::CURTAB.words[0] = 0|gcc"
  "pick_memory|COMMAND|PLOT|command/pckprm.h|kvr::PCKMEM.keywords[0] = 0|gcc"
  "menu_words|COMMAND|DBINTERFACE|command/mnutab.h|kvr::MNUTAB.words[0] = 0|gcc"
  "device_words|PLOT|DBINTERFACE|plot/pltcap.h|kvr::PLTCAP.words[0] = 0|gcc"
  "plot_transform|PLOT|MODELQUERY|plot/plxfrm.h|kvr::PLXFRM.word(1) = 0|gcc"
  "plot_options|PLOT|DBINTERFACE|plot/pltopt.h|kvr::PLTOPT.words[0] = 0|gcc"
  "session_counts|MODELQUERY|EXPORTS|modelquery/session.h|kvr::SESCNT.word(1) = 0|gcc"
  "device|PLOT|DBINTERFACE|plot/pltcap.h|kvr::PLTCAP.word(8) = 0|gcc"
  "menus|COMMAND|PLOT|command/mnutab.h|kvr::MNUTAB.word(1) = 0|gcc"
  "journal|RUNTIME|MODELDB|runtime/journal.h|kvr::JRNFLG.channel1.enable = 1|clang"
  "journal_pointer|RUNTIME|MODELDB|runtime/journal.h|int32_t* w = &kvr::JRNFLG.channel2.enable|-"
  "bells_off|-|MODELQUERY|runtime/platrtn.h|kvr::bellsOffSwitch() = 1"
  "page_factor_helper|RUNTIME|MODELQUERY|runtime/iounit.h|std::exchange(kvr::DBPARM.pageFactor1, 2)|-"
  "page_factor_reference|RUNTIME|MODELQUERY|runtime/iounit.h|kvr::DbParm& p = kvr::IOUNIT.dbparm|-"
  "blank_code|DBINTERFACE|EXPORTS|dbinterface/diblocks.h|kvr::DIBLNK = 0"
  "loader_page|DBINTERFACE|EXPORTS|dbinterface/ldframe.h|kvr::LDPAGE[0] = 0|gcc"
  "loader_scratch|DBINTERFACE|MODELQUERY|dbinterface/ldframe.h|std::fill(kvr::LDSCR.begin(), kvr::LDSCR.end(), 0)|-"
  "interrupt|RUNTIME|COMMAND|runtime/interrupt.h|kvr::INTRPT.endedInput = 1|clang"
  "application_mode|RUNTIME|COMMAND|runtime/gridmd.h|kvr::APPMOD = 1"
  "mesh_word|MESSAGES|MODELDB|messages/meshtext.h|kvr::MODWRK = 1"
  "core_files|MODELDB|COMMAND|modeldb/corsto.h|kvr::CORFRE[0] = 1|gcc"
  "element_table|MODELDB|GEOMETRY|modeldb/elttab.h|kvr::ELTTAB.clear()"
  "command_line|COMMAND|PLOT|command/cmdlin.h|kvr::CMDLIN = {}"
  "plot_device|PLOT|DBINTERFACE|plot/pltdev.h|kvr::PLTDEV = {}"
  "raster_page|PLOT|MODELQUERY|plot/pcl/raspag.h|kvr::RASPAG.pixel(1, 1) = 0"
  "results_selection|DBINTERFACE|MODELQUERY|dbinterface/ressel.h|kvr::RESSEL = {}"
  "symbol_table|DBINTERFACE|EXPORTS|dbinterface/symset.h|kvr::SYMTAB = {}"
  "old_variable|-|COMMAND|modeldb/modcnt.h|kvr::gModCntBlock.word(kvr::kCntMeshOpen) = 0"
  "object|-|COMMAND|modeldb/modcnt.h|kvr::OwnedBlock<kvr::ModCnt, kvr::Floor::ModelDb>::object_.words[0] = 0|OwnedBlock<kvr::ModCnt, kvr::Floor::ModelDb>"
  "io_object|-|MODELQUERY|runtime/iounit.h|kvr::OwnedBlock<kvr::IoUnit, kvr::Floor::Runtime>::object_.dbparm.pageFactor1 = 2|OwnedBlock<kvr::IoUnit, kvr::Floor::Runtime>"
  "owner_writer|MODELDB|COMMAND|modeldb/modcnt.h|kvr::BlockWriter<kvr::Floor::ModelDb>::block<kvr::ModCnt>().words[0] = 0|BlockWriter<kvr::Floor::ModelDb>"
  "io_writer|RUNTIME|DBINTERFACE|runtime/iounit.h|kvr::BlockWriter<kvr::Floor::Runtime>::block<kvr::IoUnit>().journal1Enable = 1|BlockWriter<kvr::Floor::Runtime>"
  "loader_writer|DBINTERFACE|EXPORTS|dbinterface/ldframe.h|kvr::BlockWriter<kvr::Floor::DbInterface>::block<kvr::LoaderPageBuffer>()[0] = 0|BlockWriter<kvr::Floor::DbInterface>"
  "whole_block|MODELDB|COMMAND|modeldb/modcnt.h|kvr::MODCNT = {}"
  "block_pointer|RUNTIME|MODELDB|runtime/journal.h|kvr::JrnFlg* p = &kvr::JRNFLG|clang"
  "word_pointer|RUNTIME|PLOT|runtime/gridmd.h|int32_t* p = &kvr::APPMOD"
  "page_factor_writer|MODELQUERY|DBINTERFACE|runtime/iounit.h|kvr::setModelPageFactors(kvr::FloorKey<kvr::Floor::ModelQuery>{}, 1, 1)|FloorKey<kvr::Floor::ModelQuery>"
  "page_factor_writer_blank|MODELQUERY|COMMAND|runtime/iounit.h|kvr::setModelPageFactors({}, 1, 1)|FloorKey<kvr::Floor::ModelQuery>"
  "bells_off_writer|RUNTIME|MODELQUERY|runtime/platrtn.h|kvr::setBellsOffSwitch(kvr::FloorKey<kvr::Floor::Runtime>{}, 1)|FloorKey<kvr::Floor::Runtime>"
  "journal_writer|MODELDB|COMMAND|runtime/journal.h|kvr::setJournalEnable(kvr::FloorKey<kvr::Floor::ModelDb>{}, 1, 1)|FloorKey<kvr::Floor::ModelDb>"
  "journal_writer_above|MODELDB|DBINTERFACE|runtime/journal.h|kvr::setJournalEnable({}, 2, 0)|FloorKey<kvr::Floor::ModelDb>")

set(camel_RUNTIME Runtime)
set(camel_MESSAGES Messages)
set(camel_MODELDB ModelDb)
set(camel_GEOMETRY Geometry)
set(camel_COMMAND Command)
set(camel_PLOT Plot)
set(camel_DBINTERFACE DbInterface)
set(camel_MODELQUERY ModelQuery)

# A unit of the writes NAMES in the file SOURCE, each in a function of its own on a line of
# its own; their lines into the variables line_<name>. The standard headers a write uses
# (std::exchange, std::fill) are included only where one does: a case is compiled alone,
# and most of its time would go to them.
function(write_unit source)
  set(headers "")
  set(text "")
  set(line 0)
  foreach(name ${ARGN})
    list(APPEND headers ${header_${name}})
    if(write_${name} MATCHES "std::exchange")
      string(APPEND text "#include <utility>\n")
      math(EXPR line "${line} + 1")
    endif()
    if(write_${name} MATCHES "std::fill")
      string(APPEND text "#include <algorithm>\n")
      math(EXPR line "${line} + 1")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES headers)
  foreach(header ${headers})
    string(APPEND text "#include \"${header}\"\n")
    math(EXPR line "${line} + 1")
  endforeach()
  foreach(name ${ARGN})
    string(APPEND text "void write_${name}() {\n  ${write_${name}};\n}\n")
    math(EXPR at "${line} + 2")
    set(line_${name} ${at} PARENT_SCOPE)
    math(EXPR line "${line} + 3")
  endforeach()
  file(WRITE ${source} "${text}")
endfunction()

set(owners "")
set(names "")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 owner_${name})
  list(GET fields 2 other_${name})
  list(GET fields 3 header_${name})
  list(GET fields 4 write_${name})
  set(says_${name} "")
  list(LENGTH fields n)
  if(n GREATER 5)
    list(GET fields 5 says_${name})
  endif()
  if(NOT owner_${name} STREQUAL "-")
    list(APPEND owners ${owner_${name}})
    list(APPEND owned_${owner_${name}} ${name})
  endif()
  list(APPEND names ${name})
endforeach()
list(REMOVE_DUPLICATES owners)

# The writes each owner's floor owns compile as its code, together.
foreach(owner ${owners})
  set(source ${DIR}/owner_${owner}.cpp)
  write_unit(${source} ${owned_${owner}})
  execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only -I${SRC} -DKVR_FLOOR_${owner} ${source}
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${owned_${owner}}: the owner's floor (${owner}) cannot write:\n${err}")
  endif()
endforeach()

# Each refused write is compiled alone, as code of the other floor, so that its diagnostics
# are its own (a unit reports a template's refusal once); a few at a time, each compile's
# diagnostics into a file of its own.
set(limit "")
execute_process(COMMAND ${CXX} --version OUTPUT_VARIABLE version)
if(version MATCHES "clang")
  set(limit -ferror-limit=0)
endif()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
if(cores GREATER 4)
  set(cores 4)
endif()
set(batch "")
set(started 0)
set(pending ${names})
while(pending)
  list(POP_FRONT pending name)
  write_unit(${DIR}/${name}.cpp ${name})
  # (The floor goes into the script's text, as one is called COMMAND; the text has no
  # semicolon, which would cut it in two.)
  list(APPEND batch COMMAND sh -c
       "\"$0\" -std=c++20 -fsyntax-only ${limit} -I\"$1\" -DKVR_FLOOR_${other_${name}} \"$2\" 2>\"$2.err\" && echo 0 >\"$2.status\" || echo 1 >\"$2.status\""
       ${CXX} ${SRC} ${DIR}/${name}.cpp)
  math(EXPR started "${started} + 1")
  if(started EQUAL cores OR NOT pending)
    execute_process(${batch})
    set(batch "")
    set(started 0)
  endif()
endwhile()

# Whether the diagnostics ERR of the unit FILE refuse the write on line LINE (an error, or
# an instantiation it asks for, not a warning): into RESULT.
function(refused_at err file line result)
  string(REPLACE ";" "," err "${err}")
  string(REPLACE "\n" ";" lines "${err}")
  set(found FALSE)
  foreach(text ${lines})
    string(FIND "${text}" "${file}:${line}:" at)
    if(NOT at EQUAL -1 AND NOT text MATCHES "warning:")
      set(found TRUE)
      break()
    endif()
  endforeach()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

foreach(name ${names})
  if(NOT EXISTS ${DIR}/${name}.cpp.status)
    message(FATAL_ERROR "${name}: the compiler did not run")
  endif()
  file(READ ${DIR}/${name}.cpp.err err)
  file(READ ${DIR}/${name}.cpp.status status)
  string(STRIP "${status}" status)
  refused_at("${err}" ${name}.cpp ${line_${name}} refused)
  if(status EQUAL 0)
    message(FATAL_ERROR "${name}: the floor ${other_${name}} writes a block of ${owner_${name}}")
  elseif(NOT refused)
    message(FATAL_ERROR "${name}: refused, but not at the write:\n${err}")
  endif()
  if(says_${name} STREQUAL "")
    set(camel ${camel_${owner_${name}}})
    if(NOT err MATCHES "Floor::${camel}[^A-Za-z]")
      message(FATAL_ERROR "${name}: refused without naming the owner (${camel}):\n${err}")
    endif()
  else()
    string(FIND "${err}" "${says_${name}}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${name}: refused without naming ${says_${name}}:\n${err}")
    endif()
  endif()
  message(STATUS "${name}: written by ${owner_${name}}, refused to ${other_${name}}")
endforeach()

# No code gets round the rule: outside platform/owned.h no file names its floor itself, a
# block's object or an owner's writer, none casts a usual name's const away, and none
# makes a floor's key otherwise than as that floor (a key defined again, or reached
# through a pointer).
file(GLOB_RECURSE sources ${SRC}/*.h ${SRC}/*.cpp)
foreach(source ${sources})
  if(source MATCHES "/platform/owned\\.h$")
    continue()
  endif()
  file(STRINGS ${source} lines REGEX "KVR_FLOOR_[A-Z]|OwnedBlock<|BlockWriter<|const_cast<[^>]*>\\(&?[A-Z][A-Z0-9]+[).]|struct FloorKey<|FloorKey<[^>]*> *\\*")
  foreach(line ${lines})
    if(line MATCHES "^ *//")
      continue()
    endif()
    message(FATAL_ERROR "${source}: gets round the owner rule:\n${line}")
  endforeach()
endforeach()
message(STATUS "no code outside platform/owned.h names a floor, a block's object, a writer or a forged key")
