// SPDX-License-Identifier: MIT
// The write lock, the pass, the commit and the ends of a database.
#include "modeldb/dbhold.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "kvr7dbio.h"
#include "modeldb/dbevent.h"
#include "modeldb/dbfiles.h"
#include "modeldb/dblevl.h"
#include "modeldb/dbpage.h"
#include "modeldb/headpage.h"
#include "modeldb/heldpages.h"
#include "modeldb/lcfind.h"
#include "modeldb/lcpending.h"
#include "modeldb/own/dbfiles.h"
#include "modeldb/own/dblevl.h"
#include "platform/fsys.h"
#include "platform/lasting.h"
#include "platform/procid.h"
#include "platform/stop.h"
#include "platform/filelock.h"
#include "platform/procfacts.h"
#include "platform/unitio.h"
#include "runtime/filcls.h"
#include "runtime/fileutil.h"
#include "runtime/filtyp.h"
#include "runtime/iounit.h"

namespace kvr {
namespace {

constexpr int32_t kLockQuery = 1;
constexpr int32_t kLockForget = 2;
constexpr int32_t kHeld = 1;
constexpr int32_t kOwnLockOnly = 1;
constexpr int32_t kCloseAll = -1;

// The database kept across a pass (the kept place: PASSED while active, NO DATABASE
// otherwise): its index file, by identity and by the name it was opened by, which of the
// two locks holds it, and what its last close owes it.
struct KeptHold {
  bool active = false;
  io::FileIdentity database;
  std::string file;
  int lock = 0;
  bool created = false;
  bool dataUnsynced = false;
  bool indexUnsynced = false;
};

// What the hold knows of word 18, the write lock's word, of the open place's database: what
// the last open judged and took over, whether another writer took the lock over since, and
// how this process left the word. Each open begins it anew where it asks for the lock, and
// each end forgets what it took over.
struct WordStanding {
  // Word 18 as the last open's judgement read it, where a lock file won its lock (the word
  // is judged only then).
  std::optional<int32_t> judged;
  bool runs = false;          // the judgement saw the process of the word taken over run
  int32_t busyWriter = 0;     // the writer of the file the last open found by its open files
  int32_t takenOverFrom = 0;  // the writer whose word the last open took over
  // The writer of the original whose copied line (lock file or mark) an ask took over, and
  // the file: the look at a model's files before its open takes it over, and the open
  // that follows gives the notice.
  int32_t copyOf = 0;
  io::FileIdentity copyFile;
  // Another writer took the open database's lock over while this process held it: what
  // word 18 named then (0 when the word still named this process). Nothing more is
  // written to it.
  bool lost = false;
  int32_t lostTo = 0;
  // The word in the file as this process left it: NAMED from the open that won its lock
  // on, CLEARED once a clear of it went through (it then names another process, or none),
  // LEFT where an end let the database go without that clear: to the next writer to take
  // over, or to the writer that took the lock over.
  enum class InFile { Named, Cleared, Left };
  InFile inFile = InFile::Cleared;

  // Another writer took the lock over, word 18 naming FOUND (this process's own id: the
  // word still names it, and the mark or page 1 told).
  void lose(int32_t found) {
    lost = true;
    lostTo = found == os::processId() ? 0 : found;
  }
  // An end of the open place: what its open took over, and a lock lost, are forgotten.
  void forgetTakeover() {
    takenOverFrom = 0;
    lost = false;
    lostTo = 0;
  }
};

// The hold's state, one object: the open place's state and lock, what it knows of word 18,
// the kept place, and the load cases waiting.
struct DatabaseHold {
  HoldState state = HoldState::NoDatabase;
  std::string file;  // the open place's index file as it was opened, or the last one
  // The two locks of index files this process may hold at once: the open database's
  // (locks[openLock]) and the kept one's (locks[1 - openLock]).
  std::array<io::FileLock, 2> locks;
  int openLock = 0;
  std::string refusal;        // why the last open or create could not have the lock
  WordStanding word;
  bool created = false;       // the open database's files were made by this run
  // A mark of this process that a release could not remove, on the index file MARK_LEFT_ON:
  // the line of the stop that tells it, empty when none stands.
  std::string markLeft;
  io::FileIdentity markLeftOn;
  KeptHold kept;
  PendingLoadCases pending;

