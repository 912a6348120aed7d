// SPDX-License-Identifier: MIT
// A writing run's hold on its databases: the write lock of the database open, the one a
// run keeps on its database while it passes through others, the load cases it added and
// has not listed, and every end of a database, each a call of its own.
//
// The write lock (told whole in platform/filelock.h) is a lock of the index file between
// processes (io::FileLock), asked for before index page 1 is read; where the file system
// refuses such locks a lock file beside the index file and a mark on it stand for it.
// Word 18 of index page 1 holds the writer's process id, 0 when nobody writes, for every
// other reader of the file and for the refusal (272) that names it. A non-zero word under a free lock names a writer
// that ended without closing: the next open takes it over with a notice (dbopen.cpp) and
// puts right what it left half done (repairLoadCases). Under a lock file the word is
// judged first (askWriteLock): a writer by another name, from another namespace, may have
// left it, and one that cannot be told to be gone refuses the open. Where the lock cannot
// be had at all the word never stands in for it: nothing is written, and
// writeLockRefusal says why. Every write of an index page (the guard of word 18, dbpage.h),
// every dataset and every close ask first whether another writer took the lock over
// meanwhile (one that could not see this one: another machine, an older release), by one
// check of index page 1 as the disk holds it (dbpage.h: lockStillThisRuns over
// indexHeaderOnDisk, the one read of word 18): then the run writes nothing more, stops
// with 272 and lists none of its load cases.
//
// The hold has two places: the database open now, in one of the states below, and the one
// kept across a pass (an assembly's walk opens each component in turn while the
// assembly's load cases wait), PASSED or NO DATABASE.
//   NO DATABASE  nothing open (before the first open), or nothing kept.
//   HELD         open, its lock won: writes go to it; word 18 names this process once the
//                open wrote it (takeFreeLock) or the create made the file.
//   BUSY         open, another open holds its lock (DBLOCK names it): nothing is written.
//   REFUSED      open, its lock cannot be had at all: nothing is written, the word is
//                left as it stands.
//   PASSED       closed by a pass while load cases this process added wait in it: its
//                lock, its word, its pages owed a force and whether the run created it are
//                kept (the kept place), so that no other writer takes the list's end.
//   TAKEN BACK   open again after a pass: the kept lock is the open one's again, with what
//                was owed at the pass. As HELD otherwise.
//   COMMITTED    closed by the commit (below), every step of it gone through: its pages
//                written and forced, its load cases listed, its word cleared, its lock
//                released.
//   ABANDONED    let go without a whole commit: the load cases not listed by then are
//                forgotten (the list stands without them). Where this process still holds
//                the lock and its files are open, the ends that leave the load cases run
//                the commit's steps but the listing, each with one attempt: the held pages
//                written, both files forced, the word cleared, the index file and after a
//                create its directory forced. The word is left for the next writer to take
//                over where a step before its clear fails or the files cannot be reached,
//                and to the writer that took the lock over, where one did (then nothing is
//                written). Its lock released.
//   RELEASED     closed without its lock (BUSY or REFUSED) or without its index file
//                open: nothing written.
// A kept database is let go (PASSED -> NO DATABASE) as ABANDONED, but that nothing of it
// is written beyond its word, cleared in its file directly with one attempt where the
// index file's unit is free to open it on (releaseKeptHold).
// Moves, each made by the routine named (the routines that call it in brackets):
//   askWriteLock (TLBOPN, FBCFIG, the probes that look at a model's files): the open place
//       from NO DATABASE or an end -> HELD, BUSY or REFUSED; the kept database's own file
//       -> TAKEN BACK, the kept place -> NO DATABASE.
//   lockTakenOver (TLBOPN) and databaseCreated (FBCFIG) mark HELD: a writer's word taken
//       over, the files made by this run. lockWordWritten (TLBOPN, FBCFIG) sets the guard of
//       the word on a HELD database once it names this process (lifted at every end).
//   lockWrittenMeanwhile (TLBOPN): HELD -> BUSY, where a writer that could not be seen
//       wrote index page 1 between the open's look at it and its write of the word.
//   passDatabase (beginOpen, that is TLBOPN and FBCFIG, and the probes): HELD or TAKEN
//       BACK with load cases waiting -> PASSED in the kept place (a database kept before is
//       let go first), the open place -> NO DATABASE; HELD or TAKEN BACK otherwise, its
//       index file open -> COMMITTED; anything else -> RELEASED.
//   DBCLOS, the end of the run's work on a database: HELD or TAKEN BACK, its index file
//       open -> COMMITTED; anything else -> RELEASED.
//   After passDatabase and DBCLOS a kept database whose load cases the run abandoned
//   meanwhile (abandonLoadCases) is let go.
//   dropDatabase (the writing road's stop clean-up, when DBCLOS stops again),
//       endDatabaseSession (DBENDS) and releaseLockAtStop (the process stop's pre-stop
//       action, outside any export): HELD or TAKEN BACK -> ABANDONED, BUSY or REFUSED ->
//       RELEASED; the kept place let go.
//   releaseLockAtExit (the exit action at the process's normal end or the library's
//       unload, with a run the host did not close): HELD or TAKEN BACK -> COMMITTED, its
//       load cases listed marked kept at the host's end (ABANDONED where a step fails,
//       the files cannot be reached or the lock was taken over), BUSY or REFUSED ->
//       RELEASED; the kept place let go. The exports' end of a run at exit
//       (endRunAtExit, dll_diini2.cpp) runs before it: a writing run still open ends as
//       dll_distp ends it, its load cases marked kept at the host's end
//       (keepLoadCasesAtHostEnd) and its database closed (DBCLOS); one whose host ended
//       inside a call of the library abandons its load cases (abandonLoadCases), and
//       releaseLockAtExit ends the database without them.
// The commit's steps, in order, and what a failure at each leaves in the files. The first
// failure ends the commit. At DBCLOS and a pass it stops with 299 (272 at step 0), its
// line naming what stands, the open place left HELD: the writing road's stop clean-up
// (roadstop.cpp) then abandons the run's load cases (abandonLoadCases) and runs DBCLOS
// again, whose steps list none of them: where they go through the database is
// COMMITTED, where that DBCLOS stops too it is dropped (dropDatabase: ABANDONED). At the
// ends that do not stop (releaseOwnLock: a drop, the session's end, the process's stop
// and end) a failure leaves the database ABANDONED, and at the process's end a line on
// standard error says so. The lock itself goes in every case.
//   0. the lock asked whether it is still this process's (lockStillThisRuns: word 18 on the
//      disk names it, and the mark where one stands): where another writer took it over,
//      the held pages are dropped unwritten and the close stops with 272 before any write;
//      the ends that do not stop let the database go (ABANDONED), its word left to the
//      other writer.
//   1. the data file's page 1 words and every page held in memory written, then index page
//      1's words (DBCLOS and a pass only): a failed write stops as PAGWR does; none of the
//      run's load cases is listed.
//   2. the held pages written and both files forced to the disk: none of them listed
//      ("could not be forced").
//   3. the load cases listed (commitLoadCases; not at the ends that leave them): the list
//      stands as before the run, the run sent again stores them.
//   4. word 18 cleared where it names this process: the load cases stand listed; a word
//      left is taken over by the next writer, with a notice.
//   5. the index file forced again where step 3 wrote to it, and after a create the
//      directory that holds the files: the load cases stand listed, or after a crash
//      not at all.
// Checked after every move in builds without NDEBUG (checkDatabaseHold), one line each:
//   1. one of the two locks is the open place's, the other the kept place's;
//   2. the open place's lock is held exactly while it is HELD or TAKEN BACK;
//   3. the kept place's lock is held exactly while a database is PASSED, whose index file
//      is then known;
//   4. a takeover (lockTakenOver) only in HELD;
//   5. the files made by this run (databaseCreated) only while HELD or TAKEN BACK;
//   6. the lock lost to another writer only while HELD or TAKEN BACK;
//   7. load cases wait only where this process holds the lock: in the open database
//      while HELD or TAKEN BACK, or in the one kept;
//   8. word 18 cleared at an end: COMMITTED only once the commit's clear of it went
//      through (it no longer names this process); ABANDONED only once its clear went
//      through, or where the end left the word to the next writer or to the writer that
//      took the lock over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kvr {

