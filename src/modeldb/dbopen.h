// SPDX-License-Identifier: MIT
// Opening, creating, locking and closing a model database.
//
// A model's database is two paged files (dbpage.h): the index file (file type 7, the
// control records, 100-word pages) and the data file (file type 8, the datasets, pages of
// the database's page size). Page 1 of each is its header page (headpage.h). FBCFIG
// creates a database, TLBOPN opens one, and DBENDS closes everything at the end of a run.
//
// The write lock, the pass, the commit and the ends of a database (DBCLOS, dropDatabase,
// the session's and the process's ends) are the hold's (dbhold.h); the open and the
// create ask it for the lock. The open depends on the hold, never the other way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "modeldb/headpage.h"

namespace kvr {

// Creates the database of the model NAME (20 character codes). BUFFER is a work buffer
// of one data page. Word 1 of MODEL becomes the numbering mode and word 1 of the model
// entry; TITLE (20 words) is stored in the model entry. The data page size is the host's
// (DBLEVL), else numbered setting 9. STATUS 0 created, 1 failed (reported): either file
// exists (M013, M014), a file cannot be opened (E4360, E4370 with E4350), an invalid page
// size (M043), the index file cannot be opened again (M003, E4340); or failed unreported
// when its write lock cannot be had (writeLockRefusal says why; the index file it made is
// deleted). The new database holds the user levels "SUPERV" and "NONAME", the project
// level "NONAME" and the model "NONAME" with an empty dataset directory, and this process
// holds its lock.
void FBCFIG(std::span<int32_t> buffer, std::span<const int32_t> name,
            std::span<const int32_t> model, std::span<const int32_t> title, int32_t& status);

// Opens the database of the model named by the first LENGTH codes of NAME and takes its
// write lock when no other open holds it (taking over, and putting right, the lock of a
// writer that ended without closing; taking back the one this process kept across a pass
// from it). The database open before is closed first as a pass: load cases added to it and
// waiting for their commit wait on, with its lock. On return BUFFER (one data page of the
// largest size the database may have) holds data page 1. STATUS 0 open, 1 failed
// (reported): a file is missing (M001, M002) or cannot be opened (M003, M004), the type
// code is not 5000..5006 (M031), the database kind is not 2 or its levels are not found
// (E4300), the data file does not belong to the index file (M032), its page size is
// invalid (M043), the index file cannot be opened again after taking the lock (M003,
// E4340). Files opened stay open until the next DBCLOS.
void TLBOPN(std::span<int32_t> buffer, std::span<const int32_t> name, int32_t length,
            int32_t& status);

// Before a create or a build of the model NAME (20 codes) over files that exist: when
// they are those of a create or build that never finished (no open holds their lock, and
// the index file holds no model with its summary record, or there is no index file), or
// of a create that ended at its close (a plain model that lists no load case in use
// though its summary record counts some, at least as many as it holds deleted: its run
// added them and the write that lists them never reached the disk), both files are
// deleted, so that the model can be made again. Answers true when files were deleted.
// Nothing is reported; files of a finished model, or of a model another open holds, are
// left as they are.
// STANDING, when given, receives what the files of a finished model hold: FINISHED true,
// and the load cases in use (their names, trailing blanks dropped) in list order; or,
// when another open holds their lock (a live process creates, builds or appends to the
// model), WRITTEN true and WRITER that process's id, 0 when it cannot be named.
struct StandingModel {
  bool finished = false;
  std::vector<std::string> loadCases;
  bool written = false;
  int32_t writer = 0;
};
bool replaceUnfinishedModel(std::span<const int32_t> name, StandingModel* standing = nullptr);

// True when another open holds the lock of the files of the model NAME (20 codes): a live
// process creates, builds or appends to it. WRITER receives that process's id, 0 when it
// cannot be named. Nothing is reported or changed; false when there is no index file.
bool modelWrittenElsewhere(std::span<const int32_t> name, int32_t& writer);

// True when the files of the model NAME (20 codes) are those that replaceUnfinishedModel
// would replace: no open holds their lock, and a create or build of them never finished
// (or ended at its close before its load cases were listed). An append to them is
// refused, so that an append and a create done again never both take the model. Nothing
// is reported or changed; false when neither file exists.
bool modelNeverFinished(std::span<const int32_t> name);

// The dataset key of the model summary, the last dataset a create or a build writes:
// its entry in the directory makes the model one that finished.
inline constexpr int32_t kSummaryDatasetKey = 10;

// Every data page written so far on the disk: the pages held in memory written, then the
// data file forced (fdatasync) when written since it was last forced. A write or a force
// that fails stops with 299, the force's line naming ROUTINE and the file.
void forceDataFile(const char* routine);

// Writes index pages 1 and 2 of a new database (the index file is closed and opened again
// in between) and data page 1 from BUFFER. This process becomes the lock holder. STATUS 1
// when the index file cannot be opened again, else 0.
void DBPG1I(std::span<int32_t> buffer, std::span<const int32_t> name, int32_t length,
            int32_t& status);

// The end of the database session: the archive ended (JRNEND), the plot output closed
// (GFXCLS(1)), then the hold's end (endDatabaseSession): this process's lock released,
// every open file closed, a hold kept across a pass let go, the load cases waiting
// forgotten.
void DBENDS();

// The start state of DBPARM's file slots: the index file's page size 100 and the data
// file's six slot words 0. The writing road's start runs it.
void SETDEF();

// When the archive file (file type 9) is open: its end record " 9999" (E4430 first when
// it cannot be written), and the file closed.
void JRNEND();

// GFXCLS and GFXRQ2: with the plot protocol (runtime/pltops.h).

// Writes the index file's next-page word and free-page head into words 6 and 7 of its
// page 1, when the next-page word is not 0.
void DBCNTW();

// Word 1 of the loaded model record (class 103): its state.
void DBSTAT(int32_t& value);

// Words 13, 14 and 15 of the loaded model record: node count, element count and
// load-case counter.
void DBCTRW(int32_t& nodes, int32_t& elements, int32_t& loadCases);

}  // namespace kvr
