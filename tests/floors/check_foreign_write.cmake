# SPDX-License-Identifier: MIT
# A block's words are written only by its owner's floor: a write of each block, compiled
# as code of its owner's floor, compiles; the same write compiled as code of another floor
# is refused at the write, naming the owner, with GCC and Clang alike: by the usual name,
# by a pointer or reference taken from it or from a member, by a library routine handed
# one (std::exchange, std::fill), by a member or word of a value an accessor answers, by a
# const_cast, by a writer returned from a routine or by an inline helper. The block's
# object itself is reached by no floor's code (its owner too writes it by its usual name),
# and the owner's writer only by the owner's: a write that reaches for either is refused
# naming the owner. A writer routine that one floor alone may call takes that floor's key:
# called from another floor, it is refused naming the floor whose call it is. Arguments:
# CXX (the compiler), SRC (the project's src/), DIR (a scratch directory).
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
  "counts|MODELDB|COMMAND|modeldb/modcnt.h|kvr::MODCNT.word(kvr::kCntMeshOpen) = 0"
  "count_words|MODELDB|COMMAND|modeldb/modcnt.h|kvr::MODCNT.words[0] = 0"
  "model_state|MODELDB|DBINTERFACE|modeldb/modcnt.h|kvr::MODSTA.words[0] = 1"
  "registry|MODELDB|MODELQUERY|modeldb/reghed.h|kvr::REGHED.ARRLEN(1) += 1"
  "registry_words|MODELDB|DBINTERFACE|modeldb/reghed.h|kvr::REGHED.words[1][0] = 0"
  "answer_store|MODELDB|COMMAND|modeldb/reghed.h|kvr::ARRDSC.words[1][0] = 0"
  "tolerance|MODELDB|MODELQUERY|modeldb/geosta.h|kvr::GEOSTA.setReal(8, 0.5f)"
  "tolerance_word|MODELDB|GEOMETRY|modeldb/geosta.h|kvr::GEOSTA.words[7] = 0"
  "sequences|MODELDB|COMMAND|modeldb/seqtab.h|++kvr::VWDFLT.word(kvr::kSeqForm)"
  "sequence_words|MODELDB|COMMAND|modeldb/seqtab.h|kvr::VWDFLT.words[61] = 1"
  "index_page|MODELDB|DBINTERFACE|modeldb/ctlrec.h|kvr::CTLREC.word(103, 54) = 1"
  "entity_buffers|MODELDB|MODELQUERY|modeldb/entrec.h|kvr::ENTBUF.surface[0] = 1"
  "array_handles|MODELDB|DBINTERFACE|modeldb/arrreg.h|kvr::APPSTA.ARRHND(8) = 0"
  "program_count|MODELDB|COMMAND|modeldb/entqry.h|kvr::NAPBLK.NAPRG() = 52"
  "index_buffer|MODELDB|DBINTERFACE|modeldb/ctlrec.h|kvr::PGCUR.words[0] = 1"
  "model_constants|MODELDB|GEOMETRY|modeldb/modcon.h|kvr::MODCON.words[16] = 0"
  "file_head|MODELDB|DBINTERFACE|modeldb/dbhead.h|kvr::DBFMT = 9071"
  "index_layout|MODELDB|DBINTERFACE|modeldb/idxlay.h|kvr::IDXLAY.recordLength(101) = 0"
  "held_page|MODELDB|DBINTERFACE|modeldb/dblevl.h|kvr::DBLEVL.heldPage(2) = 0"
  "session_words|MODELDB|COMMAND|modeldb/dblevl.h|kvr::DBLEVL.selectedCases = 1"
  "component_transform|MODELDB|DBINTERFACE|modeldb/cmptrf.h|kvr::CMPTRF.flag = 1"
  "model_file|MODELDB|MODELQUERY|modeldb/dbdump.h|kvr::MDLFIL.name[0] = 'x'"
  "model_summary|DBINTERFACE|EXPORTS|dbinterface/dicnt.h|kvr::DICNT.nodeCount = 0"
  "host_choices|DBINTERFACE|EXPORTS|dbinterface/diblocks.h|kvr::DICTL.processing.word(1) = 0"
  "temporary_streams|DBINTERFACE|EXPORTS|dbinterface/tmpstream.h|kvr::TMPBUF.channel(1).word(1) = 0"
  "messages|RUNTIME|MODELQUERY|runtime/msgarg.h|kvr::MSGARG.errorFlag() = 0"
  "message_words|RUNTIME|MESSAGES|runtime/msgarg.h|kvr::MSGARG.words[6] = 0"
  "message_counts|RUNTIME|MESSAGES|runtime/msglin.h|kvr::MSGCNT.counts[2] = 0"
  "machine_constants|RUNTIME|GEOMETRY|runtime/machcn.h|kvr::MACHCN.words[0] = 0"
  "character_codes|RUNTIME|COMMAND|runtime/chrset.h|kvr::CHRTAB.words[0] = 0"
  "command_file|RUNTIME|COMMAND|runtime/iomode.h|kvr::IOMODE.commandFileCode(1) = 0"
  "console_reply|RUNTIME|PLOT|runtime/replyb.h|kvr::REPLYB.reply[0] = 'x'"
  "message_line|RUNTIME|MESSAGES|runtime/msglin.h|kvr::MSGLIN.chars[0] = 'x'"
  "units|RUNTIME|DBINTERFACE|runtime/iounit.h|kvr::IOUNIT.slot(1) = 5"
  "input_words|RUNTIME|PLOT|runtime/iomode.h|kvr::IOMODE.endOfInput = 1"
  "io_words|RUNTIME|PLOT|runtime/iounit.h|kvr::IOUNIT.journal1Enable = 1"
  "page_factors|RUNTIME|MODELQUERY|runtime/iounit.h|kvr::DBPARM.pageFactor1 = 2"
  "file_slots|MODELDB|GEOMETRY|modeldb/dbfiles.h|kvr::DBFILES.slot(1).nextPage = 0"
  "data_page_size|RUNTIME|MODELDB|runtime/iounit.h|kvr::DBPARM.dataPageSize = 0"
  "display|RUNTIME|MODELDB|runtime/displaystate.h|kvr::DSPSL2.typeWord(1) = -1"
  "drawing_flags|RUNTIME|COMMAND|runtime/displaystate.h|*kvr::DSPOPT.DRWFLG(0, 0, 1) = 2"
  "display_words|RUNTIME|DBINTERFACE|runtime/displaystate.h|kvr::DSPSTA.currentWindow = 1"
  "window_slots|RUNTIME|COMMAND|runtime/slttab.h|kvr::SLTTAB.key(1) = 0"
  "set_counts|GEOMETRY|MODELQUERY|geometry/setcnt.h|++kvr::SETCNT.word(2)"
  "shape_buffer|GEOMETRY|MODELQUERY|geometry/ptonsh.h|kvr::SHPBUF.words[0] = 1"
  "set_count_words|GEOMETRY|COMMAND|geometry/setcnt.h|kvr::SETCNT.words[1] = 0"
  "geometry_constants|GEOMETRY|MODELQUERY|geometry/geocon.h|kvr::GEOCON.word(1) = 0"
  "curve_entities|GEOMETRY|COMMAND|geometry/curent.h|kvr::CURTAB.words[0] = 0"
  "pick_memory|COMMAND|PLOT|command/pckprm.h|kvr::PCKMEM.keywords[0] = 0"
  "menu_words|COMMAND|DBINTERFACE|command/mnutab.h|kvr::MNUTAB.words[0] = 0"
  "device_words|PLOT|DBINTERFACE|plot/pltcap.h|kvr::PLTCAP.words[0] = 0"
  "plot_transform|PLOT|MODELQUERY|plot/plxfrm.h|kvr::PLXFRM.word(1) = 0"
  "plot_options|PLOT|DBINTERFACE|plot/pltopt.h|kvr::PLTOPT.words[0] = 0"
  "session_counts|MODELQUERY|EXPORTS|modelquery/session.h|kvr::SESCNT.word(1) = 0"
  "device|PLOT|DBINTERFACE|plot/pltcap.h|kvr::PLTCAP.word(8) = 0"
  "menus|COMMAND|PLOT|command/mnutab.h|kvr::MNUTAB.word(1) = 0"
  "journal|RUNTIME|MODELDB|runtime/journal.h|kvr::JRNFLG.channel1.enable = 1"
  "journal_pointer|RUNTIME|MODELDB|runtime/journal.h|int32_t* w = &kvr::JRNFLG.channel2.enable"
  "bells_off|-|MODELQUERY|runtime/platrtn.h|kvr::bellsOffSwitch() = 1"
  "page_factor_helper|RUNTIME|MODELQUERY|runtime/iounit.h|std::exchange(kvr::DBPARM.pageFactor1, 2)"
  "page_factor_reference|RUNTIME|MODELQUERY|runtime/iounit.h|kvr::DbParm& p = kvr::IOUNIT.dbparm"
  "blank_code|DBINTERFACE|EXPORTS|dbinterface/diblocks.h|kvr::DIBLNK = 0"
  "loader_page|DBINTERFACE|EXPORTS|dbinterface/ldframe.h|kvr::LDPAGE[0] = 0"
  "loader_scratch|DBINTERFACE|MODELQUERY|dbinterface/ldframe.h|std::fill(kvr::LDSCR.begin(), kvr::LDSCR.end(), 0)"
  "interrupt|RUNTIME|COMMAND|runtime/interrupt.h|kvr::INTRPT.endedInput = 1"
  "application_mode|RUNTIME|COMMAND|runtime/gridmd.h|kvr::APPMOD = 1"
  "mesh_word|MESSAGES|MODELDB|messages/meshtext.h|kvr::MODWRK = 1"
  "core_files|MODELDB|COMMAND|modeldb/corsto.h|kvr::CORFRE[0] = 1"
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
  "block_pointer|RUNTIME|MODELDB|runtime/journal.h|kvr::JrnFlg* p = &kvr::JRNFLG"
  "word_pointer|RUNTIME|PLOT|runtime/gridmd.h|int32_t* p = &kvr::APPMOD"
  "page_factor_writer|MODELQUERY|DBINTERFACE|runtime/iounit.h|kvr::setModelPageFactors(kvr::FloorKey<kvr::Floor::ModelQuery>{}, 1, 1)|FloorKey<kvr::Floor::ModelQuery>"
  "page_factor_writer_blank|MODELQUERY|COMMAND|runtime/iounit.h|kvr::setModelPageFactors({}, 1, 1)|FloorKey<kvr::Floor::ModelQuery>"
  "bells_off_writer|RUNTIME|MODELQUERY|runtime/platrtn.h|kvr::setBellsOffSwitch(kvr::FloorKey<kvr::Floor::Runtime>{}, 1)|FloorKey<kvr::Floor::Runtime>"
  "journal_writer|MODELDB|COMMAND|runtime/journal.h|kvr::setJournalEnable(kvr::FloorKey<kvr::Floor::ModelDb>{}, 1, 1)|FloorKey<kvr::Floor::ModelDb>"
  "journal_writer_above|MODELDB|DBINTERFACE|runtime/journal.h|kvr::setJournalEnable({}, 2, 0)|FloorKey<kvr::Floor::ModelDb>"
  "command_line_code|COMMAND|PLOT|command/cmdlin.h|kvr::CMDLIN.lineCodes[0] = 1"
  "command_line_pending|COMMAND|PLOT|command/cmdlin.h|kvr::CMDLIN.pending = 0"
  "command_line_pointer|COMMAND|PLOT|command/cmdlin.h|int32_t* p = &kvr::CMDLIN.lineCodes[0]"
  "command_line_reference|COMMAND|PLOT|command/cmdlin.h|int32_t& r = kvr::CMDLIN.lineCodes[0]"
  "command_line_exchange|COMMAND|PLOT|command/cmdlin.h|std::exchange(kvr::CMDLIN.lineCodes[0], 1)"
  "command_line_fill|COMMAND|PLOT|command/cmdlin.h|std::fill(kvr::CMDLIN.lineCodes.begin(), kvr::CMDLIN.lineCodes.end(), 0)"
  "command_line_cast|COMMAND|PLOT|command/cmdlin.h|const_cast<kvr::CmdLin&>(kvr::CMDLIN).pending = 1"
  "prompt_count|COMMAND|PLOT|command/prmlst.h|++kvr::PRMLST.count"
  "prompt_count_add|COMMAND|PLOT|command/prmlst.h|kvr::PRMLST.count += 1"
  "prompt_count_pointer|COMMAND|PLOT|command/prmlst.h|int32_t* p = &kvr::PRMLST.count"
  "prompt_count_reference|COMMAND|PLOT|command/prmlst.h|int32_t& r = kvr::PRMLST.count"
  "prompt_entry|COMMAND|PLOT|command/prmlst.h|kvr::PRMLST.shown(1) = {}"
  "prompt_code|COMMAND|PLOT|command/prmlst.h|kvr::PRMLST.code(1) = 0"
  "prompt_list|COMMAND|PLOT|command/prmlst.h|kvr::PRMLST = {}"
  "pick_keyword|COMMAND|PLOT|command/pckprm.h|kvr::PCKMEM.keyword(1) = 0"
  "pick_counters|COMMAND|PLOT|command/pckprm.h|kvr::PCKCNT = {}"
  "menu_control|COMMAND|DBINTERFACE|command/mnuctl.h|std::exchange(kvr::MNUCTL.menuLevel, 3)"
  "menu_fill|COMMAND|MODELQUERY|command/mnutab.h|std::fill(kvr::MNUTAB.words.begin(), kvr::MNUTAB.words.end(), 0)"
  "synonym_name|COMMAND|PLOT|command/synsta.h|kvr::SYNSTA.name(1)[0] = 0"
  "synonym_count_pointer|COMMAND|MODELQUERY|command/synsta.h|int32_t* p = &kvr::SYNSTA.count"
  "command_file_words|COMMAND|MODELQUERY|command/inpsrc.h|const_cast<kvr::CommandFileWords&>(kvr::CMDFIL).translation = 1"
  "last_values|COMMAND|PLOT|command/cmdlin.h|float& r = kvr::LSTVAL.ndc[0]"
  "plot_status|PLOT|MODELQUERY|plot/pltpar.h|kvr::PLTPAR.status = 3"
  "plot_status_exchange|PLOT|DBINTERFACE|plot/pltpar.h|std::exchange(kvr::PLTPAR.status, 3)"
  "plot_points_fill|PLOT|MODELQUERY|plot/pltpar.h|std::fill(kvr::PLTPAR.x.begin(), kvr::PLTPAR.x.end(), 0.0f)"
  "plot_device_pointer|PLOT|DBINTERFACE|plot/pltdev.h|int32_t* p = &kvr::PLTDEV.colourCount"
  "plot_window_reference|PLOT|MODELQUERY|plot/pltdev.h|float& r = kvr::PLTDEV.window.xMin"
  "plot_window|PLOT|DBINTERFACE|plot/pltdev.h|kvr::PLTDEV.window.xMin = 0"
  "plot_device_cast|PLOT|MODELQUERY|plot/pltdev.h|const_cast<kvr::PltDev&>(kvr::PLTDEV).colourCount = 1"
  "device_name|PLOT|COMMAND|plot/pltcap.h|kvr::PLTCAP.deviceName().view()"
  "colour_red|PLOT|COMMAND|plot/plrgb.h|kvr::PLRGB.red(1) = 0"
  "colour_shade|PLOT|COMMAND|plot/pltctb.h|kvr::PLTCTB.shade(1, 1, 1) = 0"
  "set_count_assign|GEOMETRY|MODELQUERY|geometry/setcnt.h|kvr::SETCNT.word(kvr::kSetCntPoints) = 0"
  "set_count_add|GEOMETRY|MODELQUERY|geometry/setcnt.h|kvr::SETCNT.word(kvr::kSetCntLines) += 1"
  "set_count_pointer|GEOMETRY|MODELQUERY|geometry/setcnt.h|int32_t* p = &kvr::SETCNT.word(2)"
  "set_count_reference|GEOMETRY|MODELQUERY|geometry/setcnt.h|int32_t& r = kvr::SETCNT.word(2)"
  "set_count_exchange|GEOMETRY|MODELQUERY|geometry/setcnt.h|std::exchange(kvr::SETCNT.word(2), 1)"
  "set_count_fill|GEOMETRY|MODELQUERY|geometry/setcnt.h|std::fill(kvr::SETCNT.words.begin(), kvr::SETCNT.words.end(), 0)"
  "set_count_const_cast|GEOMETRY|MODELQUERY|geometry/setcnt.h|const_cast<kvr::SetCnt&>(kvr::SETCNT).words[1] = 0"
  "set_count_block|GEOMETRY|MODELQUERY|geometry/setcnt.h|kvr::SETCNT = {}"
  "geometry_real|GEOMETRY|MODELQUERY|geometry/geocon.h|kvr::GEOCON.setReal(3, 0.5f)"
  "geometry_reference|GEOMETRY|RUNTIME|geometry/geocon.h|int32_t& r = kvr::GEOCON.word(3)"
  "geometry_exchange|GEOMETRY|MODELQUERY|geometry/geocon.h|std::exchange(kvr::GEOCON.words[2], 1)"
  "geometry_const_cast|GEOMETRY|MODELQUERY|geometry/geocon.h|const_cast<kvr::GeoCon&>(kvr::GEOCON).setReal(3, 0.5f)"
  "geometry_block|GEOMETRY|RUNTIME|geometry/geocon.h|kvr::GEOCON = {}"
  "shape_buffer_fill|GEOMETRY|MODELQUERY|geometry/ptonsh.h|std::fill(kvr::SHPBUF.words.begin(), kvr::SHPBUF.words.end(), 0.0f)"
  "shape_buffer_pointer|GEOMETRY|MODELQUERY|geometry/ptonsh.h|float* p = kvr::SHPBUF.words.data()"
  "curve_entity_reference|GEOMETRY|COMMAND|geometry/curent.h|int32_t& r = kvr::CURTAB.word(1)"
  "mesh_word_pointer|MESSAGES|MODELDB|messages/meshtext.h|int32_t* p = &kvr::MODWRK"
  "mesh_word_increment|MESSAGES|MODELQUERY|messages/meshtext.h|++kvr::MODWRK"
  "session_count_pointer|MODELQUERY|EXPORTS|modelquery/session.h|int32_t* p = kvr::SESCNT.words.data()"
  "session_count_const_cast|MODELQUERY|EXPORTS|modelquery/session.h|const_cast<kvr::SesCnt&>(kvr::SESCNT).word(2) = 0"
  "model_summary_reference|DBINTERFACE|EXPORTS|dbinterface/dicnt.h|int32_t& r = kvr::DICNT.lastNodeId"
  "model_summary_fill|DBINTERFACE|EXPORTS|dbinterface/dicnt.h|std::fill(kvr::DICNT.minimum.begin(), kvr::DICNT.minimum.end(), 0.0f)"
  "host_choice_exchange|DBINTERFACE|EXPORTS|dbinterface/diblocks.h|std::exchange(kvr::DICTL.itfnum, 0)"
  "host_choice_pointer|DBINTERFACE|EXPORTS|dbinterface/diblocks.h|int32_t* p = &kvr::DICTL.tempUnit(1)"
  "component_marks|DBINTERFACE|EXPORTS|dbinterface/diblocks.h|kvr::DIUNIT.components(1).word(1) = 1"
  "road_state|DBINTERFACE|EXPORTS|dbinterface/diblocks.h|kvr::DISTAT.initialised = 0"
  "road_state_pointer|DBINTERFACE|EXPORTS|dbinterface/diblocks.h|int32_t* p = &kvr::DISTAT.initialised"
  "road_state_reference|DBINTERFACE|EXPORTS|dbinterface/diblocks.h|int32_t& r = kvr::DISTAT.initialised"
  "road_state_increment|DBINTERFACE|EXPORTS|dbinterface/diblocks.h|++kvr::DISTAT.initialised"
  "road_state_flag|DBINTERFACE|EXPORTS|dbinterface/diblocks.h|kvr::DISTAT.raiseErrorFlag(1, 2)"
  "road_state_const_cast|DBINTERFACE|EXPORTS|dbinterface/diblocks.h|const_cast<kvr::Distat&>(kvr::DISTAT).stopCode = 1"
  "road_state_block|DBINTERFACE|EXPORTS|dbinterface/diblocks.h|kvr::DISTAT = {}"
  "temporary_stream_fill|DBINTERFACE|EXPORTS|dbinterface/tmpstream.h|std::fill(kvr::TMPBUF.channel(1).buffer.begin(), kvr::TMPBUF.channel(1).buffer.end(), 0)"
  "blank_code_pointer|DBINTERFACE|EXPORTS|dbinterface/diblocks.h|int32_t* p = &kvr::DIBLNK"
  "loader_page_pointer|DBINTERFACE|EXPORTS|dbinterface/ldframe.h|int32_t* p = kvr::LDPAGE.data()"
  "loader_scratch_modeldb|DBINTERFACE|MODELDB|dbinterface/ldframe.h|kvr::LDSCR[5] = 0"
  "component_choice|DBINTERFACE|EXPORTS|dbinterface/ressel.h|kvr::CMPCHO.number = 1"
  "second_selection|DBINTERFACE|EXPORTS|dbinterface/ressel.h|kvr::SECSEL.choice.operatorWord = 1"
  "symbol_order|DBINTERFACE|EXPORTS|dbinterface/symset.h|kvr::SYMTAB.orderAt(1) = 0"
  "walk_state|DBINTERFACE|EXPORTS|dbinterface/reslvl.h|kvr::RESWLK.depth = 0"
  "assembly_summary|DBINTERFACE|EXPORTS|dbinterface/dipasm.h|kvr::ASMACC.summary.nodeCount = 0"
  "count_pointer|MODELDB|MODELQUERY|modeldb/modcnt.h|int32_t* p = &kvr::MODCNT.word(kvr::kCntHighestNode)"
  "count_reference|MODELDB|EXPORTS|modeldb/modcnt.h|int32_t& r = kvr::MODCNT.word(kvr::kCntHighestElement)"
  "count_exchange|MODELDB|COMMAND|modeldb/modcnt.h|std::exchange(kvr::MODCNT.word(kvr::kCntMeshOpen), 0)"
  "count_increment|MODELDB|MODELQUERY|modeldb/modcnt.h|++kvr::MODCNT.word(kvr::kCntLoadTargets)"
  "registry_top_pointer|MODELDB|GEOMETRY|modeldb/reghed.h|int32_t* p = &kvr::REGHED.top"
  "registry_file_reference|MODELDB|MODELQUERY|modeldb/reghed.h|int32_t& r = kvr::REGHED.file"
  "registry_const_cast|MODELDB|COMMAND|modeldb/reghed.h|const_cast<kvr::RegHed&>(kvr::REGHED).top = 1"
  "registry_length_pointer|MODELDB|DBINTERFACE|modeldb/reghed.h|int32_t* p = &kvr::REGHED.ARRLEN(kvr::ArrayNo{13})"
  "registry_whole|MODELDB|DBINTERFACE|modeldb/reghed.h|kvr::REGHED = kvr::RegHed{}"
  "answer_store_top|MODELDB|COMMAND|modeldb/reghed.h|++kvr::ARRDSC.top"
  "answer_store_length|MODELDB|COMMAND|modeldb/reghed.h|kvr::ARRDSC.ARRLEN(1) = 0"
  "tolerance_reference|MODELDB|GEOMETRY|modeldb/geosta.h|int32_t& r = kvr::GEOSTA.word(kvr::kGeoModelTolerance)"
  "tolerance_exchange|MODELDB|MODELQUERY|modeldb/geosta.h|std::exchange(kvr::GEOSTA.word(kvr::kGeoModelSize), 0)"
  "tolerance_real|-|GEOMETRY|modeldb/geosta.h|kvr::GEOSTA.real(kvr::kGeoModelTolerance) = 0.5f|Floor::ModelDb"
  "constants_pointer|MODELDB|COMMAND|modeldb/modcon.h|int32_t* p = &kvr::MODCON.word(kvr::kModDeletedMarker)"
  "constants_real|-|GEOMETRY|modeldb/modcon.h|kvr::MODCON.real(kvr::kModLongestLine) = 1.0f|Floor::ModelDb"
  "entity_buffer_fill|MODELDB|MODELQUERY|modeldb/entrec.h|std::fill(kvr::ENTBUF.body.begin(), kvr::ENTBUF.body.end(), 0)"
  "entity_buffer_pointer|MODELDB|MODELQUERY|modeldb/entrec.h|int32_t* p = &kvr::ENTBUF.surface[5]"
  "entity_buffer_whole|MODELDB|MODELQUERY|modeldb/entrec.h|kvr::ENTBUF = kvr::EntBuf{}"
  "packing_modulus|MODELDB|MODELQUERY|modeldb/idpack.h|kvr::IDPACK.modulus = 1000"
  "packing_limit|MODELDB|MODELQUERY|modeldb/idpack.h|kvr::IDPACK.idLimit = 0"
  "array_handle_reference|MODELDB|DBINTERFACE|modeldb/arrreg.h|int32_t& r = kvr::APPSTA.ARRHND(8)"
  "array_handle_array|-|DBINTERFACE|modeldb/arrreg.h|kvr::APPSTA.arrayOf(8) = kvr::ArrayNo{3}|Floor::ModelDb"
  "program_flags|MODELDB|COMMAND|modeldb/entqry.h|kvr::NAPBLK.APRFLG(1) ^= 1"
  "element_table_word|-|GEOMETRY|modeldb/elttab.h|kvr::ELTTAB.word(1, kvr::EltTab::kNodes) = 0|Floor::ModelDb"
  "element_table_const_cast|MODELDB|PLOT|modeldb/elttab.h|const_cast<kvr::EltTab&>(kvr::ELTTAB).clear()"
  "core_store|MODELDB|COMMAND|modeldb/corsto.h|kvr::CORSTO.count(1) = 0"
  "core_headers|MODELDB|DBINTERFACE|modeldb/corsto.h|kvr::CORSTO.header(1, 1).width = 0"
  "core_files_fill|MODELDB|COMMAND|modeldb/corsto.h|std::fill(kvr::CORFRE.begin(), kvr::CORFRE.end(), 0)"
  "current_entry|MODELDB|MODELQUERY|modeldb/attlst.h|kvr::ATTCUR.words[0] = 0"
  "pseudo_units|MODELDB|DBINTERFACE|modeldb/dbpage.h|kvr::PSUNIT.marker(1) = 0"
  "saved_registries|MODELDB|COMMAND|modeldb/incftb.h|kvr::INCFTB.registry(1).mode = 2"
  "saved_store_files|MODELDB|COMMAND|modeldb/incftb.h|kvr::INCFTB.storeFile(1) = 0"
  "index_layout_pointer|MODELDB|DBINTERFACE|modeldb/idxlay.h|int32_t* p = &kvr::IDXLAY.word(73)"
  "registry_mode_pointer|MODELDB|DBINTERFACE|modeldb/reghed.h|*const_cast<int32_t*>(&kvr::REGHED.mode) = 0"
  "entity_buffer_reference|MODELDB|MODELQUERY|modeldb/entrec.h|int32_t& r = kvr::ENTBUF.body[7]"
  "answer_store_exchange|MODELDB|COMMAND|modeldb/reghed.h|std::exchange(kvr::ARRDSC.ARRCOR(1), 0)"
  "program_count_exchange|MODELDB|COMMAND|modeldb/entqry.h|std::exchange(kvr::NAPBLK.NAPRG(), 0)"
  "model_constants_reference|MODELDB|GEOMETRY|modeldb/modcon.h|int32_t& r = kvr::MODCON.word(kvr::kModFirstCode)"
  "element_table_whole|MODELDB|GEOMETRY|modeldb/elttab.h|kvr::ELTTAB = kvr::EltTab{}"
  "sequence_pointer|MODELDB|COMMAND|modeldb/seqtab.h|int32_t* p = &kvr::VWDFLT.word(kvr::kSeqForm)"
  "sequence_helper|MODELDB|COMMAND|modeldb/seqtab.h|std::exchange(kvr::VWDFLT.word(kvr::kVwSwitchesSaved), 0)"
  "sequence_cast|MODELDB|COMMAND|modeldb/seqtab.h|const_cast<kvr::VwDflt&>(kvr::VWDFLT).words[0] = 1"
  "sequence_block|MODELDB|COMMAND|modeldb/seqtab.h|kvr::VWDFLT = {}"
  "index_record|MODELDB|COMMAND|modeldb/ctlrec.h|kvr::CTLREC.record(104)[1] = 0"
  "index_record_fill|MODELDB|DBINTERFACE|modeldb/ctlrec.h|std::fill(kvr::CTLREC.records[4].begin(), kvr::CTLREC.records[4].end(), 0)"
  "index_record_pointer|MODELDB|DBINTERFACE|modeldb/ctlrec.h|int32_t* p = &kvr::CTLREC.word(106, 12)"
  "index_record_reference|MODELDB|COMMAND|modeldb/ctlrec.h|int32_t& r = kvr::CTLREC.word(104, 1)"
  "index_record_helper|MODELDB|DBINTERFACE|modeldb/ctlrec.h|std::exchange(kvr::CTLREC.word(103, 1), 0)"
  "index_record_cast|MODELDB|DBINTERFACE|modeldb/ctlrec.h|const_cast<kvr::CtlRec&>(kvr::CTLREC).pages[0] = 1"
  "index_records|MODELDB|DBINTERFACE|modeldb/ctlrec.h|kvr::CTLREC = kvr::CtlRec{}"
  "index_buffer_word|MODELDB|COMMAND|modeldb/ctlrec.h|kvr::PGCUR.word(3) = 105"
  "index_buffer_pointer|MODELDB|DBINTERFACE|modeldb/ctlrec.h|int32_t* p = &kvr::PGCUR.word(4)"
  "index_buffer_fill|MODELDB|COMMAND|modeldb/ctlrec.h|std::fill(kvr::PGCUR.page().begin(), kvr::PGCUR.page().end(), 0)"
  "index_buffer_cast|MODELDB|DBINTERFACE|modeldb/ctlrec.h|const_cast<kvr::PgCur&>(kvr::PGCUR).words[0] = 1"
  "index_buffer_block|MODELDB|MODELQUERY|modeldb/ctlrec.h|kvr::PGCUR = kvr::PgCur{}"
  "file_head_reference|MODELDB|COMMAND|modeldb/dbhead.h|int32_t& f = kvr::DBFMT"
  "file_head_pointer|MODELDB|COMMAND|modeldb/dbhead.h|int32_t* f = &kvr::DBFMT"
  "file_head_cast|MODELDB|COMMAND|modeldb/dbhead.h|const_cast<int32_t&>(kvr::DBFMT) = 9071"
  "file_head_page|MODELDB|MODELQUERY|modeldb/dbhead.h|kvr::DBHEAD.word(4) = 9071"
  "file_head_words|MODELDB|DBINTERFACE|modeldb/dbhead.h|kvr::DBHEAD.format = 9071"
  "file_head_block_cast|MODELDB|MODELQUERY|modeldb/dbhead.h|const_cast<kvr::DbHead&>(kvr::DBHEAD).page[0] = 0"
  "file_head_block|MODELDB|COMMAND|modeldb/dbhead.h|kvr::DBHEAD = kvr::DbHead{}"
  "session_add|MODELDB|DBINTERFACE|modeldb/dblevl.h|kvr::DBLEVL.dataPageSize += 1"
  "session_pointer|MODELDB|DBINTERFACE|modeldb/dblevl.h|int32_t* p = &kvr::DBLEVL.recordLayout"
  "session_reference|MODELDB|DBINTERFACE|modeldb/dblevl.h|int32_t& r = kvr::DBLEVL.nodeOffset"
  "session_case_word|MODELDB|COMMAND|modeldb/dblevl.h|kvr::DBLEVL.selectedCase[0] = 1"
  "session_case_fill|MODELDB|COMMAND|modeldb/dblevl.h|std::fill(kvr::DBLEVL.selectedCase.begin(), kvr::DBLEVL.selectedCase.end(), 0)"
  "session_level_name|MODELDB|COMMAND|modeldb/dblevl.h|kvr::DBLEVL.levelName(1)[0] = 0"
  "session_slot|MODELDB|DBINTERFACE|modeldb/dblevl.h|++kvr::DBLEVL.heldClass(2)"
  "session_cast|MODELDB|COMMAND|modeldb/dblevl.h|const_cast<kvr::DbLevl&>(kvr::DBLEVL).levelMode = 2"
  "session_block|MODELDB|PLOT|modeldb/dblevl.h|kvr::DBLEVL = {}"
  "component_matrix|MODELDB|DBINTERFACE|modeldb/cmptrf.h|kvr::CMPTRF.m[0] = 1.0f"
  "component_element|MODELDB|DBINTERFACE|modeldb/cmptrf.h|kvr::CMPTRF.element(1) = 1.0f"
  "component_pointer|MODELDB|DBINTERFACE|modeldb/cmptrf.h|int32_t* p = &kvr::CMPTRF.flag"
  "component_reference|MODELDB|DBINTERFACE|modeldb/cmptrf.h|float& r = kvr::CMPTRF.m[15]"
  "component_fill|MODELDB|DBINTERFACE|modeldb/cmptrf.h|std::fill(kvr::CMPTRF.m.begin(), kvr::CMPTRF.m.end(), 0.0f)"
  "component_cast|MODELDB|DBINTERFACE|modeldb/cmptrf.h|const_cast<kvr::CmpTrf&>(kvr::CMPTRF).flag = 1"
  "component_block|MODELDB|DBINTERFACE|modeldb/cmptrf.h|kvr::CMPTRF = {}"
  "model_file_name|MODELDB|MODELQUERY|modeldb/dbdump.h|kvr::MDLFIL.trimmedName()[0] = 'x'"
  "model_file_fill|MODELDB|MODELQUERY|modeldb/dbdump.h|std::fill(kvr::MDLFIL.name.begin(), kvr::MDLFIL.name.end(), ' ')"
  "model_file_cast|MODELDB|MODELQUERY|modeldb/dbdump.h|const_cast<kvr::MdlFil&>(kvr::MDLFIL).name[0] = 'x'"
  "model_file_block|MODELDB|MODELQUERY|modeldb/dbdump.h|kvr::MDLFIL = kvr::MdlFil{}"
  "file_slot_free|MODELDB|DBINTERFACE|modeldb/dbfiles.h|kvr::DBFILES.slot(1).freeHead = 0"
  "file_slot_pointer|MODELDB|COMMAND|modeldb/dbfiles.h|int32_t* p = &kvr::DBFILES.slot(2).nextPage"
  "file_slot_reference|MODELDB|COMMAND|modeldb/dbfiles.h|kvr::DbFileSlot& s = kvr::DBFILES.slot(1)"
  "file_slot_reference_word|MODELDB|DBINTERFACE|modeldb/dbfiles.h|int32_t& r = kvr::DBFILES.slot(1).unit"
  "file_slot_whole|MODELDB|DBINTERFACE|modeldb/dbfiles.h|kvr::DBFILES.slot(1) = kvr::DbFileSlot{}"
  "file_slot_cast|MODELDB|COMMAND|modeldb/dbfiles.h|const_cast<kvr::DbFileSlots&>(kvr::DBFILES).slot(1).unit = 0"
  "file_slot_block|MODELDB|PLOT|modeldb/dbfiles.h|kvr::DBFILES = {}"
  "machine_word|RUNTIME|GEOMETRY|runtime/machcn.h|kvr::MACHCN.word(1) = 0"
  "machine_word_step|RUNTIME|DBINTERFACE|runtime/machcn.h|++kvr::MACHCN.word(1)"
  "machine_whole|RUNTIME|GEOMETRY|runtime/machcn.h|kvr::MACHCN = {}"
  "character_word|RUNTIME|COMMAND|runtime/chrset.h|kvr::LEXSPC.word(1) += 1"
  "lexer_codes|RUNTIME|COMMAND|runtime/chrset.h|kvr::LEXCOD.word(11) = 0"
  "lexer_code_cast|RUNTIME|COMMAND|runtime/chrset.h|const_cast<kvr::CodeTable<51>&>(kvr::CHRTAB).words[0] = 0"
  "console_pointer|RUNTIME|PLOT|runtime/console.h|int32_t* p = &kvr::CONSOLE.outputUnit"
  "console_reference|RUNTIME|PLOT|runtime/console.h|int32_t& r = kvr::CONSOLE.recordCount"
  "console_step|RUNTIME|PLOT|runtime/console.h|++kvr::CONSOLE.recordCount"
  "console_cast|RUNTIME|PLOT|runtime/console.h|const_cast<kvr::ConsoleWords&>(kvr::CONSOLE).device = 13"
  "console_whole|RUNTIME|PLOT|runtime/console.h|kvr::CONSOLE = {}"
  "reply_fill|RUNTIME|COMMAND|runtime/replyb.h|std::fill(kvr::REPLYB.reply.begin(), kvr::REPLYB.reply.end(), ' ')"
  "reply_text|RUNTIME|PLOT|runtime/replyb.h|kvr::REPLYB.replyText().fill(' ')"
  "message_value|RUNTIME|MESSAGES|runtime/msgarg.h|kvr::MSGARG.value(1) = 0"
  "message_count_step|RUNTIME|MESSAGES|runtime/msgarg.h|kvr::MSGARG.count()--"
  "message_cast|RUNTIME|MODELDB|runtime/msgarg.h|const_cast<kvr::MsgArg&>(kvr::MSGARG).words[0] = 0"
  "message_line_text|RUNTIME|MESSAGES|runtime/msglin.h|kvr::MSGLIN.text().fill(' ')"
  "slot_flag|RUNTIME|COMMAND|runtime/slttab.h|kvr::SLTTAB.flag(1, 1) = 1"
  "slot_name|RUNTIME|COMMAND|runtime/slttab.h|kvr::SLTTAB.name(1).fill(' ')"
  "slot_whole|RUNTIME|MODELDB|runtime/slttab.h|kvr::SLTTAB = {}"
  "unit_open_flag|RUNTIME|MODELDB|runtime/iounit.h|kvr::IOUNIT.openFlag(1) = 0"
  "unit_pointer|RUNTIME|PLOT|runtime/iounit.h|int32_t* p = &kvr::IOUNIT.dbparm.bufferSize"
  "unit_word_pointer|RUNTIME|PLOT|runtime/iounit.h|int32_t* p = &kvr::IOUNIT.journal1Enable"
  "unit_fill|RUNTIME|DBINTERFACE|runtime/iounit.h|std::fill(kvr::IOUNIT.slots.begin(), kvr::IOUNIT.slots.end(), 0)"
  "plot_file_name|RUNTIME|PLOT|runtime/iounit.h|kvr::IOUNIT.plotFileName = \"x\""
  "plot_file_name_cleared|RUNTIME|PLOT|runtime/iounit.h|kvr::IOUNIT.plotFileName.clear()"
  "unit_cast|RUNTIME|PLOT|runtime/iounit.h|const_cast<kvr::IoUnit&>(kvr::IOUNIT).journal1Enable = 1"
  "parameters_member|RUNTIME|MODELDB|runtime/iounit.h|kvr::IOUNIT.dbparm.bufferSize = 0"
  "parameters_reference|RUNTIME|MODELQUERY|runtime/iounit.h|kvr::DbParm& p = kvr::DBPARM"
  "parameters_cast|RUNTIME|MODELDB|runtime/iounit.h|const_cast<int32_t&>(kvr::DBPARM.scratchSize1) = 0"
  "parameters_whole|RUNTIME|MODELQUERY|runtime/iounit.h|kvr::DBPARM = {}"
  "input_mode_reference|RUNTIME|MESSAGES|runtime/iomode.h|int32_t& r = kvr::IOMODE.inputMode"
  "command_file_fill|RUNTIME|COMMAND|runtime/iomode.h|std::fill(kvr::IOMODE.commandFile.begin(), kvr::IOMODE.commandFile.end(), 0)"
  "command_file_word|RUNTIME|COMMAND|runtime/iomode.h|kvr::IOMODE.commandFile[0] = 0"
  "name_slot_count|RUNTIME|MESSAGES|runtime/iomode.h|kvr::IOMODE.nameSlot(1).count = 3"
  "name_slot_codes|RUNTIME|MODELDB|runtime/iomode.h|kvr::IOMODE.nameSlot(1).codes[0] = 1"
  "ten_code_line|RUNTIME|MODELDB|runtime/iomode.h|kvr::IOMODE.tenCodeLine(1).count = 1"
  "input_cast|RUNTIME|PLOT|runtime/iomode.h|const_cast<kvr::IoMode&>(kvr::IOMODE).endOfInput = 1"
  "journal_channel_reference|RUNTIME|MODELDB|runtime/journal.h|kvr::JournalChannel& c = kvr::JRNFLG.channel2"
  "journal_cast|RUNTIME|MODELDB|runtime/journal.h|const_cast<kvr::JrnFlg&>(kvr::JRNFLG).channel1.enable = 1"
  "journal_whole|RUNTIME|MODELDB|runtime/journal.h|kvr::JRNFLG = {}"
  "interrupt_flag|RUNTIME|COMMAND|runtime/interrupt.h|kvr::INTRPT.flag = 1"
  "application_mode_cast|RUNTIME|PLOT|runtime/gridmd.h|const_cast<int32_t&>(kvr::APPMOD) = 7"
  "application_mode_exchange|RUNTIME|COMMAND|runtime/gridmd.h|std::exchange(kvr::APPMOD, 7)"
  "element_names|RUNTIME|COMMAND|runtime/eltnam.h|kvr::ELTNAM.count = 0"
  "view_matrix|RUNTIME|PLOT|runtime/displaystate.h|kvr::VIEWMT.view[0][0] = 1.0f"
  "view_matrix_fill|RUNTIME|PLOT|runtime/displaystate.h|std::fill(kvr::VIEWMT.view.begin(), kvr::VIEWMT.view.end(), kvr::Matrix4{}[0])"
  "view_defaults|RUNTIME|PLOT|runtime/displaystate.h|kvr::VIEWDF.angle = 1.0f"
  "display_pointer|RUNTIME|MODELDB|runtime/displaystate.h|float* p = &kvr::DSPSTA.displacementScale"
  "display_reference|RUNTIME|DBINTERFACE|runtime/displaystate.h|int32_t& r = kvr::DSPSTA.elementFilter"
  "display_title|RUNTIME|MODELQUERY|runtime/displaystate.h|kvr::DSPSTA.state.title[0] = 0"
  "display_state_reference|RUNTIME|MODELDB|runtime/displaystate.h|kvr::DisplayCopy& c = kvr::DSPSTA.state"
  "display_selection_map|RUNTIME|DBINTERFACE|runtime/displaystate.h|kvr::DSPSTA.elementSelection[0] = 1"
  "display_validity|RUNTIME|COMMAND|runtime/displaystate.h|*kvr::DSPSTA.validityWord(1) = 0"
  "display_cast|RUNTIME|DBINTERFACE|runtime/displaystate.h|const_cast<kvr::DspSta&>(kvr::DSPSTA).currentWindow = 1"
  "display_whole|RUNTIME|MODELDB|runtime/displaystate.h|kvr::DSPSTA = {}"
  "display_selection|RUNTIME|COMMAND|runtime/displaystate.h|kvr::DSPSEL.counts[0] = 1"
  "displayed_sets_count|RUNTIME|MODELDB|runtime/displaystate.h|kvr::DSPSL2.memberCount(1) += 1"
  "displayed_sets_words|RUNTIME|MODELDB|runtime/displaystate.h|kvr::DSPSL2.setNumbers[0] = 1"
  "display_table|RUNTIME|COMMAND|runtime/displaystate.h|kvr::DSPTAB.switchWord(1) = 0"
  "viewports|RUNTIME|COMMAND|runtime/displaystate.h|kvr::VWPTAB.viewport(0).status = 1"
  "drawing_flag_pointer|RUNTIME|COMMAND|runtime/displaystate.h|int32_t* p = kvr::DSPOPT.DRWFLG(0, 0, 1)"
  "drawing_flag_cast|RUNTIME|COMMAND|runtime/displaystate.h|const_cast<kvr::DspOpt&>(kvr::DSPOPT).records[0][0][0] = 2"
  "undo_array|RUNTIME|MODELDB|runtime/displaystate.h|kvr::WINSTA.UNDARR(1) = 0"
  "undo_switch|RUNTIME|MODELDB|runtime/displaystate.h|kvr::WINSTA.undoOn = 1"
  "window_states|RUNTIME|MODELDB|runtime/displaystate.h|kvr::GFXDFS.state(0) = -1")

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
# Each case takes the standard headers precompiled first.
include(${CMAKE_CURRENT_LIST_DIR}/standard_headers.cmake)
precompile_standard_headers(${CXX} ${DIR} options)
set(take_first "")
foreach(option ${options})
  string(APPEND take_first " \"${option}\"")
endforeach()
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
       "\"$0\" -std=c++20 -fsyntax-only ${limit} ${take_first} -I\"$1\" -DKVR_FLOOR_${other_${name}} \"$2\" 2>\"$2.err\" && echo 0 >\"$2.status\" || echo 1 >\"$2.status\""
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
  if(says_${name} STREQUAL "" AND owner_${name} STREQUAL "-")
    # (No floor writes so: refused, whatever the message.)
  elseif(says_${name} STREQUAL "")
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