// How the open database's lock stands (the open place's state above).
enum class HoldState { NoDatabase, Held, Busy, Refused, TakenBack, Committed, Abandoned, Released };
HoldState holdState();

// The start of TLBOPN and FBCFIG: the database open before passed from (passDatabase), the
// last refusal forgotten, the releases at the ends of the process registered
// (releaseLockAtStop, releaseLockAtExit), the opening counted.
void beginOpen();

// The close that only passes from the open database to another one (TLBOPN, FBCFIG and
// the probes that look at a model's files begin with it): where load cases this process
// added to it wait for their commit, its hold is kept, lock, word and all, until an open
// comes back to it (askWriteLock) or the run ends; else it closes as DBCLOS does.
void passDatabase();

// The lock of the index file between processes, asked for once the index file is open and
// before its page 1 is read: its next-page and free-head words are then those of the last
// writer, whose pages no other writer can hand out meanwhile. The state says what came of
// it: HELD, BUSY (a live writer that reached the file by another name included), REFUSED,
// or TAKEN BACK for the database the run passed from.
void askWriteLock();

// The open just took over word 18 of HOLDER, a writer that ended without closing; 0 when
// it took over nothing. Asked by TLBOPN, which puts right what that writer left.
void lockTakenOver(int32_t holder);
int32_t lockTakenOverFrom();

