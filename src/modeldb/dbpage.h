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
// States of a writing run's data file (the holding; "Held pages" below says why), one
// value of the run (HoldingState):
//   NOT HOLDING  every page goes to the file at its PAGWR and comes from it at its PAGRD.
//   HOLDING      the classes named are held; the holding serves one unit, its file as it
//                was when the holding took it up, and one page size.
//   FELL BACK    a held page would have passed the limit: the pages held stay held until
//                retired, released or closed, and none is held anew; or no memory was
//                had: every held page was written and dropped. Pages are still gathered
//                for their writes, and pages to compose stay so.
//   FAILED       a write of held, gathered or composed pages failed. As FELL BACK: none
//                is held anew, the pages held stay held and are read from memory. What
//                each page is then is said below ("A failed write"). A failure in a call
//                that stops (PAGWR, a gathered run full, pagesBeforeNames, a release,
//                flushHeldPages not QUIET) stops at once, and the export's end drops
//                the database (endHeldPages, QUIET); a QUIET flush or close answers
//                false instead, and its caller stops.
// Moves of the run: holdDataPages, NOT HOLDING -> HOLDING (FELL BACK or FAILED -> HOLDING
// too); holdPage, HOLDING -> FELL BACK; a failed write of pages, HOLDING or FELL BACK ->
// FAILED (a write that the operator retried and that succeeded leaves the state as it
// was); closeHeldPages, and a change of file seen by a transfer, FAILED -> HOLDING (the
// failure was the old file's); endHeldPages (or holdDataPages of no class), any -> NOT
// HOLDING, what is held and gathered written first. A change of the data file's unit,
// file or page size seen by a transfer writes what was held for the old file and takes
// up the new one (holdingServes); closeHeldPages writes what it can and drops it all, and
// leaves the state as it was, except FAILED, which becomes HOLDING.
//
// States of a page of the data file other than page 1, while the run is not NOT HOLDING:
//   IN FILE      neither held nor gathered: read from the file each time.
//   HELD DIRTY   a copy in memory, written by the run, not yet in the file (listed in
//                HeldPages::unwritten; inFile false).
//   HELD CHANGED a copy in memory, in the file once, changed since (inFile, changed).
//   HELD CLEAN   a copy in memory, the same bytes as the file (inFile, not changed).
//   GATHERED     in the run of consecutive pages being gathered for one write.
//   DRAFT        a buffer handed out by draftPage, composed by the caller; at most one.
//   TO COMPOSE   named by composeLater: not in memory, composed by the composer when read
//                or written; owed while the file has not had it (HeldPages::composable
//                false, counted in composeOwed), in the file once it has (true).
// Moves, each made by the routine named:
//   IN FILE -> HELD DIRTY          PAGWR of a page of a held class (heldTransfer);
//   IN FILE -> GATHERED            PAGWR of a page of a class not held, or in FELL BACK;
//   HELD * -> HELD CHANGED/DIRTY   PAGWR of the page (changed set again);
//   HELD DIRTY -> HELD CLEAN       pagesBeforeNames, before a PAGWR of an index-file page
//                                  or of page 1;
//   HELD * -> HELD CLEAN           flushHeldPages (each force of the database);
//   HELD * -> IN FILE              releaseHeldPages, stopHoldingClass, closeHeldPages,
//                                  endHeldPages, the fall back for want of memory:
//                                  written if changed, dropped;
//   HELD * -> GATHERED / IN FILE   retireHeldPage: a changed copy joins the run, a clean
//                                  one is dropped;
//   GATHERED -> HELD DIRTY         PAGWR of the page for a held class: the run is written
//                                  first;
//   GATHERED -> IN FILE            the run is written: full (kGatheredRunBytes), a page
//                                  that does not follow it, pagesBeforeNames,
//                                  flushHeldPages, closeHeldPages;
//   DRAFT -> HELD DIRTY / GATHERED PAGWR of the draft's buffer, taken with nothing copied;
//   DRAFT -> (none)                dropDraft, or a PAGWR that had to copy it; a PAGWR
//                                  of its page from another buffer leaves it a buffer
//                                  of no page, copied at its own PAGWR.
//   IN FILE -> TO COMPOSE (owed)   composeLater, a page not yet written;
//   TO COMPOSE owed -> in the file pagesBeforeNames and flushHeldPages (writeComposed):
//                                  composed and written a gathered run's worth at a time,
//                                  still TO COMPOSE;
//   TO COMPOSE -> HELD / GATHERED  PAGWR of the page: an ordinary page from then on;
//   TO COMPOSE -> IN FILE          writeComposedPages, closeHeldPages, endHeldPages and
//                                  a composer taking over:
//                                  written if owed, forgotten, the composer released.
// A page is marked as in the file (inFile, changed false; a page to compose no longer
// owed) only once the write of its run returned. A failed write leaves:
//   HELD DIRTY/CHANGED   as it was, its copy changed: the next flush writes it again; a
//                        QUIET close drops it, so the file keeps the bytes it had (none,
//                        for a page it never had); a release stops with it still held.
//   GATHERED             dropped with its run: the file keeps the bytes it had.
//   TO COMPOSE owed      still owed: the next flush composes and writes it again; a close
//                        forgets it.
//   a page written alone (no memory to gather it) as GATHERED.
// After any failure the next call works as in the run's state: a read is answered from
// memory where the page is held, else from the file or the composer; a flush tries again
// what is left; the close drops all. A stop inside a move leaves these invariants whole.
// Invariants: a page is at most one of held, gathered and to compose; the draft, while
// out, is of a page neither held nor gathered (it may be one to compose, which its write
// makes an ordinary page); page 1 and the index file's pages are never held, gathered or
// to compose, and before either is written no page is GATHERED or HELD DIRTY and none is
// owed to compose; in FELL BACK and FAILED no page is newly held; the bytes held never
// pass the limit. In NOT HOLDING nothing is held, gathered or to compose. The
// bookkeeping: the bytes held are the pages held times the page's bytes; the gathered
// run's count is its buffers'; the room for the order of the pages held covers them all;
// composeOwed counts the pages to compose not in the file, each of a class with a
// composer. A build without NDEBUG (the debug and sanitizer builds) asserts these after
// every move (checkHeldPages), and a check that fails names its page on standard error.
// What the holding gives, which the tests show: a read of a held or gathered page is
// answered from memory, of any other from the file; the bytes a page has on the disk
// after a flush that answered true are those of its last PAGWR, or those its composer
// gives. The calling thread makes every move: the page layer has no thread of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "modeldb/recordio.h"
#include "platform/wordat.h"

