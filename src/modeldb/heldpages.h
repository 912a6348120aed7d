// SPDX-License-Identifier: MIT
// The held pages of the database page layer, between the pages (modeldb/dbpage.h), which
// call them, and the raw transfer (modeldb/pageio.h), which they call: while a writing run
// holds them, the data file's pages are written once and in runs, and read again from
// memory.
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
// HOLDING, what is held and gathered written first; dropHeldPagesUnwritten, any -> NOT
// HOLDING, nothing written. A change of the data file's unit,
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
//   DRAFT                the caller's until its PAGWR, which alone writes it: a failed
//                        write of other pages leaves it as it was (a close makes it a
//                        buffer of no page, copied at its PAGWR). Its PAGWR fails as any
//                        PAGWR does, never quietly: before the draft is held or gathered
//                        (a write of the old file's pages, of the run before it, or of
//                        the held pages for want of memory failed) it goes back unwritten
//                        and the file keeps the bytes its page had (none, for a page
//                        handed out new); held or gathered, it is as HELD DIRTY or
//                        GATHERED; copied, it goes back and its copy is as any page.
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

#include <cstdint>
#include <functional>
#include <span>

namespace kvr {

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
// to the system before the run ends. When the pages held would pass the limit
// (kHeldPageLimitBytes, or what setHeldPageLimit set), the run holds no more pages: those
// held stay held for the reads that come (until retired, released or closed), the others
// go to the file as they come and are read from it; the pages composed when wanted stay
// so. Where no memory can be had, every page held is written and dropped. Held and
// gathered pages are written by the calling thread when they go out, each run of
// consecutive pages in one gathered write (io::writeDirectRecords); a failed write of them
// fails there as PAGWR does, naming the first page of the write.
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
// Drops every held, gathered and composed page unwritten, and the run holds no more pages:
// for a database whose write lock another writer took over, whose pages these would
// overwrite.
void dropHeldPagesUnwritten();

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
// Page PAGE of class CLS of the data file open now is one to compose: a PAGRD of it would
// be answered by the composer of its class, with nothing read. A reader that can take what
// it reads from where the composer composes it need not have the page composed.
bool pageToCompose(int32_t cls, int32_t page);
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

}  // namespace kvr