// True where a process of the id WORD (word 18, which the open takes over) is seen running:
// its writer then writes no longer this file but may still run (a copy of the model made
// while it wrote it carried the word here, or the id was given again), and the notice must
// not say that it ended. Where a lock file won the lock, as the open's judgement of the word
// saw the machine's processes; under a record lock, by a look at the process of that id.
// This process's own id in the word was left by another of that id: true.
bool wordWriterRuns(int32_t word);

// The process whose lock file or mark, carried by a copy of the model made while it wrote
// the model, an ask for the open file's lock took over (FileLock::copyOf), the look at the
// files before the open included; 0 where none did. Asked once, for the open's notice:
// answered once.
int32_t lockCopyTakenOver();

// Word 18 of the open database now names this process in the file (the open wrote it, or
// the create made page 1 with it): from here to the end of the run every write of the
// index file first checks that it still does, and where another writer took the word over
// nothing more is written and the run stops with 272 (dbpage.h: guardLockWord). A run
// whose lock was taken over while it wrote thus never writes its own id back over the
// other writer's, nor anything else of the index file.
void lockWordWritten();

// True unless the open's judgement of word 18 (where a lock file won the lock) read
// another word than WORD: a writer that could not be seen wrote it since.
bool wordAsJudged(int32_t word);

// The open that won the file's lock found index page 1 written by another writer since it
// read it, or its own id in word 18 overwritten by WRITER's right after writing it: a writer
// that reached the model by another name and could not be seen holds it. HELD -> BUSY,
// the lock released, WRITER named (0: none). Nothing more is written.
void lockWrittenMeanwhile(int32_t writer);

// FBCFIG made the files it holds the lock of: the close forces their directory too, so
// that the new files' names outlive a crash as their pages do.
void databaseCreated();

// FBCFIG found the lock of the file it made held by another open (one that looks whether
// it is a create that never finished): the refusal says so.
void newFileLockBusy();

// Another open holds the lock: the process that holds it, for the refusal that names it.
// Where a lock file stands for the file's lock, the process it names. Else word 18 (WORD
// as last read), which the holder writes once it has the lock: an id not yet there (0,
// or this process's own, which a process of another machine may carry) or a word that
// could not be read (dbpage.h: lockWordOnDisk) is read again for a short while, and then
// taken as it stands. 0 when neither names the holder: a record lock of an open file
// description does not name its process.
int32_t busyHolder(int32_t word);