namespace kvr {

// The code a stop of the model database notes for a page or a file that could not be
// read, written or forced to the disk: what the writing road answers for it.
inline constexpr int32_t kTransferFailedCode = 299;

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

// Transfers SIZE words (a negative size counts as 0; at most BUFFER's capacity) between
// BUFFER and record PAGE of the direct-access unit UNIT in DIRECTION. A failed transfer
// writes the " !RANDIO Error:" line to the log file; inside a call of an exported routine
// it then notes its cause and stops at once. Outside one it asks Abort/Retry: Retry
// repeats the transfer, Abort asks for confirmation, and a confirmed Abort ends the run (a
// cancelled one asks Abort/Retry again). Answers the status of the transfer that ended it:
// 0, or -1 for a read past the end (the words zero-filled).
int32_t RANDIO(std::span<int32_t> buffer, int32_t page, int32_t size, RecordIo direction,
               int32_t unit);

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
int32_t PAGCLS(int32_t cls);
// The page size of the file that holds class CLS.
int32_t CLSPSZ(int32_t cls);

// Read or write page PAGE of the file that holds class CLS, with that file's unit and
// page size. A page of 0 or below writes the "ERROR 300" block to the terminal output,
// notes its cause (kTransferFailedCode) and stops without a transfer.
void PAGRD(int32_t cls, int32_t page, std::span<int32_t> buffer);
void PAGWR(int32_t cls, int32_t page, std::span<int32_t> buffer);

// Called with (class, page) by every PAGRD before its transfer, so that tests can count
// the pages a walk reads; an empty function removes it.
using PageReadObserver = std::function<void(int32_t cls, int32_t page)>;
void setPageReadObserver(PageReadObserver observer);

// Held pages. While a writing run holds them (holdDataPages), the data file's pages are
// written once and in runs, and the pages the run reads again come from memory:
//  - a page of one of the classes named is held in memory from its first write on;
//    writes change the copy held and reads are answered from it (a page the run did not
//    write is read from the file). Held pages reach the
//    file when a class is released (releaseHeldPages) or a page retired (retireHeldPage),
//    at every force of the database and before its files close (flushHeldPages), in page
//    order, consecutive pages gathered into one write;
//  - page 1 goes to the file at once, as before: it tells the file's kind to a run that
//    finds the files of one that was killed;
//  - any other page joins the run of consecutive pages being gathered, which is written
//    when it holds kGatheredRunBytes or more, or when a page outside it comes; a read of a
//    page in it is answered from it;
//  - before any page of the index file or data page 1 is written (either may name the
//    pages written before it, or count them), those pages are in the file: the gathered
//    run is written, and every held page the file has not had yet; a failure among them
//    stops there, before the page that would have named them. A held page the file has
//    had already keeps its later changes until its release, the force or the close.
// A page's bytes on the disk are those its last write gave it, as when each write went to
// the file at once. The pages' memory is the run's (platform/memory.h): a page no longer
// held or gathered leaves it to the next pages, and a unit of it with no page in use goes
// back to the run's memory, for the streams and the display build's arrays; none goes back
// to the system before the run ends. When the pages held would pass the limit (kHeldPageLimitBytes, or what
// setHeldPageLimit set), the run holds no more pages: those held stay held for the reads
// that come (until retired, released or closed), the others go to the file as they come
// and are read from it; the pages composed when wanted stay so. Where no memory can be
// had, every page held is written and dropped. Held and gathered pages are written by the calling thread when they go out, each
// run of consecutive pages in one gathered write (io::writeDirectRecords); a failed write
// of them fails there as PAGWR does, naming the first page of the write.
inline constexpr int64_t kGatheredRunBytes = int64_t{1} << 20;
inline constexpr int64_t kHeldPageLimitBytes = int64_t{1} << 30;

// Starts holding the pages of the classes CLASSES of the data file, until
// the database closes or is dropped; an empty list stops holding (the pages held are
// written first).
void holdDataPages(std::span<const int32_t> classes);
// Writes the held pages of class CLS that changed since they were read or written, and
// drops every held page of the class: the run reads them no more.
void releaseHeldPages(int32_t cls);
// As releaseHeldPages, and the pages of class CLS are held no more from now on: they go
// to the file in gathered runs as they come, for a class that no step reads again.
void stopHoldingClass(int32_t cls);
// Writes every held page that changed and the gathered run. A failure stops as a failed
// PAGWR does, unless QUIET, where it answers false (for a force that then fails, and the
// ends of a run that has stopped).
bool flushHeldPages(bool quiet = false);
// The run reads page PAGE no more: a held copy that changed joins the gathered run (to be
// written with its neighbours), and the copy is dropped.
void retireHeldPage(int32_t page);
// Writes as flushHeldPages and drops every held page, before the data file closes; the
// holding goes on with the next file opened.
bool closeHeldPages(bool quiet);
// As closeHeldPages, and the run holds no more pages (the database closes or is dropped).
bool endHeldPages(bool quiet);

// Pages composed when wanted. While a run holds pages, the road may keep what a page of a
// data-file class holds in a form of its own and leave the page unwritten: after
// composePages (CLS, COMPOSER, RELEASE), composeLater (PAGE) names such a page of class
// CLS. No page of it is in memory: a read of it (PAGRD) is answered by COMPOSER, which
// fills the page size's words as the page would hold them; before any page that may name
// it (as for the held pages), at every flush and at the close of the file the pages not
// yet in it are composed and written, a gathered run's worth at a time, and are still
// composed when read; a write of it (PAGWR) makes it an ordinary page from then on, and
// giveBackDataPages forgets those it gives back. RELEASE is called once none is left to
// compose: when the holding of the file ends, or when another composer of the class takes
// over (the pages of the one before written first). composePages answers false, and takes no
// composer, where no run holds pages; a page that cannot be named so
// (the same, page 1) answers false, and the road writes it itself.
using PageComposer = std::function<void(int32_t page, std::span<int32_t> words)>;
// Each class has a composer of its own; composeLater names a page of class CLS, or of the
// class of the last composePages that took a composer where CLS is 0.
bool composePages(int32_t cls, PageComposer composer, std::function<void()> release);
bool composeLater(int32_t page, int32_t cls = 0);
// The pages named of class CLS (0: of every class), for the road and the tests.
int64_t pagesToCompose(int32_t cls = 0);
// Every page left to compose of class CLS (0: of every class) is composed and written, an
// ordinary page from then on; its composer is released.
void writeComposedPages(int32_t cls = 0);

// A page composed in place. While a run holds pages, draftPage answers a buffer of the
// page size for page PAGE of class CLS of the data file, which the caller composes (its
// words are not cleared: the caller sets every one) and then writes whole with
// PAGWR(CLS, PAGE, the buffer): the page layer keeps that buffer as the page held or
// gathered, with nothing copied, and the file's bytes are those of a page composed
// anywhere else. The answer is empty, and the caller composes in its own buffer, where
// no run holds pages, for page 1 or an index-file class, while the page is held or
// gathered already, while another draft is out, and where no memory can be had. One
// draft is out at a time. The draft is the caller's until a PAGWR of it, after which the
// caller no longer touches it: a draft the holding cannot take as it is (the file
// changed, the page was written meanwhile, another page or class named) is copied as any
// buffer and goes back. One not written goes back with dropDraft; its memory stays valid
// until then, also across a close of the file.
std::span<int32_t> draftPage(int32_t cls, int32_t page);
void dropDraft(std::span<const int32_t> draft);

// A held page read where it is held. While the run holds page PAGE of class CLS of the
// data file in memory, heldPageWords answers its words (the page size) for the caller to
// read in place of a PAGRD into a buffer of its own; the page read observer counts it as
// a read. The answer stays valid until the page is written, retired or released, or the
// holding of the file ends; the caller changes nothing through it. Empty where the page
// is not held (not a held class, page 1, gathered for its write, the run had no memory, the
// file changed): the caller then reads it with PAGRD.
std::span<const int32_t> heldPageWords(int32_t cls, int32_t page);

// What the held pages cost a run, for the tests and the benchmarks.
struct HeldPageStatistics {
  int64_t heldBytes = 0;      // the bytes of the pages held now
  int64_t peakHeldBytes = 0;  // the most held at once since holdDataPages
  bool fellBack = false;      // the run passed the limit since holdDataPages
  // The bytes of page buffers no longer in use, kept for the next pages in units that
  // hold pages in use (a unit with none goes back to the run's memory).
  int64_t idleBytes = 0;
};
HeldPageStatistics heldPageStatistics();
// Test hook: the limit of the bytes held (kHeldPageLimitBytes when 0 or below).
void setHeldPageLimit(int64_t bytes);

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
