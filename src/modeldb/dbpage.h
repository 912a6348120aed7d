// SPDX-License-Identifier: MIT
// The database page layer: whole pages between a caller's buffer and the two paged
// direct-access files of a model database.
//
// A page is a fixed number of 32-bit words, numbered from 1, stored as one direct-access
// record whose record number is the page number: little-endian words, record n at byte
// (n - 1) x 4 x (page size). The index file (file slot 1 of DBPARM) holds the control
// records, classes 101 to 107, in pages of 100 words; the data file (file slot 2) holds
// the datasets, classes 1 to 100, in pages of 2040, 4080, 8160, 16320 or 32640 words.
// Page 1 of each file is its header page.
//
// Page head: a page set up by PGINIT carries its number in word 2 and its class in word
// 3. Word 1 of a page on the free-page chain is the next free page (0 at the end). Word 4
// is the file's page size on page 1 and, on the other pages of an index-file class, the
// next page of that class (0 for the last). Words 6 and 7 of page 1 keep the file's
// next-page word and free-page head, which live in DBPARM while the file is open.
//
// Invariants:
//  - a page number of 0 or below is never transferred: PAGRD and PAGWR write the
//    "ERROR 300" block and stop instead;
//  - a transfer that fails never returns to its caller. Inside a call of an exported
//    routine it notes its cause (kTransferFailedCode, the routine, the OS error, the file
//    and the page) and stops, which unwinds to the export that was called: no dialogue,
//    and the process goes on. Outside one, RANDIO asks the operator to retry or to end
//    the run. A read past the end of a file is no failure: it answers -1 with the buffer
//    zero-filled, so nothing stale is ever read;
//  - a stop here never ends a host's process: the process stop unwinds (platform/stop.h);
//  - no routine writes past the buffer it is given: a transfer is cut at its capacity.
//
// Units below 0 are pseudo-units, which keep logical pages on scratch files (PAGDSP).
//
// The page layer is three files, whose calls run one way, down: the pages (this header),
// the held pages (heldpages.h), through which the data file's transfers of a writing run
// go, and the raw transfer of records with its dialogue (pageio.h), which this header
// includes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "modeldb/pageio.h"
#include "modeldb/recordio.h"
#include "platform/wordat.h"

namespace kvr {

namespace io {
class FileLock;
}  // namespace io

// The words of the largest page.
inline constexpr int32_t kLargestPageWords = 32640;

// Words of a loader page head.
inline constexpr int32_t kLoaderNextWord = 4;
inline constexpr int32_t kLoaderLastUsedWord = 5;
inline constexpr int32_t kLastLoaderPage = -1;  // next-page word of a dataset's last page

// DSCLOS kind of a dataset recorded in the dataset directory.
inline constexpr int32_t kRecordInDirectory = 1;

// File slots of DBPARM.
inline constexpr int32_t kIndexFileSlot = 1;
inline constexpr int32_t kDataFileSlot = 2;
// The highest class held in the data file; classes above it live in the index file.
inline constexpr int32_t kLastDataClass = 100;
inline constexpr int32_t kIndexPageSize = 100;
// One page of the index file.
using IndexPage = std::array<int32_t, kIndexPageSize>;

// Word numbers of a page.
inline constexpr int32_t kFreeLinkWord = 1;    // next page of the free-page chain
inline constexpr int32_t kPageNumberWord = 2;
inline constexpr int32_t kPageClassWord = 3;
inline constexpr int32_t kPageSizeWord = 4;    // on page 1
inline constexpr int32_t kClassChainWord = 4;  // on the other index-file pages
inline constexpr int32_t kUsedLengthWord = 5;  // used length of a stream page
inline constexpr int32_t kNextPageWord = 6;    // on page 1: the next-page word
inline constexpr int32_t kFreeHeadWord = 7;    // on page 1: the free-page head
inline constexpr int32_t kHeaderPage = 1;

// One page of words, numbered from 1. It converts to the buffer span the routines take.
class DbPage {
 public:
  explicit DbPage(int32_t size) : words_(static_cast<size_t>(size < 0 ? 0 : size), 0) {}

