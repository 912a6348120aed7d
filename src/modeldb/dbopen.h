// SPDX-License-Identifier: MIT
// Opening, creating, locking and closing a model database.
//
// A model's database is two paged files (dbpage.h): the index file (file type 7, the
// control records, 100-word pages) and the data file (file type 8, the datasets, pages of
// the database's page size). Page 1 of each is its header page, laid out below. FBCFIG
// creates a database, TLBOPN opens one, DBCLOS closes it and DBENDS closes everything at
// the end of a run.
//
// The write lock: a lock of the index file between processes (io::FileLock, an
// open-file-description lock) decides who may write; it is asked for before index page 1
// is read and held until DBCLOS. Word 18 of index page 1 still holds the process id of the
// writer, 0 when nobody writes, for every other reader of the file and for the refusal
// (272) that names it. A non-zero word under a free file lock names a writer that ended
// without closing: the next open takes its lock over with a notice and puts right what it
// left half done (repairLoadCases). DBLOCK tells whether this process holds the lock; a
// close clears the word only when it is this process's, after both files are forced to the
// disk and the load cases it added are listed. The close that begins TLBOPN and FBCFIG
// only passes to another database (a walk of an assembly's components opens each in turn):
// where load cases this process added to the database closed wait for their commit, it
// keeps them, the file's lock and the word, until an open comes back to that database and
// takes them back, so that no other writer takes the list's end meanwhile; DBCLOS, the
// close that ends the run's work on a database, lists them. Every end of the run releases
// this process's own lock while the index file is still open: DBENDS before it closes the
// files, and a pre-stop action of the process stop for the ends that do not pass through
// DBENDS. Those two releases make one attempt each: a transfer that fails is let go,
// without a dialogue and without a second stop. Where the file system refuses such locks,
// a lock file beside the index file stands for the file's lock (lockfile.h). Where that
// cannot be had either, the word never stands in for it: an open leaves the word as it is
// and writes nothing, DBLOCK answers that this process does not hold the lock, a create
// deletes the index file it made and fails, and writeLockRefusal says why.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kvr {

// Index page 1 (100 words; words not listed are 0). Words 2-4 are the page head (page 1,
// class 101, page size 100); words 6 and 7 keep the file's next-page word and free-page
// head (dbpage.h).
inline constexpr int32_t kIndexHeaderClass = 101;
inline constexpr int32_t kKindWord = 8;       // the database kind, always 2
inline constexpr int32_t kTypeCodeWord = 9;   // type code of the database, 5000..5006
inline constexpr int32_t kConstantWord = 10;  // the constant 5000
inline constexpr int32_t kReleaseWord = 11;   // the release number
inline constexpr int32_t kCreatedWord = 12;   // 12-17: day, month, year, hour, minute, second
inline constexpr int32_t kLockWord = 18;      // write-lock holder's process id, 0 = free

// Data page 1 (one data page; words not listed are 0): page head (page 1, class 2), the
// data page size in word 4 (0 in databases that do not record it), next-page word and
// free-page head in words 6 and 7, then words 9 to 17 as on index page 1.
inline constexpr int32_t kDataHeaderClass = 2;

inline constexpr int32_t kDatabaseKind = 2;
inline constexpr int32_t kFirstTypeCode = 5000;
inline constexpr int32_t kLastTypeCode = 5006;
inline constexpr int32_t kNewTypeCode = 5006;  // written into new databases

// Creates the database of the model NAME (20 character codes). BUFFER is a work buffer
// of one data page. Word 1 of MODEL becomes the numbering mode and word 1 of the model
// entry; TITLE (20 words) is stored in the model entry. The data page size is the host's
// (DBLEVL), else numbered setting 9. STATUS 0 created, 1 failed (reported): either file
// exists (M013, M014), a file cannot be opened (E4360, E4370 with E4350), an invalid page
// size (M043), the index file cannot be opened again (M003, E4340); or failed unreported
// when its write lock cannot be had (writeLockRefusal says why; the index file it made is
// deleted). The new database
// holds the user levels "SUPERV" and "NONAME", the project level "NONAME" and the model
// "NONAME" with an empty dataset directory, and this process holds its lock.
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

// Why the last TLBOPN or FBCFIG could not have the write lock, for the refusal a writer
// answers: the file, the reason and what clears it. Empty when it had the lock, when
// another open holds it (DBLOCK names that one), or when it failed before asking.
const std::string& writeLockRefusal();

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

// MODE 1: RESULT = 1 when this process holds the lock, else minus the holder's process id
// (0 when nobody holds it, or when another open holds it and neither a lock file nor
// word 18 named that process within a short wait); a holder below 0, no process id,
// answers as it stands, so it too reads as another process's lock. Any other MODE
// forgets the holder; RESULT is not touched.
void DBLOCK(int32_t mode, int32_t& result);

// Clears word 18 of index page 1: with MODE 1 only when this process holds the lock.
void LOCKCL(int32_t mode);

// Closes the database, ending the run's work on it: the data file's next-page and
// free-head words written to its page 1 when a page was handed out since they were last (a
// reopening hands out no page twice); when the index file is open and this process holds
// the lock, the index file's words written to its page 1 and both files forced to the disk
// (fdatasync, when written since they were opened, passes included), then the load cases
// it added made visible (commitLoadCases: their pages written and forced, then the one
// write that lists them all) and the lock word released (as LOCKCL(1)), then the index
// file forced again where the commit wrote to it (the lock word's release alone needs no
// force: a database the run only read is forced not at all), and after a create the
// directory that holds the files. The first write or force that fails stops with 299,
// writing nothing more of the list: before the write that lists them, the line says that
// the load cases are not listed (the list stands as before the run, and the run sent
// again stores them); after it (the lock word's write or the force), it names the model
// and the load cases that stand in the file. Every data page is written before the first
// index page the close writes, and a failure among them stops before it. Then the index
// file closed, the holder forgotten and the file lock released; then the data file
// closed. A hold kept across a pass on another database whose load cases the run
// abandoned meanwhile is let go too (its word cleared, its lock released).
void DBCLOS();

// What a stop's line adds when the run stops in another database than the one whose load
// cases wait for their close (an assembly's component, the assembly's load cases kept
// across the pass): "; the run's load case LCX is not listed in ASM.M71: sent again, it
// is stored" ("load cases LCX, LCY are ... they are" for more than one), ASM.M71 the index
// file they wait in as it was opened. The run is dropped whole: none of them was made
// visible. Written into OUT, cut at its size, without memory, since a stop may be memory
// that ran out; answers the characters written, 0 when no load cases wait so.
std::size_t notListedAway(std::span<char> out) noexcept;

// Lets the database go without a dialogue and without a second stop, for the clean-up
// after a stop inside a host's call when DBCLOS could not finish: this process's lock
// released with one attempt (a transfer that fails is let go), both files closed, the
// holder forgotten, the load cases waiting in it forgotten, and a hold kept across a pass
// let go. Nothing else is written.
void dropDatabase();

// The end of the database session: the archive ended (JRNEND), the plot output closed
// (GFXCLS(1)), this process's lock released, every open file closed; a hold kept across
// a pass let go, the load cases waiting in its database forgotten.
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