// Why the last TLBOPN or FBCFIG could not have the write lock, for the refusal a writer
// answers: the file, the reason and what clears it. Empty when it had the lock, when
// another open holds it (DBLOCK names that one), or when it failed before asking.
const std::string& writeLockRefusal();

// MODE 1: RESULT = 1 when this process holds the lock, else minus the holder's process id
// (0 when nobody holds it, or when another open holds it and neither a lock file nor
// word 18 named that process within a short wait); a holder below 0, no process id,
// answers as it stands, so it too reads as another process's lock. Any other MODE
// forgets the holder; RESULT is not touched.
void DBLOCK(int32_t mode, int32_t& result);

// Before a dataset goes to the open database, which this process holds: where another
// writer took the lock over meanwhile (as the close asks it), stops with 272, ROUTINE's
// line saying so, before anything more is written. Nothing where this process holds no
// lock of an open database.
void checkWriteLockOwn(const char* routine);

// Clears word 18 of index page 1: with MODE 1 only when this process holds the lock and
// the word names it. A transfer that fails stops with 299, naming it.
void LOCKCL(int32_t mode);

// Closes the database, ending the run's work on it: the data file's next-page and
// free-head words written to its page 1 when a page was handed out since they were last (a
// reopening hands out no page twice); when the index file is open and this process holds
// the lock, the commit (the steps above: every page written and both files forced, the
// load cases it added listed, word 18 cleared, the index file forced again where the
// commit wrote to it, and after a create the directory that holds the files). The first
// write or force that fails stops with 299, writing nothing more of the list: before the
// write that lists them, the line says that the load cases are not listed (the list
// stands as before the run, and the run sent again stores them); after it (the lock word's
// write or the force), it names the model and the load cases that stand in the file.
// Then the index file closed, the holder forgotten and the file lock released; then the
// data file closed. A hold kept across a pass on another database whose load cases the
// run abandoned meanwhile is let go too (its word cleared, its lock released). Where a
// release of this run left its mark on an index file (it could not be read or removed) and
// no open of the same file took it again since, DBCLOS then stops with 299, its line naming
// the mark, the command that removes it and what the files hold: the run does not answer 0
// while its guard keeps every other writer out.
void DBCLOS();

// What a stop's line adds when the run stops in another database than the one whose load
// cases wait for their close (an assembly's component, the assembly's load cases kept
// across the pass): "; the run's load case LCX is not listed in ASM.M71: sent again, it
// is stored" ("load cases LCX, LCY are ... they are" for more than one), ASM.M71 the index
// file they wait in as it was opened. The run is dropped whole: none of them was made
// visible. Written into OUT, cut at its size, without memory, since a stop may be memory
// that ran out; answers the characters written, 0 when no load cases wait so.
std::size_t notListedAway(std::span<char> out) noexcept;

// Forgets the load cases this process added and has not listed (lcpending.h), without
// listing them, wherever they wait: a run that stopped leaves the list as it stood before
// it, as a killed one does, and the host writes them again.
void abandonLoadCases();

// The load cases this process added to the open database are listed, when its close lists
// them, marked as kept at the host's end (word 45 = 1): the host ended, or unloaded the
// library, without closing the run, and may have meant to send more of them.
void keepLoadCasesAtHostEnd();

// Lets the database go without a dialogue and without a second stop, for the clean-up
// after a stop inside a host's call when DBCLOS could not finish (ABANDONED, above): where
// this process holds the lock, the commit's steps but the listing, each with one attempt
// (the held pages written, both files forced, word 18 cleared, the index file and after a
// create its directory forced; the first that fails leaves the rest, the word left for
// the next writer to take over); then its lock released, both files closed, the holder
// forgotten, the load cases waiting in it forgotten unlisted, and a hold kept across a
// pass let go.
void dropDatabase();

// The hold's part of the end of the database session (DBENDS): as dropDatabase, every
// file closed. A database still open here is one a stop broke off (a normal end closed it
// first): its unfinished load cases stay unlisted.
void endDatabaseSession();

}  // namespace kvr