  int32_t size() const { return static_cast<int32_t>(words_.size()); }
  int32_t& word(int32_t k) { return wordOfBlock(words_, k); }
  int32_t word(int32_t k) const { return wordOfBlock(words_, k); }
  std::span<int32_t> words() { return words_; }
  std::span<const int32_t> words() const { return words_; }
  operator std::span<int32_t>() { return words_; }
  operator std::span<const int32_t>() const { return words_; }

 private:
  std::vector<int32_t> words_;
};

// Pseudo-units with a rule of their own; every other negative unit addresses slots.
inline constexpr int32_t kHalfBuffer = -2;
inline constexpr int32_t kStream4 = -4;
inline constexpr int32_t kStream8 = -8;
// The four pseudo-units that share their slots and have a marker word each.
inline constexpr std::array<int32_t, 4> kSharedSlotUnits = {-5, -6, -9, -10};

constexpr bool isSharedSlotUnit(int32_t unit) {
  for (int32_t u : kSharedSlotUnits) {
    if (u == unit) return true;
  }
  return false;
}

// The words of the pseudo-units beside DBPARM's record length B and scratch-area sizes
// S1 and S2 and the two high-water words of IDXLAY. All 0 at load.
struct PseudoUnits {
  int32_t stream4Start = 0;  // high-water record when stream -4 began
  int32_t stream8Start = 0;  // and stream -8
  int32_t readCursor = 0;    // last record read of the stream being read
  std::array<int32_t, 4> markers{};  // one per shared-slot unit, in kSharedSlotUnits order

  // Marker word K (1..4): that of unit -5, -6, -9, -10.
  int32_t& marker(int32_t k) { return markers[static_cast<size_t>(k - 1)]; }
};

// Puts the pseudo-units into their start state, as every start-up does: no slot and no
// stream record written (the two high-water words of IDXLAY 0), no stream begun or being
// read, every marker 0.
void resetPseudoUnits();

// The page transfer dispatcher: a unit of 0 or more goes to RANDIO and its status is
// answered. A negative unit is a pseudo-unit that keeps logical pages on scratch files of
// record length B (the record-length word of DBPARM), opened at first use; SIZE is not
// used there:
//  - -4 and -8: two streams on the stream scratch file. A write of page 1 or below
//    starts the stream at the file's high-water record; each write appends the pieces of
//    B words that the page's used length (word 5) covers, at most S2 / B of them, and
//    answers the new high-water record. A read of page 1 or below goes back to the
//    start of the stream; each read takes the next page's pieces (the first always, the
//    others while word 5 of what was read covers them) and answers the record reached.
//  - -2: page p is records (p - 1) x N2 + 1 to p x N2 of the half-buffer scratch file,
//    N2 = (S1 / 2) / B; answers N2.
//  - any other: page p of unit u is slot s = base + 3 x (p - 1) + 1 of the slot scratch
//    file, base 1 for -7, 2 for -5, -6, -9 and -10 (which share their slots), 0 for the
//    others; slot s is records (s - 1) x N2 + 1 to s x N2. A write beyond the slots
//    written so far fills every slot up to s with the buffer and answers s; otherwise the
//    slot's N2 pieces are transferred and N2 is answered. A write through -5, -6, -9 or
//    -10 clears the marker words of the three others and answers 0.
// A record length B below 1 moves nothing and answers 0.
int32_t PAGDSP(std::span<int32_t> buffer, int32_t page, int32_t size, RecordIo direction,
               int32_t unit);

// -1 (true) when N is a valid data-file page size (2040, 4080, 8160, 16320, 32640).
int32_t PAGSIZ(int32_t n);

// The file slot of dataset class CLS: 2 (data file) for 100 or below, else 1.
constexpr int32_t PAGCLS(int32_t cls) {
  return cls <= kLastDataClass ? kDataFileSlot : kIndexFileSlot;
}
// The page size of the file that holds class CLS.
int32_t CLSPSZ(int32_t cls);

// Read or write page PAGE of the file that holds class CLS, with that file's unit and
// page size. A page of 0 or below writes the "ERROR 300" block to the terminal output,
// notes its cause (kTransferFailedCode) and stops without a transfer. After a write of an
// index page, the copies of it kept in memory hold what the file holds: the index page
// buffer when it holds the page, the control record of CLS when loaded from it.
void PAGRD(int32_t cls, int32_t page, std::span<int32_t> buffer);
void PAGWR(int32_t cls, int32_t page, std::span<int32_t> buffer);

// Writes word WORD (from 1) of page PAGE of the file that holds class CLS, VALUE, and
// nothing else of the page, with the transfer and the dialogue of PAGWR (a failure ends the
// call as a failed PAGWR does). For the open's write of its id into word 18: the words
// beside it are the last writer's, whatever that writer wrote since they were read.
void PAGWRWORD(int32_t cls, int32_t page, int32_t word, int32_t value);

// Index page 1 as the disk holds it now, read from the file past every copy of it kept in
// memory, with one attempt: the one read of word 18 (the write lock's word: the id of the
// process that writes the model, 0 when nobody does) for the open, the hold, the guard
// below and the lock command. Its words are those the file holds, 0 past them; HELD counts
// them (kIndexPageSize for the whole page, 0 where nothing could be read). A page that ends
// before word 18, or a read that failed, gives no word: a word not read names nobody, not
// process 0, and each caller says what it does without it.
struct IndexHeaderOnDisk {
  IndexPage page{};
  int32_t held = 0;