  io::FileLock& writeLock() { return locks[static_cast<std::size_t>(openLock)]; }
  bool holding() const { return state == HoldState::Held || state == HoldState::TakenBack; }
};

// Kept to an unload, in storage of its own: the normal end of the process commits and
// releases in an exit action that may run after every function-local static made since
// was destroyed, and a release when memory has run out finds it too. Destroyed, which
// releases both locks, only when the library is unloaded.
DatabaseHold& databaseHold() {
  static DatabaseHold& made = []() -> DatabaseHold& {
    DatabaseHold& h = lasting<DatabaseHold>([] { return DatabaseHold(); });
    keepLoadCasesIn(h.pending);
    return h;
  }();
  return made;
}

io::FileLock& writeLock() { return databaseHold().writeLock(); }

bool indexFileOpen() { return IOUNIT.openFlag(kIndexFileType) != 0; }

}  // namespace

// The invariants of dbhold.h's top, asserted after each move in a build without NDEBUG
// (the debug and sanitizer builds, whose tests run them). A check that fails names the
// databases on standard error before its assertion fails.
#ifndef NDEBUG
namespace {

void nameFailedHold() {
  static constexpr const char* kStates[] = {"NO DATABASE", "HELD",      "BUSY",
                                            "REFUSED",     "TAKEN BACK", "COMMITTED",
                                            "ABANDONED",   "RELEASED"};
  const DatabaseHold& h = databaseHold();
  std::fprintf(stderr, "checkDatabaseHold: %s %s, kept %s\n", kStates[static_cast<int>(h.state)],
               h.file.empty() ? "(no file)" : h.file.c_str(),
               h.kept.active ? h.kept.file.c_str() : "(none)");
}

#define KVR_HOLD_CHECK(condition) \
  do {                            \
    if (!(condition)) {           \
      nameFailedHold();           \
      assert(condition);          \
    }                             \
  } while (false)

// Each check numbered as the top numbers it.
void checkDatabaseHold() {
  DatabaseHold& h = databaseHold();
  const std::size_t open = static_cast<std::size_t>(h.openLock);
  // 1.
  KVR_HOLD_CHECK((h.openLock == 0 || h.openLock == 1) &&
                 (!h.kept.active || h.kept.lock == 1 - h.openLock));
  // 2.
  KVR_HOLD_CHECK(h.holding() == h.locks[open].held());
  // 3.
  KVR_HOLD_CHECK(h.kept.active == h.locks[1 - open].held() &&
                 (!h.kept.active || h.kept.database.known()));
  // 4.
  KVR_HOLD_CHECK(h.word.takenOverFrom == 0 || h.state == HoldState::Held);
  // 5.
  KVR_HOLD_CHECK(!h.created || h.holding());
  // 6.
  KVR_HOLD_CHECK(!h.word.lost || h.holding());
  // 7.
  KVR_HOLD_CHECK(h.pending.places.empty() || (h.holding() && h.pending.here()) ||
                 (h.kept.active && h.pending.database == h.kept.database));
  // 8.
  KVR_HOLD_CHECK(h.state != HoldState::Committed || h.word.inFile == WordStanding::InFile::Cleared);
  KVR_HOLD_CHECK(h.state != HoldState::Abandoned || h.word.inFile != WordStanding::InFile::Named);
}

}  // namespace
#else
namespace {
void checkDatabaseHold() {}
}  // namespace
#endif

HoldState holdState() { return databaseHold().state; }

void abandonLoadCases() {
  databaseHold().pending.abandon();
  checkDatabaseHold();
}

void keepLoadCasesAtHostEnd() { databaseHold().pending.atHostEnd = true; }

namespace {

// Word 18 of index page 1 cleared where it names this process, or whatever it names with
// ANY_HOLDER, the page read by READ and written by WRITE (one attempt each, answering a
// status). Answers the status of the transfer that failed (ROUTINE naming it), else 0; a
// read past the end finds no word to clear.
template <class Read, class Write>
int32_t clearLockWord(const Read& read, const Write& write, bool anyHolder, const char*& routine) {
  IndexPage page{};
  routine = "PAGRD";
  int32_t rc = read(page);
  if (rc != io::kIosOk) return std::max(rc, 0);
  if (!anyHolder && page[kLockWord - 1] != os::processId()) return 0;
  page[kLockWord - 1] = 0;
  routine = "PAGWR";
  return std::max(write(page), 0);
}

// The clear through the page layer, on the open index file: its copies in memory follow.
// Answers what failed (the routine, the system's error, the file and the page), or an
// empty text.
std::string clearOpenLockWord(bool anyHolder) {
  // The clear is the one write of the word that does not carry this process's id.
  guardLockWord(0, nullptr, false);
  const char* routine = "";
  const int32_t rc = clearLockWord(
      [](IndexPage& page) { return readIndexPageOnce(kIndexHeaderClass, kHeaderPage, page); },
      [](IndexPage& page) { return writeIndexPageOnce(kIndexHeaderClass, kHeaderPage, page); },
      anyHolder, routine);
  if (rc == 0) {
    databaseHold().word.inFile = WordStanding::InFile::Cleared;
    return {};
  }
  FixedText message(80);
  IOSMSG(rc, message);
  return std::string(routine) + ": " + message.trimmed() + " (file " +
         io::unitFileName(gDbFiles.slot(kIndexFileSlot).unit) + ", page " +
         std::to_string(kHeaderPage) + ")";
}

// The two files to the disk, when this process wrote them since they were opened.
// Answers the name of a file the disk did not take, or an empty text.
std::string syncDatabaseFiles() {
  std::string failed;
  // The pages held in memory first: a force cannot vouch for pages not written.
  if (!flushHeldPages(true)) failed = io::unitFileName(gDbFiles.slot(kDataFileSlot).unit);
  for (int32_t s : {kDataFileSlot, kIndexFileSlot}) {
    DbFileSlot& slot = gDbFiles.slot(s);
    if (!slot.unsynced) continue;
    slot.unsynced = false;
    if (slot.unit >= 0 && io::unitIsOpen(slot.unit) && io::unitSync(slot.unit) != io::kIosOk) {
      failed = io::unitFileName(slot.unit);
    }
  }
  return failed;
}

// The marks written after the pages to the disk, when MARKED (the commit wrote a page
// since the pages were forced), and after a create the directory that holds the files.
// The lock word cleared after the marks needs no force of its own: a crash leaves a lock
// to take over. So a close of a database the run only read (an assembly's component)
// forces nothing. Answers what failed, or an empty text.
std::string forceMarksAndCreation(bool marked) {
  const int32_t unit = gDbFiles.slot(kIndexFileSlot).unit;
  gDbFiles.slot(kIndexFileSlot).unsynced = false;
  const bool created = databaseHold().created;
  if (!io::unitIsOpen(unit) || (!marked && !created)) return {};
  const std::string& name = io::unitFileName(unit);
  if (io::unitSync(unit) != io::kIosOk) return "DBCLOS: " + name + " could not be forced to the disk";
  if (created && !os::syncDirectoryOf(name)) {
    return "DBCLOS: the directory of " + name + " could not be forced to the disk";
  }
  return {};
}

// "load case NAME" or "load cases NAMES" for the names NAMES (", " between them).
std::string loadCasesNamed(const std::string& names) {
  return (names.find(',') == std::string::npos ? "load case " : "load cases ") + names;
}

// What the files hold once the run's load cases were made visible, for the line of a
// failure after that write: the model a create made and the load cases, which a retry
// finds standing. Empty when neither.
std::string standingAfterMarks() {
  const std::string& cases = databaseHold().pending.committed;
  const std::string loadCases = cases.empty() ? "" : loadCasesNamed(cases);
  if (databaseHold().created) {
    return "; the model" + (loadCases.empty() ? std::string() : " and its " + loadCases) +
           " stand in it, written whole";
  }
  return loadCases.empty() ? "" : "; its " + loadCases + " stand in it, written whole";
}

// "; its load case LCX is not listed WHERE: sent again WHEN, it is stored" for the run's
// load cases that no commit listed ("load cases ... are ... they are" for more than one);
// empty when the run added none.
std::string notListed(const char* where, const char* when) {
  const std::string cases = databaseHold().pending.uncommittedNames();
  if (cases.empty()) return {};
  const bool one = cases.find(',') == std::string::npos;
  return "; its " + loadCasesNamed(cases) + (one ? " is" : " are") + " not listed" + where +
         ": sent again" + when + ", " + (one ? "it is" : "they are") + " stored";
}

// What the files hold after a failure before the write that makes the run's load cases
// visible: the list as it stood before the run, without them; the run sent again stores
// them. Empty when the run added none.
std::string standingWithoutMarks() { return notListed(" in it", ""); }

// True once another writer took over the lock of the open database, which this process
// holds: the lock is no longer this run's (lockStillThisRuns, with the mark: word 18 on the
// disk names another process, or none, the mark on the file is another writer's, or, where
// a lock file holds the lock, page 1 of either file is no longer what this run last wrote
// or read of it). Asked at every close and every dataset, before anything is written: the
// pages held, the data file's page 1, index page 1 and the list would go over what that
// writer wrote. A page 1 that cannot be read says nothing: the close's own writes meet the
// failure.
bool lockLost() {
  DatabaseHold& h = databaseHold();
  if (h.word.lost) return true;
  const IndexHeaderOnDisk header = indexHeaderOnDisk();
  if (lockStillThisRuns(header, os::processId(), &writeLock())) return false;
  h.word.lose(header.lockWord().value_or(os::processId()));
  return true;
}

// The line of a run whose lock another writer took over, found by ROUTINE: nothing of it
// is listed.
std::string lockLostLine(const char* routine = "DBCLOS") {
  const int32_t lostTo = databaseHold().word.lostTo;
  const std::string by =
      lostTo > 0 ? "process " + std::to_string(lostTo) : std::string("another process");
  return std::string(routine) + ": the write lock of " +
         io::unitFileName(gDbFiles.slot(kIndexFileSlot).unit) + " was taken over by " + by +
         " while this run wrote it: nothing more is written" +
         notListed("", " once that writer has ended");
}

// Nothing more of the run reaches the files of a database whose lock another writer took
// over: its held pages dropped unwritten, no page 1 owed.
void writeNothingMore() {
  guardLockWord(0, nullptr, false);
  dropHeldPagesUnwritten();
  gDbFiles.slot(kDataFileSlot).headerBehind = false;
  gDbFiles.slot(kIndexFileSlot).headerBehind = false;
}

// The guard's stop (guardLockWord): word 18 of the database this run holds and writes
// holds FOUND, another writer's id (or none), or page 1 of the database's files was changed
// by another writer. Nothing more of the run is written, and it stops with 272.
void lockWordTaken(int32_t found) {
  databaseHold().word.lose(found);
  writeNothingMore();
  checkDatabaseHold();
  noteStopCause(KVR_IERR_DATABASE_LOCKED, lockLostLine("PAGWR"));
  processStop(1, true);
}

// What the commit does with the load cases this process added to the open database, by
// the end that runs it.
enum class Listing {
  List,               // lists them (DBCLOS, a pass with none waiting)
  ListKeptAtHostEnd,  // lists them marked kept at the host's end: the process's normal end
  Leave,              // leaves them unlisted (a stop, a drop, the session's end)
};

// The process's normal end (releaseLockAtExit), where a failure is told on standard error.
bool atProcessEnd(Listing listing) { return listing == Listing::ListKeptAtHostEnd; }

// Steps 2 to 5 of the commit (dbhold.h) on the open database, which this process holds:
// both files forced, the load cases listed as LISTING says, word 18 cleared, the marks and
// a create's directory forced. The first step that fails ends it: answers its line (what
// failed and what the files hold), empty when every step went through.
std::string commitSteps(Listing listing) {
  std::string failure = syncDatabaseFiles();
  if (!failure.empty()) {
    return "DBCLOS: " + failure + " could not be forced to the disk" + standingWithoutMarks();
  }
  if (listing == Listing::ListKeptAtHostEnd) databaseHold().pending.atHostEnd = true;
  if (listing != Listing::Leave && !commitLoadCases(databaseHold().pending)) {
    return databaseHold().pending.failure + standingWithoutMarks();
  }
  // What the commit wrote is owed a force; the lock word cleared after it is not.
  const bool marked = gDbFiles.slot(kIndexFileSlot).unsynced;
  failure = clearOpenLockWord(false);
  if (failure.empty()) failure = forceMarksAndCreation(marked);
  if (!failure.empty()) failure += standingAfterMarks();
  return failure;
}

// The kept place let go when the run does not come back to its database (it stopped in
// another one, the session ends, or its load cases were abandoned): PASSED -> NO DATABASE.
// The load cases waiting in it are forgotten, this process's id is cleared from its lock
// word with one attempt where the index file's unit is free to open it on (otherwise, or
// when the transfer fails, the next writer takes the lock over), and its lock released.
void releaseKeptHold() {
  DatabaseHold& h = databaseHold();
  KeptHold& kept = h.kept;
  if (!kept.active) return;
  kept.active = false;
  h.pending.forgetIn(kept.database);
  const int32_t unit = gDbFiles.slot(kIndexFileSlot).unit;
  // The database kept is not the open one: its lock word is cleared in its file directly,
  // and nothing the page layer keeps in memory is of it.
  if (unit > 0 && !io::unitIsOpen(unit)) {
    io::OpenSpec want;
    want.file = kept.file;
    want.access = io::Access::Direct;
    want.form = io::Form::Unformatted;
    want.status = io::Status::Old;
    want.recl = kIndexPageSize;
    if (io::unitOpen(unit, want) == io::kIosOk) {
      if (io::unitIdentity(unit) == kept.database) {
        const char* routine = "";
        clearLockWord([unit](IndexPage& page) { return io::readDirect(unit, kHeaderPage, page); },
                      [unit](IndexPage& page) { return io::writeDirect(unit, kHeaderPage, page); },
                      false, routine);
      }
      io::unitClose(unit);
    }
  }
  h.locks[static_cast<std::size_t>(kept.lock)].release();
}

// The release of releaseKeptHold, which throws nothing: what fails on its way leaves the
// lock word for the next writer to take over.
void releaseKeptHoldOnce() noexcept {
  try {
    releaseKeptHold();
  } catch (...) {
    DatabaseHold& h = databaseHold();
    h.kept.active = false;
    try {
      h.locks[static_cast<std::size_t>(h.kept.lock)].release();
    } catch (...) {
      // A lock file that cannot be removed now is taken over once this process is gone.
    }
  }
}

// The open place once its lock is released by an end that does not close the files: END
// where it held the lock, RELEASED where it was BUSY or REFUSED. The load cases waiting in
// it are forgotten: a commit listed them already, and an end without one leaves them
// unlisted. Takes no memory.
void letGoOfOpenPlace(HoldState end) noexcept {
  guardLockWord(0, nullptr, false);
  DatabaseHold& h = databaseHold();
  if (h.holding()) {
    h.state = end;
  } else if (h.state == HoldState::Busy || h.state == HoldState::Refused) {
    h.state = HoldState::Released;
  }
  h.word.forgetTakeover();
  h.created = false;
  try {
    if (h.pending.here()) h.pending.forgetIn(h.pending.database);
  } catch (...) {
    // Nothing is lost: the file lists none of them.
  }
}

// What a release that failed leaves, as a failed close does: the files as after a failed
// write (load cases not listed stay so) and this process's id in the lock word, which the
// next writer takes over once the file's lock is free. At the process's end (LISTING says
// which end) a line on standard error says so. Takes no memory.
void leaveLockAfterFailure(Listing listing) noexcept {
  if (atProcessEnd(listing)) {
    const int32_t unit = gDbFiles.slot(kIndexFileSlot).unit;
    const std::string file = io::resolvedName(io::directDescriptor(unit), io::unitFileName(unit));
    std::fprintf(stderr,
                 " *** Closing the database %s at the end of the run failed: it stands as "
                 "after a failed write, its lock left for the next writer to take over\n",
                 file.empty() ? "(index file)" : file.c_str());
    std::fflush(stderr);
  }
  int32_t held = 0;
  DBLOCK(kLockForget, held);
  try {
    writeLock().release();
  } catch (...) {
    // A lock file that cannot be removed now is taken over once this process is gone.
  }
  databaseHold().word.inFile = WordStanding::InFile::Left;
  letGoOfOpenPlace(HoldState::Abandoned);
}

// This process's lock released with one attempt, for the ends of the run that do not pass
// through DBCLOS: where the index file is open and the lock this process's, the commit's
// steps (LISTING: the process's normal end lists the load cases, a stop leaves them); one
// that fails leaves the database as a failed close does, told on standard error at the
// process's end. Then the holder forgotten, since the files are about to close, and the
// lock released. A lock held while the index file cannot be reached writes nothing: the
// database is let go (ABANDONED), its word left for the next writer to take over.
void releaseOwnLock(Listing listing) {
  DatabaseHold& h = databaseHold();
  int32_t held = 0;
  const int32_t unit = gDbFiles.slot(kIndexFileSlot).unit;
  if (indexFileOpen() && io::unitIsOpen(unit)) DBLOCK(kLockQuery, held);
  if (held == kHeld && lockLost()) {
    // Another writer's now: nothing of this run is written, nor its word cleared.
    writeNothingMore();
    if (atProcessEnd(listing)) {
      std::fprintf(stderr, " *** %s\n", lockLostLine().c_str());
      std::fflush(stderr);
    }
    DBLOCK(kLockForget, held);
    writeLock().release();
    h.word.inFile = WordStanding::InFile::Left;
    letGoOfOpenPlace(HoldState::Abandoned);
    return;
  }
  if (held == kHeld && !commitSteps(listing).empty()) {
    leaveLockAfterFailure(listing);
    return;
  }
  const bool reached = held == kHeld || !h.holding();
  if (held == kHeld) DBLOCK(kLockForget, held);
  writeLock().release();
  if (!reached) h.word.inFile = WordStanding::InFile::Left;
  letGoOfOpenPlace(listing == Listing::Leave || !reached ? HoldState::Abandoned
                                                         : HoldState::Committed);
}

// The release of releaseOwnLock, which throws nothing: what fails on its way (memory
// that ran out, a stop) leaves the database as a failed close does.
void releaseOwnLockOnce(Listing listing) noexcept {
  try {
    releaseOwnLock(listing);
  } catch (...) {
    leaveLockAfterFailure(listing);
  }
}

// Registered with the process stop and the normal process end once a database is opened
// or created: a host that ends without closing the database leaves no lock behind. At
// the end of the process a stop on the way throws back as inside a call, since the
// library may neither end its host nor ask the console then.
void releaseLockAtStop() noexcept {
  releaseOwnLockOnce(Listing::Leave);
  releaseKeptHoldOnce();
  checkDatabaseHold();
}
void releaseLockAtExit() noexcept {
  const GuestCall guest;
  // Only the process's end lists them here: its host did not close the run.
  releaseOwnLockOnce(Listing::ListKeptAtHostEnd);
  releaseKeptHoldOnce();
  checkDatabaseHold();
}

// The open database's hold kept across a pass (index file CLOSING on UNIT): the open place
// -> PASSED in the kept place, whose lock becomes the kept one, the other lock the open
// place's. A database kept before is let go first.
void keepHold(const io::FileIdentity& closing, int32_t unit) {
  guardLockWord(0, nullptr, false);
  DatabaseHold& h = databaseHold();
  std::string file = io::unitFileName(unit);
  if (h.kept.active) releaseKeptHold();
  KeptHold& kept = h.kept;
  kept.file = std::move(file);
  kept.active = true;
  kept.database = closing;
  kept.lock = h.openLock;
  kept.created = h.created;
  kept.dataUnsynced = false;
  kept.indexUnsynced = false;
  h.openLock = 1 - kept.lock;
  h.state = HoldState::NoDatabase;
}

// Pages handed out of the data file since its page 1 was last written would be handed
// out again by the next open, which reads the words from the file: they are written
// before the file closes.
void writeDataHeaderWords() {
  DbFileSlot& data = gDbFiles.slot(kDataFileSlot);
  if (!data.headerBehind) return;
  data.headerBehind = false;
  if (IOUNIT.openFlag(kDataFileType) == 0 || data.pageSize < kFreeHeadWord) return;
  std::vector<int32_t> page(static_cast<size_t>(data.pageSize));
  PAGRD(kDataHeaderClass, kHeaderPage, page);
  page[kNextPageWord - 1] = data.nextPage;
  page[kFreeHeadWord - 1] = data.freeHead;
  PAGWR(kDataHeaderClass, kHeaderPage, page);
}

// What a close answers about the database it begins on.
struct Closing {
  io::FileIdentity database;  // the index file, all zero when none is open
  bool held = false;          // this process holds its lock
};

// The start of every close: step 1 of the commit (dbhold.h) for the data file (a page that
// cannot be written stops here, naming it, as its write would have), and the database
// closing.
Closing beginClose() {
  Closing closing;
  if (indexFileOpen()) {
    closing.database = io::unitIdentity(gDbFiles.slot(kIndexFileSlot).unit);
    int32_t held = 0;
    DBLOCK(kLockQuery, held);
    closing.held = held == kHeld;
  }
  if (closing.held && lockLost()) {
    writeNothingMore();
    return closing;
  }
  writeDataHeaderWords();
  flushHeldPages();
  return closing;
}

// The commit of the database closing, which this process holds: index page 1's words, then
// the commit's steps; the first that fails stops with 299, its line naming what stands.
void commitClosing() {
  if (databaseHold().word.lost) {
    noteStopCause(KVR_IERR_DATABASE_LOCKED, lockLostLine());
    processStop(1, true);
  }
  PGSAVE(kIndexHeaderClass);
  const std::string failure = commitSteps(Listing::List);
  if (!failure.empty()) {
    noteStopCause(kTransferFailedCode, failure);
    processStop(1, true);
  }
}

// The end of every close: the files closed, the holder forgotten and the open lock
// released; where KEPT the load cases and the writes owed wait in the kept place, else
// those of the database closed are forgotten. A kept database whose load cases the run
// abandoned meanwhile is let go. The open place takes END (or NO DATABASE when KEPT).
void endClose(const Closing& closing, bool kept, HoldState end) {
  guardLockWord(0, nullptr, false);
  DatabaseHold& h = databaseHold();
  if (indexFileOpen()) {
    FILCLS(kIndexFileType);
    int32_t unused = 0;
    DBLOCK(kLockForget, unused);
  }
  writeLock().release();
  // A mark of this process that its release could not remove keeps every other writer out
  // while the host runs: told at the end of the run's work (DBCLOS), unless an open of the
  // same file takes it again meanwhile (the look at a model's files before its open).
  const std::string markLeft = writeLock().markLeft();
  if (!markLeft.empty()) {
    h.markLeft = "DBCLOS: " + markLeft + standingAfterMarks();
    h.markLeftOn = closing.database;
  }
  if (!kept) h.state = closing.held ? end : HoldState::Released;
  h.word.forgetTakeover();
  closeHeldPages(true);
  FILCLS(kDataFileType);
  if (kept) {
    // Forced at the last close, with the pages written after the pass.
    h.kept.dataUnsynced = gDbFiles.slot(kDataFileSlot).unsynced;
    h.kept.indexUnsynced = gDbFiles.slot(kIndexFileSlot).unsynced;
  } else {
    h.pending.forgetIn(closing.database);
  }
  // The next files opened start with nothing to force.
  h.created = false;
  gDbFiles.slot(kIndexFileSlot).unsynced = false;
  gDbFiles.slot(kDataFileSlot).unsynced = false;
  if (h.kept.active && !h.pending.waitIn(h.kept.database)) releaseKeptHold();
  // Counted last: the load cases of the database closed are listed above.
  countDatabaseOpening();
  checkDatabaseHold();
}

}  // namespace

void beginOpen() {
  passDatabase();
  databaseHold().refusal.clear();
  registerPreStop(releaseLockAtStop);
  registerExitAction(ExitStep::kReleaseLock, releaseLockAtExit);
  countDatabaseOpening();
}

void passDatabase() {
  const Closing closing = beginClose();
  // Made visible at every pass, the load cases of an append onto an assembly would each be
  // listed at its own dataset, and another writer could take the list's end.
  const bool keep =
      closing.held && !databaseHold().word.lost && databaseHold().pending.waitIn(closing.database);
  if (keep) {
    PGSAVE(kIndexHeaderClass);
    keepHold(closing.database, gDbFiles.slot(kIndexFileSlot).unit);
  } else if (closing.held) {
    commitClosing();
  }
  endClose(closing, keep, HoldState::Committed);
}

void DBCLOS() {
  const Closing closing = beginClose();
  if (closing.held) commitClosing();
  endClose(closing, false, HoldState::Committed);
  // The run does not answer as if every step went through while its mark stands.
  if (!databaseHold().markLeft.empty()) {
    noteStopCause(kTransferFailedCode, std::exchange(databaseHold().markLeft, {}));
    processStop(1, true);
  }
}

namespace {

// What word 18 tells an open that won the lock by a lock file: HELD, the word free or
// one to take over; BUSY, a writer of this machine has the file open (WRITER); REFUSED,
// nothing can tell whether the word's writer still writes (REFUSAL: why, and the step that
// lets the next writer in).
struct WordOutcome {
  HoldState state = HoldState::Held;
  int32_t writer = 0;
  std::string refusal;
};

// The refusal of a word whose writer cannot be told to be gone, for REASON.
WordOutcome wordInDoubt(int32_t word, const std::string& reason) {
  const int32_t unit = gDbFiles.slot(kIndexFileSlot).unit;
  const std::string file = io::resolvedName(io::directDescriptor(unit), io::unitFileName(unit));
  return {HoldState::Refused, 0,
          "word 18 of index page 1 of " + file + " names process " + std::to_string(word) + ", " +
              reason + ": on the machine itself, outside any container, 'fuser -v " + file +
              "' lists the processes that have the model open; once none of them writes it, "
              "open the model once as root there ('kvr7lock --take " + file +
              "' opens it and lets it go), which sees every process's open files and takes "
              "the word over" + io::nameOnTheMachine(file)};
}

// Why a word is in doubt, for its refusal.
std::string doubtReason(const io::WordVerdict& verdict, int32_t word) {
  switch (verdict.doubt) {
    case io::WordDoubt::Container:
      return "which cannot be told from this PID namespace (a container's) to have ended: "
             "the word may be the id of a process of another namespace";
    case io::WordDoubt::Hidden:
      return "which cannot be told to have ended: /proc does not show every process of this "
             "machine to this user (it is mounted with hidepid, or is another PID "
             "namespace's)";
    case io::WordDoubt::IdsUnread:
      return "which cannot be told to have ended: the ids of some processes of this machine "
             "cannot be read from here";
    case io::WordDoubt::UnseenFiles:
    case io::WordDoubt::None:
      break;
  }
  const std::string who =
      verdict.process == word
          ? std::string("a process of another user")
          : "the id in its own PID namespace of process " + std::to_string(verdict.process) +
                " of this machine, a process of another user,";
  return who + " that runs since before the model was last written, whose open files cannot "
               "be seen by this user";
}

// Judges word 18 where the guards of a refused record lock stand for the lock just won: a
// writer that reached the model by another name from another namespace holds a lock file
// of its own (a hard link in another directory) or none (a bind mount of the files), and
// the word may be all it left here. The facts come from one walk of the machine's
// processes, the judgement from the table of lockword.h: BUSY where a process whose own id
// is the word has the file open (or, where no marks are kept, any other process has it
// open for writing); the word taken over only where its writer certainly no longer writes;
// REFUSED in doubt.
WordOutcome judgeLockWord() {
  io::FileLock& lock = writeLock();
  WordStanding& standing = databaseHold().word;
  standing.judged.reset();
  if (!lock.byLockFile()) return {};
  // A page 1 that holds no word names no writer to judge: the open's read of the page
  // meets what stands there.
  const int32_t word = lockWordOnDisk().value_or(0);
  standing.judged = word;
  const io::WordVerdict verdict = io::judgeWord(lock.wordFacts(word));
  standing.runs = verdict.running;
  switch (verdict.judgement) {
    case io::WordJudgement::Free:
    case io::WordJudgement::TakeOver:
      break;
    case io::WordJudgement::Busy:
      return {HoldState::Busy, verdict.process, {}};
    case io::WordJudgement::InDoubt:
      return wordInDoubt(word, doubtReason(verdict, word));
  }
  return {};
}

// The kept database's hold, its own file open again: PASSED -> TAKEN BACK, its lock the
// open one's again, with what waits for its last close.
void takeBackHold() {
  DatabaseHold& h = databaseHold();
  KeptHold& kept = h.kept;
  h.writeLock().release();
  h.openLock = kept.lock;
  kept.active = false;
  h.state = HoldState::TakenBack;
  h.word.inFile = WordStanding::InFile::Named;
  guardLockWord(os::processId(), lockWordTaken, h.writeLock().byLockFile());
  h.created = h.created || kept.created;
  gDbFiles.slot(kDataFileSlot).unsynced |= kept.dataUnsynced;
  gDbFiles.slot(kIndexFileSlot).unsynced |= kept.indexUnsynced;
  h.refusal.clear();
}

}  // namespace

void askWriteLock() {
  guardLockWord(0, nullptr, false);
  DatabaseHold& h = databaseHold();
  h.word.takenOverFrom = 0;
  h.word.runs = false;
  const int32_t unit = gDbFiles.slot(kIndexFileSlot).unit;
  if (h.word.copyOf != 0 && !(io::unitIdentity(unit) == h.word.copyFile)) h.word.copyOf = 0;
  if (h.kept.active && io::unitIdentity(unit) == h.kept.database) {
    h.file = io::unitFileName(unit);
    takeBackHold();
    checkDatabaseHold();
    return;
  }
  h.file = io::unitFileName(unit);
  h.word.busyWriter = 0;
  const int32_t taken = writeLock().take(unit);
  h.state = taken == io::kIosOk       ? HoldState::Held
            : taken == io::kIosLocked ? HoldState::Busy
                                      : HoldState::Refused;
  h.refusal = h.state == HoldState::Refused ? writeLock().refusal() : std::string();
  if (h.state == HoldState::Held) {
    WordOutcome verdict = judgeLockWord();
    if (verdict.state != HoldState::Held) {
      writeLock().release();
      h.state = verdict.state;
      h.word.busyWriter = verdict.writer;
      h.refusal = std::move(verdict.refusal);
    }
  }
  if (h.state == HoldState::Refused && h.refusal.empty()) {
    h.refusal = "the write lock of " + io::unitFileName(unit) + " cannot be had";
  }
  if (h.state == HoldState::Held) {
    // A mark this process left on the file is its lock's again: its next release tells.
    if (io::unitIdentity(unit) == h.markLeftOn) h.markLeft.clear();
    h.word.inFile = WordStanding::InFile::Named;
    if (writeLock().copyOf() != 0) {
      h.word.copyOf = writeLock().copyOf();
      h.word.copyFile = io::unitIdentity(unit);
    }
  } else {
    h.word.copyOf = 0;
  }
  checkDatabaseHold();
}

bool wordAsJudged(int32_t word) {
  const std::optional<int32_t>& judged = databaseHold().word.judged;
  return !judged || *judged == word;
}

void lockWordWritten() {
  if (databaseHold().holding()) {
    guardLockWord(os::processId(), lockWordTaken, writeLock().byLockFile());
  }
}

void lockWrittenMeanwhile(int32_t writer) {
  guardLockWord(0, nullptr, false);
  DatabaseHold& h = databaseHold();
  if (h.state != HoldState::Held) return;
  writeLock().release();
  h.state = HoldState::Busy;
  h.word.busyWriter = writer > 0 && writer != os::processId() ? writer : 0;
  h.word.takenOverFrom = 0;
  h.word.inFile = WordStanding::InFile::Left;
  checkDatabaseHold();
}

void lockTakenOver(int32_t holder) {
  databaseHold().word.takenOverFrom = holder;
  checkDatabaseHold();
}

int32_t lockTakenOverFrom() { return databaseHold().word.takenOverFrom; }

bool wordWriterRuns(int32_t word) {
  if (word == os::processId()) return true;
  if (writeLock().byLockFile()) return databaseHold().word.runs;
  return io::processRuns(word);
}

int32_t lockCopyTakenOver() { return std::exchange(databaseHold().word.copyOf, 0); }

void databaseCreated() {
  databaseHold().created = true;
  checkDatabaseHold();
}

void newFileLockBusy() {
  databaseHold().refusal = "the write lock of the new file " +
                           io::unitFileName(gDbFiles.slot(kIndexFileSlot).unit) +
                           " is held by another process";
}

int32_t busyHolder(int32_t word) {
  if (writeLock().holder() > 0) return writeLock().holder();
  if (databaseHold().word.busyWriter > 0) return databaseHold().word.busyWriter;
  constexpr int kTries = 50;
  const auto pause = std::chrono::milliseconds(1);
  for (int k = 0; k < kTries && (word == 0 || word == os::processId()); ++k) {
    std::this_thread::sleep_for(pause);
    word = lockWordOnDisk().value_or(0);
  }
  return word;
}

const std::string& writeLockRefusal() { return databaseHold().refusal; }

void DBLOCK(int32_t mode, int32_t& result) {
  if (mode == kLockQuery) {
    const int32_t holder = gDbLevl.lockHolder;
    // This process's id in the word is its lock only when the file's lock is its own
    // too: a process of another machine or container may carry the same id.
    const HoldState state = databaseHold().state;
    const bool own = holder == os::processId() && state != HoldState::Busy &&
                     state != HoldState::Refused;
    // A holder below 0 is no process id (a damaged or foreign file; -2^31 cannot even be
    // negated): the word as it stands answers, negative, as another process's lock.
    result = own ? kHeld : holder < 0 ? holder : -holder;
    return;
  }
  gDbLevl.lockHolder = 0;
}

void checkWriteLockOwn(const char* routine) {
  if (!indexFileOpen()) return;
  int32_t held = 0;
  DBLOCK(kLockQuery, held);
  if (held != kHeld || !lockLost()) return;
  noteStopCause(KVR_IERR_DATABASE_LOCKED, lockLostLine(routine));
  processStop(1, true);
}

void LOCKCL(int32_t mode) {
  if (mode == kOwnLockOnly) {
    int32_t held = 0;
    DBLOCK(kLockQuery, held);
    if (held != kHeld) return;
  }
  // The word in the file decides: a lock another process took meanwhile is its own.
  const std::string failure = clearOpenLockWord(mode != kOwnLockOnly);
  if (!failure.empty()) {
    noteStopCause(kTransferFailedCode, "LOCKCL: " + failure);
    processStop(1, true);
  }
}

std::size_t notListedAway(std::span<char> out) noexcept {
  const KeptHold& kept = databaseHold().kept;
  if (!kept.active || out.empty()) return 0;
  const std::span<const std::string> names = databaseHold().pending.namesIn(kept.database);
  if (names.empty()) return 0;
  const bool one = names.size() == 1;
  std::size_t n = 0;
  // Appends TEXT, cut where OUT ends; OUT keeps room for a NUL.
  const auto put = [&](std::string_view text) {
    const std::size_t room = out.size() - 1 - std::min(n, out.size() - 1);
    const std::size_t k = std::min(room, text.size());
    std::copy_n(text.data(), k, out.data() + n);
    n += k;
  };
  put(one ? "; the run's load case " : "; the run's load cases ");
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) put(", ");
    put(names[k]);
  }
  put(one ? " is not listed in " : " are not listed in ");
  put(kept.file);
  put(one ? ": sent again, it is stored" : ": sent again, they are stored");
  out[n] = '\0';
  return n;
}

void dropDatabase() {
  const io::FileIdentity dropped =
      indexFileOpen() ? io::unitIdentity(gDbFiles.slot(kIndexFileSlot).unit) : io::FileIdentity{};
  countDatabaseOpening();
  releaseOwnLockOnce(Listing::Leave);
  gDbFiles.slot(kDataFileSlot).headerBehind = false;
  endHeldPages(true);
  FILCLS(kIndexFileType);
  FILCLS(kDataFileType);
  int32_t unused = 0;
  DBLOCK(kLockForget, unused);
  databaseHold().pending.forgetIn(dropped);
  releaseKeptHoldOnce();
  checkDatabaseHold();
}

void endDatabaseSession() {
  const io::FileIdentity ended =
      indexFileOpen() ? io::unitIdentity(gDbFiles.slot(kIndexFileSlot).unit) : io::FileIdentity{};
  // Released before the files close, so that no end of the run leaves this process's
  // lock behind to refuse every later writer.
  releaseOwnLockOnce(Listing::Leave);
  endHeldPages(true);
  FILCLS(kCloseAll);
  databaseHold().pending.forgetIn(ended);
  releaseKeptHoldOnce();
  checkDatabaseHold();
}

}  // namespace kvr