  bool read() const { return held > 0; }
  std::optional<int32_t> lockWord() const;
};
// Of the open index file (file slot 1), and of the index file open on descriptor FD.
IndexHeaderOnDisk indexHeaderOnDisk();
IndexHeaderOnDisk indexHeaderOnDisk(int fd);

// Word 18 of the open index file as the disk holds it (indexHeaderOnDisk): none where it
// could not be read.
std::optional<int32_t> lockWordOnDisk();

// True while the write lock of the open database is still this run's, that of OWNER (this
// process's id), by HEADER, index page 1 as just read from the disk: its word 18 names
// OWNER, the mark on the file, where one stands for LOCK (null: none asked), holds this
// run's line (io::FileLock::stillOwn), and, where the guard watches the files, neither page
// 1 was changed by another writer since this run last wrote or read it
// (databaseWrittenElsewhere). The one ask of the guard before every index write, the
// close's first step and the dataset's check (dbhold.h). What was not read is no evidence:
// a page that could not be read says nothing (the writes meet the failure), a page that
// ends before word 18 says nothing of the word.
bool lockStillThisRuns(const IndexHeaderOnDisk& header, int32_t owner, const io::FileLock* lock);

// The guard of a run's word 18: while OWNER (a process id, not 0) is set, every write of a
// page of the index file first reads index page 1 from the file (indexHeaderOnDisk). Where
// the lock is still this run's (lockStillThisRuns: its word 18 still names OWNER and, where
// the files are watched, neither page 1 was changed by another writer, below), the write
// goes on, a write of page 1 carrying the word read; else the guard is lifted and TAKEN is
// called with the word found (OWNER where none was read), before anything is written (the
// hold's stop: it does not come back). The mark is asked by the close and the dataset's
// check, not before each write: another writer's mark stands there while that writer
// judges the word, which names this run, and one that takes the lock over writes its own
// word, which the guard then finds.
// OWNER 0 lifts the guard. Set by the hold while this process's id stands in the word.
// With WATCH (the lock is a lock file's, which a writer that could not see this one may
// have taken over) the guard keeps, in memory, page 1 of each file as this run last wrote
// or read it through the page layer (index page 1 whole, the head of data page 1),
// from what the files hold when the guard is set on. Another writer leaves its trace
// there: it writes its own id into word 18 and clears it at its end, and any writer that
// stores a dataset changes data page 1's next-page word or free-page head. A page found
// otherwise, by the guard's read or by any read of this run, is another writer's doing;
// a time, an access, a mode or an attribute of the files is not looked at. Called again
// while the files are watched (the data file opened again), it keeps what it knows.
void guardLockWord(int32_t owner, void (*taken)(int32_t found), bool watch);

// True when, where the guard watches the files (guardLockWord), page 1 of either of them
// is no longer what this run last wrote or read of it, or a read of this run found it so:
// a writer that took the model over meanwhile, though it may have ended since. HEADER is
// index page 1 as the caller has just read it from the file; data page 1 is read here.
bool databaseWrittenElsewhere(const IndexPage& header);

// One attempt at a transfer of page PAGE of index-file class CLS, which answers its status
// where PAGRD and PAGWR would stop or ask the operator: 0; -1 for a read past the end (the
// words zero-filled); above 0 the system's error (a class of the data file or a page of 0
// or below: kIosBadRecord). For the writes of a run's close and of the process's end,
// which report a failure with what the files hold. The transfer is that of PAGRD and
// PAGWR otherwise: the read is told to the page read observer; before the write the data
// pages that may be named reach the file (a failure of theirs answers kIosWriteError, with
// nothing written), and after it the copies of the page kept in memory (the index page
// buffer, the control records loaded from it) hold what the file holds.
int32_t readIndexPageOnce(int32_t cls, int32_t page, std::span<int32_t> words);
int32_t writeIndexPageOnce(int32_t cls, int32_t page, std::span<int32_t> words);

// Sets CLSPSZ(CLS) words of BUFFER to 0 (at most its capacity), then word 2 to PAGE and
// word 3 to CLS.
void PGINIT(int32_t cls, int32_t page, std::span<int32_t> buffer);

// Hands out a page for class CLS in PAGE: the head of the file's free-page chain (read
// into BUFFER; its word 1 becomes the new head), else the file's next-page word, which
// then goes up by 1. FREEHEAD receives the file's free-page head afterwards. Nothing is
// written: page 1 receives the two words later (PGSAVE; DSCLOS for a dataset; DBCLOS),
// so that every chain grows in a safe order: the new page first, then the link to it,
// then page 1. A kill then leaves the old chain or the new one, at worst a page nothing
// names; the open of a writer takes its next page past every page the file holds.
void PGNEW(std::span<int32_t> buffer, int32_t cls, int32_t& page, int32_t& freeHead);

// The data file's page allocation as it stands: its unit, next-page word and free-page
// head, for giveBackDataPages.
struct DataPageMark {
  int32_t unit = -1;
  int32_t nextPage = 0;
  int32_t freeHead = 0;
};
DataPageMark markDataPages();

// Gives back the data-file pages handed out since MARK, when the file is the one marked
// and every one of them came from its next-page word (the free-page chain as it was):
// the pages of a dataset whose loader stopped before any chain or directory named them.
// Their copies held, gathered or claimed by a page-buffer slot are dropped unwritten,
// what the file holds of them is cut off, and the next-page word is MARK's again, so that
// the pages handed out next, and the files, are those of a run that never made them.
// Page 1 receives the word at its next write, as after PGNEW. False, with nothing
// changed, where the pages cannot be given back; they then stay unnamed in the file.
bool giveBackDataPages(const DataPageMark& mark);

// Writes the next-page word and free-page head of the file of class CLS into its page 1
// when a page was handed out since they were last written there.
void PGSAVE(int32_t cls);

// Makes data-file page PAGE of class CLS the page in page-buffer slot SLOT (1 or 2) of
// the work BUFFER and answers the slot's first word in OFFSET. Nothing moves when the
// slot has that page and class already; a page in it marked modified (stored negated) is
// written back before another is read. Callers that change a slot's page mark it so
// (markSlotPageModified, dblevl.h). A slot other than 1 or 2 answers OFFSET 0.
void PGSLOT(std::span<int32_t> buffer, int32_t page, int32_t cls, int32_t slot, int32_t& offset);

// Sets the data page size P: the current data page size, the data file's page size in
// DBPARM, slot offsets 1 and P + 1, and both slots empty.
void PAGSET(int32_t pageSize);

// Copies N words of SOURCE to TARGET, word by word from the first (at most the capacity
// of either).
void CPYWRD(int32_t n, std::span<const int32_t> source, std::span<int32_t> target);

}  // namespace kvr
