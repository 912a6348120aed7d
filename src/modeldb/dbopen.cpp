// SPDX-License-Identifier: MIT
// Creating, opening, locking and closing a model database.
#include "modeldb/dbopen.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "messages/catalog.h"
#include "modeldb/ctlrec.h"
#include "modeldb/ctlwords.h"
#include "modeldb/dbevent.h"
#include "modeldb/dbfiles.h"
#include "modeldb/dblevl.h"
#include "modeldb/dbmsg.h"
#include "modeldb/dbpage.h"
#include "modeldb/elttab.h"
#include "modeldb/heldpages.h"
#include "modeldb/lcfind.h"
#include "modeldb/own/ctlrec.h"
#include "modeldb/own/dbfiles.h"
#include "modeldb/own/dblevl.h"
#include "platform/fmtedit.h"
#include "platform/fsys.h"
#include "platform/lasting.h"
#include "platform/procid.h"
#include "platform/stop.h"
#include "platform/unitio.h"
#include "runtime/codtxt.h"
#include "runtime/dattim.h"
#include "runtime/filcls.h"
#include "runtime/fileutil.h"
#include "runtime/filtyp.h"
#include "runtime/fouvre.h"
#include "runtime/iomode.h"
#include "runtime/iounit.h"
#include "runtime/pltops.h"
#include "runtime/setget.h"

namespace kvr {
namespace {

// File types and the codes of the opener.
constexpr int32_t kIndexFile = 7;
constexpr int32_t kDataFile = 8;
constexpr int32_t kFormDirect = 3;
constexpr int32_t kModeNew = 1;
constexpr int32_t kModeOld = 2;
constexpr int32_t kExists = 1;

constexpr int32_t kModelNameCodes = 20;
// Numbered settings of the data page size: of databases that do not record it, and of
// new databases.
constexpr int32_t kOldPageSizeSetting = 8;
constexpr int32_t kNewPageSizeSetting = 9;
constexpr int32_t kSettingTextLength = 255;
// The data page size an open starts with, before data page 1 gives the database's own.
constexpr int32_t kSmallestDataPage = 2040;

// Pages of a new database: index pages 1 and 2, data page 1.
constexpr int32_t kNewIndexNextPage = 3;
constexpr int32_t kNewDataNextPage = 2;

// Catalogue messages.
constexpr int32_t kNoIndexFile = 1;
constexpr int32_t kNoDataFile = 2;
constexpr int32_t kIndexNotOpened = 3;
constexpr int32_t kDataNotOpened = 4;
constexpr int32_t kIndexExists = 13;
constexpr int32_t kDataExists = 14;
constexpr int32_t kBadTypeCode = 31;
constexpr int32_t kIncompatible = 32;
constexpr int32_t kBadPageSize = 43;
constexpr int32_t kCannotReconfigure = 1300;   // E4300
constexpr int32_t kCannotReopenLocked = 1340;  // E4340
constexpr int32_t kCannotConfigure = 1350;     // E4350
constexpr int32_t kCannotOpenNewIndex = 1360;  // E4360
constexpr int32_t kCannotOpenNewData = 1370;   // E4370
constexpr int32_t kCannotWriteArchive = 1430;  // E4430

constexpr int32_t kArchiveFile = 9;
constexpr int32_t kArchiveEnd = 9999;

constexpr int32_t kLockQuery = 1;
constexpr int32_t kLockForget = 2;
constexpr int32_t kHeld = 1;
constexpr int32_t kOwnLockOnly = 1;
constexpr int32_t kCloseAll = -1;
constexpr int32_t kCloseGraphics = 1;

// Model record words that DBCTRW reads.
constexpr int32_t kStateWord = 1;
constexpr int32_t kCountersWord = 13;

using IndexPage = std::array<int32_t, kIndexPageSize>;

struct LevelName {
  std::array<int32_t, kNameCodes> codes{};
};

// The codes of a level name, through the terminated literal.
LevelName levelName(const char* literal) {
  LevelName name;
  std::string text(literal);
  int32_t last = 0;
  TXTCOD(FText(text), 1, name.codes, last);
  return name;
}

// The two locks of index files this process may hold at once: the open database's, and
// the one a run keeps on its database while it passes through others (KeptHold). Lasting
// objects, one for each call below: left standing at the process's normal end, so that an
// action at that end still finds them (the process end releases them in any case), and
// destroyed, which releases what they hold, only when the library is unloaded. In storage
// of their own: a release when memory has run out finds them too.
io::FileLock& lockNumbered(int which) {
  if (which == 0) return lasting<io::FileLock>([] { return io::FileLock(); });
  return lasting<io::FileLock>([] { return io::FileLock(); });
}
int& openLockNumber() {
  static int which = 0;
  return which;
}

// The write lock of the open database between processes: a lock of the index file, held
// from the open or create that won it to DBCLOS.
io::FileLock& writeLock() { return lockNumbered(openLockNumber()); }

// A run's hold on its database while it is in others: the close that only passes from a
// database whose load cases wait for their commit to another one (an open of an
// assembly's component) keeps its lock and its lock word (this process's id), so that no
// other writer takes the list's free entry, the first of the run's load cases, meanwhile;
// the open that comes back to it takes them back (askWriteLock). Its pages written and
// not yet forced, and whether the run created it, wait with it for its last close.
struct KeptHold {
  bool active = false;
  io::FileIdentity database;  // its index file
  std::string file;           // the index file's name as it was opened
  int lock = 0;               // which of the two locks holds it
  bool created = false;
  bool dataUnsynced = false;
  bool indexUnsynced = false;
};
// Kept to an unload, in storage of its own: the ends of the process release it, also when
// memory has run out.
KeptHold& keptHold() {
  return lasting<KeptHold>([] { return KeptHold(); });
}

// True while the open database is one whose hold was kept across a pass and taken back.
bool& takenBack() {
  static bool back = false;
  return back;
}

// How the open found the lock: held by this process (the file's lock won), not to be had
// (the file system refuses record locks and the lock file cannot be had either: nothing
// may be written, and the word is left as it is), or held by another open.
enum class LockState { None, Held, Refused, Busy };
LockState& lockState() {
  static LockState state = LockState::None;
  return state;
}

// Why the last open or create could not have the lock; empty when it had it or found it
// held by another open. Kept to an unload.
std::string& refusalText() {
  static std::string& text = lasting<std::string>([] { return std::string(); });
  return text;
}

// The holder whose lock the last open took over: a writer that ended without closing.
int32_t& takenOverFrom() {
  static int32_t holder = 0;
  return holder;
}

int32_t unitOfType(int32_t type) { return IOUNIT.slot(fileTypeRow(type)->openSlot); }

bool indexFileOpen() { return IOUNIT.openFlag(kIndexFile) != 0; }

// The model's name codes, as the file-type opener takes them.
struct ModelName {
  std::span<const int32_t> codes;
  int32_t length() const { return static_cast<int32_t>(codes.size()); }
};

// Opens file TYPE (7 or 8) of MODEL for direct access with MODE, the data file with records
// of the page size PAGSET set; the unit becomes the file slot's unit. Answers true when the
// file is open.
bool openDatabaseFile(int32_t type, const ModelName& model, int32_t mode) {
  int32_t status = 0;
  FOUVRE(type, model.codes, model.length(), kFormDirect, mode, status,
         gDbFiles.slot(kDataFileSlot).pageSize);
  gDbFiles.slot(type == kIndexFile ? kIndexFileSlot : kDataFileSlot).unit = unitOfType(type);
  // The data pages are written by the lock's holder alone and read in order by the walks
  // over a dataset; the index file's first page carries the lock, which another process
  // may take over meanwhile, and is read from the file each time.
  if (status == 0 && type != kIndexFile) io::allowReadAhead(unitOfType(type));
  return status == 0;
}

bool fileExists(int32_t type, const ModelName& model) {
  int32_t status = 0;
  FOUVRE(-type, model.codes, model.length(), 0, 0, status);
  return status == kExists;
}

int32_t numberedSetting(int32_t number) {
  int32_t integer = 0;
  float real = 0.0f;
  FixedText text(kSettingTextLength);
  SETGET(number, integer, real, text);
  return integer;
}

// Words 12 to 17 of a header page: the date and time of creation.
struct Created {
  int32_t day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
};

void putHeaderWords(std::span<int32_t> page, const Created& c) {
  const int32_t words[] = {gDbLevl.currentTypeCode,
                           IOMODE.databaseConstant,
                           IOMODE.release,
                           c.day,
                           c.month,
                           c.year,
                           c.hour,
                           c.minute,
                           c.second};
  std::copy(std::begin(words), std::end(words), page.begin() + (kTypeCodeWord - 1));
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

// True from the create of a database to its close: the close then forces the directory
// too, so that the new files' names outlive a crash as their pages do.
bool& createdHere() {
  static bool created = false;
  return created;
}

// The marks written after the pages to the disk, when MARKED (the commit wrote a page
// since the pages were forced), and after a create the directory that holds the files.
// The lock word cleared after the marks needs no force of its own: a crash leaves a lock
// to take over. So a close of a database the run only read (an assembly's component)
// forces nothing. Answers what failed, or an empty text.
std::string forceMarksAndCreation(bool marked) {
  const int32_t unit = gDbFiles.slot(kIndexFileSlot).unit;
  gDbFiles.slot(kIndexFileSlot).unsynced = false;
  if (!io::unitIsOpen(unit) || (!marked && !createdHere())) return {};
  const std::string& name = io::unitFileName(unit);
  if (io::unitSync(unit) != io::kIosOk) return "DBCLOS: " + name + " could not be forced to the disk";
  if (createdHere() && !os::syncDirectoryOf(name)) {
    return "DBCLOS: the directory of " + name + " could not be forced to the disk";
  }
  return {};
}

// Clears this process's id from the lock word once the marks are written, as LOCKCL(1)
// does; a transfer that fails is answered as the failure's text (the routine, the
// system's error, the file and the page), for the line that also says what stands.
std::string clearOwnLockWord() {
  const int32_t unit = gDbFiles.slot(kIndexFileSlot).unit;
  IndexPage page{};
  const char* routine = "PAGRD";
  int32_t rc = readIndexPageOnce(kIndexHeaderClass, kHeaderPage, page);
  if (rc == io::kIosOk && page[kLockWord - 1] == os::processId()) {
    page[kLockWord - 1] = 0;
    routine = "PAGWR";
    rc = writeIndexPageOnce(kIndexHeaderClass, kHeaderPage, page);
  }
  // A read past the end finds no lock word to clear.
  if (rc <= io::kIosOk) return {};
  FixedText message(80);
  IOSMSG(rc, message);
  return std::string(routine) + ": " + message.trimmed() + " (file " +
         io::unitFileName(unit) + ", page " + std::to_string(kHeaderPage) + ")";
}

// "load case NAME" or "load cases NAMES" for the names NAMES (", " between them).
std::string loadCasesNamed(const std::string& names) {
  return (names.find(',') == std::string::npos ? "load case " : "load cases ") + names;
}

// What the files hold once the run's load cases were made visible, for the line of a
// failure after that write: the model a create made and the load cases, which a retry
// finds standing. Empty when neither.
std::string standingAfterMarks() {
  const std::string cases = committedLoadCases();
  const std::string loadCases = cases.empty() ? "" : loadCasesNamed(cases);
  if (createdHere()) {
    return "; the model" + (loadCases.empty() ? std::string() : " and its " + loadCases) +
           " stand in it, written whole";
  }
  return loadCases.empty() ? "" : "; its " + loadCases + " stand in it, written whole";
}

// What a release that failed leaves, as a failed close does: the files as after a failed
// write (load cases not marked whole stay deleted) and this process's id in the lock
// word, which the next writer takes over once the file's lock is free. At the process
// end (AT_EXIT) a line on standard error says so. Takes no memory.
void leaveLockAfterFailure(bool atExit) noexcept {
  if (atExit) {
    const std::string& file = io::unitFileName(gDbFiles.slot(kIndexFileSlot).unit);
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
  lockState() = LockState::None;
}

// What the files hold after a failure before the write that makes the run's load cases
// visible: the list as it stood before the run, without them; the run sent again stores
// them. Empty when the run added none.
std::string standingWithoutMarks() {
  const std::string cases = uncommittedLoadCases();
  if (cases.empty()) return {};
  const bool one = cases.find(',') == std::string::npos;
  return "; its " + loadCasesNamed(cases) + (one ? " is" : " are") +
         " not listed in it: sent again, " + (one ? "it is" : "they are") + " stored";
}

}  // namespace

std::size_t notListedAway(std::span<char> out) noexcept {
  const KeptHold& kept = keptHold();
  if (!kept.active || out.empty()) return 0;
  const std::span<const std::string> names = loadCasesWaitingIn(kept.database);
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

namespace {

// Lets go of the hold kept across a pass when the run does not come back to its database
// (it stopped in another one, or the session ends): the load cases waiting in it are
// forgotten, this process's id is cleared from its lock word with one attempt where the
// index file's unit is free to open it on (otherwise, or when the transfer fails, the next
// writer takes the lock over), and its lock released.
void releaseKeptHold() {
  KeptHold& kept = keptHold();
  if (!kept.active) return;
  kept.active = false;
  forgetLoadCasesOf(kept.database);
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
      IndexPage page{};
      if (io::unitIdentity(unit) == kept.database &&
          io::readDirect(unit, kHeaderPage, page) == io::kIosOk &&
          page[kLockWord - 1] == os::processId()) {
        page[kLockWord - 1] = 0;
        io::writeDirect(unit, kHeaderPage, page);
      }
      io::unitClose(unit);
    }
  }
  lockNumbered(kept.lock).release();
}

// The release of releaseKeptHold, which throws nothing: what fails on its way leaves the
// lock word for the next writer to take over.
void releaseKeptHoldOnce() noexcept {
  try {
    releaseKeptHold();
  } catch (...) {
    keptHold().active = false;
    try {
      lockNumbered(keptHold().lock).release();
    } catch (...) {
      // A lock file that cannot be removed now is taken over once this process is gone.
    }
  }
}

// Releases this process's lock with one attempt, for the ends of the run: nothing when
// the index file is closed or the lock is not this process's, and a failed transfer is
// let go. The files are forced to the disk first, as a close does; at a normal end
// (WHOLE) the load cases added are then marked in use too, when the disk took the pages,
// while a stop leaves those of the run it broke off deleted. Afterwards the holder is forgotten: the files are about to
// close.
void releaseOwnLock(bool whole) {
  const int32_t unit = gDbFiles.slot(kIndexFileSlot).unit;
  if (!indexFileOpen() || !io::unitIsOpen(unit)) {
    writeLock().release();
    return;
  }
  int32_t held = 0;
  DBLOCK(kLockQuery, held);
  if (held != kHeld) return;
  // The pages to the disk first: the marks that call load cases whole follow only when
  // the disk took them, as at a close.
  const bool forced = syncDatabaseFiles().empty();
  if (whole && forced) {
    // Only the process's end marks them here: its host did not close the run.
    keepLoadCasesAtHostEnd();
    commitLoadCases();
  }
  const bool marked = gDbFiles.slot(kIndexFileSlot).unsynced;
  IndexPage page{};
  if (readIndexPageOnce(kIndexHeaderClass, kHeaderPage, page) == io::kIosOk &&
      page[kLockWord - 1] == os::processId()) {
    page[kLockWord - 1] = 0;
    writeIndexPageOnce(kIndexHeaderClass, kHeaderPage, page);
  }
  forceMarksAndCreation(marked);
  DBLOCK(kLockForget, held);
  writeLock().release();
  lockState() = LockState::None;
}

// The release of releaseOwnLock, which throws nothing: what fails on its way (memory
// that ran out, a stop) leaves the database as a failed close does.
void releaseOwnLockOnce(bool whole) noexcept {
  try {
    releaseOwnLock(whole);
  } catch (...) {
    leaveLockAfterFailure(whole);
  }
}

// Registered with the process stop and the normal process end once a database is opened
// or created: a host that ends without closing the database leaves no lock behind. At
// the end of the process a stop on the way throws back as inside a call, since the
// library may neither end its host nor ask the console then.
void releaseLockAtStop() noexcept {
  releaseOwnLockOnce(false);
  releaseKeptHoldOnce();
}
void releaseLockAtExit() noexcept {
  const GuestCall guest;
  releaseOwnLockOnce(true);
  releaseKeptHoldOnce();
}
void releaseLockAtEnds() {
  registerPreStop(releaseLockAtStop);
  registerExitAction(ExitStep::kReleaseLock, releaseLockAtExit);
}

// Opens the index and the data file of an existing database, the data file with the
// smallest data page until its page 1 tells the database's own.
bool openExistingFiles(const ModelName& model) {
  const bool indexMissing = !fileExists(kIndexFile, model);
  if (indexMissing) dbMessage(kNoIndexFile, {}, model.codes);
  const bool dataMissing = !fileExists(kDataFile, model);
  if (dataMissing) dbMessage(kNoDataFile, {}, model.codes);
  if (indexMissing || dataMissing) return false;

  const bool indexOpen = openDatabaseFile(kIndexFile, model, kModeOld);
  if (!indexOpen) dbMessage(kIndexNotOpened, {}, model.codes);
  PAGSET(kSmallestDataPage);
  const bool dataOpen = openDatabaseFile(kDataFile, model, kModeOld);
  if (!dataOpen) dbMessage(kDataNotOpened, {}, model.codes);
  return indexOpen && dataOpen;
}

// Reads index page 1 into PGCUR and checks its type code (answered in TYPECODE) and
// database kind; the index file's next-page word, free-page head and lock holder come
// from it.
bool readIndexHeader(int32_t& typeCode) {
  PAGRD(kIndexHeaderClass, kHeaderPage, gPgCur.page());
  typeCode = gPgCur.word(kTypeCodeWord);
  gDbLevl.openTypeCode = typeCode;
  if (typeCode < kFirstTypeCode || typeCode > kLastTypeCode) {
    dbMessage(kBadTypeCode, {typeCode});
    return false;
  }
  if (gPgCur.word(kKindWord) != kDatabaseKind) {
    MSGE3(kCannotReconfigure);
    return false;
  }
  DbFileSlot& index = gDbFiles.slot(kIndexFileSlot);
  index.nextPage = gPgCur.word(kNextPageWord);
  index.freeHead = gPgCur.word(kFreeHeadWord);
  index.headerBehind = false;
  gDbLevl.lockHolder = gPgCur.word(kLockWord);
  return true;
}

// Word 18 of the open index file as the disk holds it; 0 when page 1 cannot be read.
int32_t lockWordOnDisk() {
  IndexPage page{};
  if (io::readDirect(gDbFiles.slot(kIndexFileSlot).unit, kHeaderPage, page) != io::kIosOk) return 0;
  return page[kLockWord - 1];
}

// True when a lock file stands for the lock just won and the lock word names another
// process of this host that has the index file open: a writer that reached the model by
// a name in another directory (a hard link), whose lock file is not this one. One whose
// descriptors cannot be seen (another user's) is taken to write it too. The word of a
// process that is gone, or that runs without the file open (its id given to another
// process since, or a process of another machine), is taken over as before.
bool liveWriterByAnotherName() {
  if (!writeLock().byLockFile()) return false;
  const int32_t word = lockWordOnDisk();
  if (word <= 0 || word == os::processId()) return false;
  const io::FileWriter writer = writeLock().writerOf(word);
  return writer == io::FileWriter::Holds || writer == io::FileWriter::Unknown;
}

// The lock of the index file between processes, asked for before index page 1 is read:
// its next-page and free-head words are then those of the last writer, whose pages no
// other writer can hand out meanwhile. LockState says what came of it.
void askWriteLock() {
  takenBack() = false;
  KeptHold& kept = keptHold();
  if (kept.active && io::unitIdentity(gDbFiles.slot(kIndexFileSlot).unit) == kept.database) {
    // The database the run passed from: its lock, kept meanwhile, is the open one's again,
    // with what waits for its last close.
    writeLock().release();
    openLockNumber() = kept.lock;
    kept.active = false;
    takenBack() = true;
    createdHere() = createdHere() || kept.created;
    gDbFiles.slot(kDataFileSlot).unsynced |= kept.dataUnsynced;
    gDbFiles.slot(kIndexFileSlot).unsynced |= kept.indexUnsynced;
    lockState() = LockState::Held;
    refusalText().clear();
    return;
  }
  const int32_t taken = writeLock().take(gDbFiles.slot(kIndexFileSlot).unit);
  lockState() = taken == io::kIosOk       ? LockState::Held
                : taken == io::kIosLocked ? LockState::Busy
                                          : LockState::Refused;
  if (lockState() == LockState::Held && liveWriterByAnotherName()) {
    writeLock().release();
    lockState() = LockState::Busy;
  }
  refusalText() = lockState() == LockState::Refused ? writeLock().refusal() : std::string();
  if (lockState() == LockState::Refused && refusalText().empty()) {
    refusalText() = "the write lock of " +
                    io::unitFileName(gDbFiles.slot(kIndexFileSlot).unit) +
                    " cannot be had";
  }
}

// Another open holds the lock: the process that holds it, for the refusal that names it.
// Where a lock file stands for the file's lock, the process it names. Else word 18 (WORD
// as last read), which the holder writes once it has the lock: an id not yet there (0,
// or this process's own, which a process of another machine may carry) is read again for
// a short while, and then taken as it stands. 0 when neither names the holder: a record
// lock of an open file description does not name its process.
int32_t busyHolder(int32_t word) {
  if (writeLock().holder() > 0) return writeLock().holder();
  constexpr int kTries = 50;
  const auto pause = std::chrono::milliseconds(1);
  for (int k = 0; k < kTries && (word == 0 || word == os::processId()); ++k) {
    std::this_thread::sleep_for(pause);
    word = lockWordOnDisk();
  }
  return word;
}

// Takes the lock for this process once the file's lock is won: this process's id into
// word 18, for every other reader of the file, and the index file closed and opened
// again so that the word is in the file. A non-zero word under a free file lock names a
// writer that ended without closing (a live writer by another name was turned away by
// askWriteLock): its lock is taken over, with one notice naming it,
// and what it left half done is put right after the model is found. Where the lock cannot
// be had at all nothing is written: the word alone never admits a writer. A lock
// another open holds is left as it is; DBLOCK tells the writers. A writer hands out its
// next index page past every page the file holds: page 1 is written after the pages it
// counts, and a writer that ended between them left it behind.
bool takeFreeLock(const ModelName& model) {
  takenOverFrom() = 0;
  const int32_t holder = gDbLevl.lockHolder;
  if (lockState() == LockState::Busy) {
    gDbLevl.lockHolder = busyHolder(holder);
    return true;
  }
  if (lockState() == LockState::Refused) return true;
  DbFileSlot& index = gDbFiles.slot(kIndexFileSlot);
  index.nextPage = static_cast<int32_t>(std::clamp<int64_t>(
      std::max<int64_t>(index.nextPage, io::unitRecords(index.unit) + 1), 0, INT32_MAX));
  // A hold kept across a pass left this process's id in the word.
  if (takenBack() && holder == os::processId()) return true;
  // This process's own id too: every close clears it, so it was left by a process of
  // another machine or container that carried the same id, or by a close that failed.
  if (holder != 0 && !takenBack()) {
    takenOverFrom() = holder;
    dbNotice("WRITE LOCK OF A WRITER THAT ENDED TAKEN OVER", {}, holder);
  }
  // Pages written before a pass and not yet forced stay owed.
  const bool owed = index.unsynced;
  gDbLevl.lockHolder = os::processId();
  gPgCur.word(kLockWord) = gDbLevl.lockHolder;
  PAGWR(kIndexHeaderClass, kHeaderPage, gPgCur.page());
  FILCLS(kIndexFile);
  if (!openDatabaseFile(kIndexFile, model, kModeOld)) {
    dbMessage(kIndexNotOpened, {}, model.codes);
    MSGE3(kCannotReopenLocked);
    return false;
  }
  PAGRD(kIndexHeaderClass, kHeaderPage, gPgCur.page());
  // The lock word needs no forcing to the disk: a crash leaves a lock to take over.
  index.unsynced = owed;
  return true;
}

// Finds the user and project levels "NONAME" and the model, by its name in databases of
// type 5000 and as the first model in use in the others; this loads its dataset
// directory.
bool findModel(const ModelName& model, int32_t typeCode) {
  const LevelName noname = levelName("NONAME*.");
  std::array<int32_t, kNameCodes> found{};
  int32_t search = 0;
  CTLF01(noname.codes, found, search);
  if (search >= 0) {
    gDbLevl.userLevelOpen = 1;
    CTLF02(noname.codes, found, search);
  }
  if (search == 0) {
    gDbLevl.projectLevelOpen = 1;
    CTLF03(typeCode == kFirstTypeCode ? model.codes : std::span<const int32_t>(noname.codes),
           typeCode, found, search);
  }
  if (search != 0) MSGE3(kCannotReconfigure);
  return search == 0;
}

// Reads data page 1 into BUFFER, checks that it belongs to the index file of TYPECODE
// and sets the data page size: word 4, or numbered setting 8 where the database does not
// record it. The data file is opened again with records of that size.
bool readDataHeader(std::span<int32_t> buffer, const ModelName& model, int32_t typeCode) {
  // Read past the end of an empty data file, page 1 is all zeros: its type code 0 then
  // tells that the files do not belong together.
  PAGRD(kDataHeaderClass, kHeaderPage, buffer);
  const auto word = [&](int32_t k) {
    return static_cast<size_t>(k) <= buffer.size() ? buffer[static_cast<size_t>(k - 1)] : 0;
  };
  if (word(kTypeCodeWord) != typeCode) {
    dbMessage(kIncompatible, {typeCode, word(kTypeCodeWord)});
    return false;
  }
  gDbLevl.recordLayout = typeCode;
  DbFileSlot& data = gDbFiles.slot(kDataFileSlot);
  data.nextPage = word(kNextPageWord);
  data.freeHead = word(kFreeHeadWord);
  data.headerBehind = false;
  int32_t pageSize = word(kPageSizeWord);
  if (pageSize == 0) pageSize = numberedSetting(kOldPageSizeSetting);
  if (PAGSIZ(pageSize) == 0) {
    dbMessage(kBadPageSize, {pageSize});
    return false;
  }
  if (pageSize == kSmallestDataPage) return true;
  PAGSET(pageSize);
  closeHeldPages(true);
  FILCLS(kDataFile);
  if (!openDatabaseFile(kDataFile, model, kModeOld)) {
    dbMessage(kDataNotOpened, {}, model.codes);
    return false;
  }
  return true;
}

// Pages handed out of the data file since its page 1 was last written would be handed
// out again by the next open, which reads the words from the file: they are written
// before the file closes.
void writeDataHeaderWords() {
  DbFileSlot& data = gDbFiles.slot(kDataFileSlot);
  if (!data.headerBehind) return;
  data.headerBehind = false;
  if (IOUNIT.openFlag(kDataFile) == 0 || data.pageSize < kFreeHeadWord) return;
  std::vector<int32_t> page(static_cast<size_t>(data.pageSize));
  PAGRD(kDataHeaderClass, kHeaderPage, page);
  page[kNextPageWord - 1] = data.nextPage;
  page[kFreeHeadWord - 1] = data.freeHead;
  PAGWR(kDataHeaderClass, kHeaderPage, page);
}

// The index file a create made and could not lock: closed and deleted, so that nothing
// of the model stays.
void forgetNewIndexFile(const ModelName& model) {
  writeLock().release();
  FILCLS(kIndexFile);
  int32_t status = 0;
  constexpr int32_t kDeleteForm = 3;
  constexpr int32_t kDeleteExisting = -2;
  FOUVRE(kIndexFile, model.codes, model.length(), kDeleteForm, kDeleteExisting, status);
  createdHere() = false;
}

// Closes the database open: DBCLOS when RUN_END, else the close of an open or a probe
// that only passes to another database.
void closeDatabase(bool runEnd);

}  // namespace

const std::string& writeLockRefusal() { return refusalText(); }

void FBCFIG(std::span<int32_t> buffer, std::span<const int32_t> name,
            std::span<const int32_t> model, std::span<const int32_t> title, int32_t& status) {
  status = 0;
  const LevelName superv = levelName("SUPERV*.");
  const LevelName noname = levelName("NONAME*.");
  closeDatabase(false);
  refusalText().clear();
  releaseLockAtEnds();
  countDatabaseOpening();

  const ModelName modelName{name.first(
      static_cast<size_t>(std::min(kModelNameCodes, static_cast<int32_t>(name.size()))))};
  const bool indexExists = fileExists(kIndexFile, modelName);
  if (indexExists) dbMessage(kIndexExists, {}, modelName.codes);
  const bool dataExists = fileExists(kDataFile, modelName);
  if (dataExists) dbMessage(kDataExists, {}, modelName.codes);
  if (indexExists || dataExists) {
    status = 1;
    return;
  }

  if (!openDatabaseFile(kIndexFile, modelName, kModeNew)) {
    MSGE3(kCannotOpenNewIndex);
    MSGE3(kCannotConfigure);
    status = 1;
    return;
  }
  createdHere() = true;
  // Locked before anything is written, so that nobody takes the files being made for
  // those of a create that ended unfinished. Another open may hold the new file's lock
  // for a moment (one that looks whether it is a create that never finished): asked
  // again for a while. A lock that cannot be had writes nothing: the new file goes.
  askWriteLock();
  constexpr int kTries = 50;
  for (int k = 0; k < kTries && lockState() == LockState::Busy; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    askWriteLock();
  }
  if (lockState() != LockState::Held) {
    if (lockState() == LockState::Busy) {
      refusalText() = "the write lock of the new file " +
                      io::unitFileName(gDbFiles.slot(kIndexFileSlot).unit) +
                      " is held by another process";
    }
    forgetNewIndexFile(modelName);
    status = 1;
    return;
  }

  int32_t pageSize = gDbLevl.hostPageSize;
  if (pageSize <= 0) pageSize = numberedSetting(kNewPageSizeSetting);
  if (PAGSIZ(pageSize) == 0) {
    dbMessage(kBadPageSize, {pageSize});
    status = 1;
    return;
  }
  PAGSET(pageSize);

  if (!openDatabaseFile(kDataFile, modelName, kModeNew)) {
    MSGE3(kCannotOpenNewData);
    MSGE3(kCannotConfigure);
    status = 1;
    return;
  }

  int32_t pageStatus = 0;
  DBPG1I(buffer, modelName.codes, modelName.length(), pageStatus);
  if (pageStatus != 0) {
    dbMessage(kIndexNotOpened, {}, modelName.codes);
    MSGE3(kCannotReopenLocked);
    status = 1;
    return;
  }

  CTLA01(superv.codes, buffer);
  CTLA01(noname.codes, buffer);
  gDbLevl.userLevelOpen = 1;
  CTLA02(noname.codes, buffer, 1, 1, 1);
  gDbLevl.projectLevelOpen = 1;
  Created c;
  DATTIM(c.day, c.month, c.year, c.hour, c.minute, c.second);
  CTLA03(buffer, model, noname.codes, title, c.day, c.month, c.year, c.hour, c.minute);

  gDbLevl.numberingMode = model.empty() ? 0 : model[0];
  ELTBLD(gDbLevl.recordLayout);
  status = 0;
}

void DBPG1I(std::span<int32_t> buffer, std::span<const int32_t> name, int32_t length,
            int32_t& status) {
  status = 0;
  gDbLevl.recordLayout = gDbLevl.currentTypeCode;
  Created c;
  DATTIM(c.day, c.month, c.year, c.hour, c.minute, c.second);

  PGINIT(kIndexHeaderClass, kHeaderPage, gPgCur.page());
  gPgCur.word(kPageSizeWord) = kIndexPageSize;
  gPgCur.word(kNextPageWord) = kNewIndexNextPage;
  gPgCur.word(kFreeHeadWord) = 0;
  gPgCur.word(kKindWord) = kDatabaseKind;
  putHeaderWords(gPgCur.page(), c);
  gDbLevl.lockHolder = os::processId();
  gPgCur.word(kLockWord) = gDbLevl.lockHolder;
  PAGWR(kIndexHeaderClass, kHeaderPage, gPgCur.page());

  FILCLS(kIndexFile);
  length = std::clamp(length, 0, static_cast<int32_t>(name.size()));
  if (!openDatabaseFile(kIndexFile, ModelName{name.first(static_cast<size_t>(length))}, kModeOld)) {
    status = 1;
    return;
  }
  DbFileSlot& index = gDbFiles.slot(kIndexFileSlot);
  index.nextPage = kNewIndexNextPage;
  index.freeHead = 0;
  PGINIT(kUserLevelClass, kUserLevelPage, gPgCur.page());
  PAGWR(kUserLevelClass, kUserLevelPage, gPgCur.page());

  DbFileSlot& data = gDbFiles.slot(kDataFileSlot);
  PGINIT(kDataHeaderClass, kHeaderPage, buffer);
  if (buffer.size() >= static_cast<size_t>(kLockWord)) {
    buffer[kPageSizeWord - 1] = data.pageSize;
    buffer[kNextPageWord - 1] = kNewDataNextPage;
    buffer[kFreeHeadWord - 1] = 0;
    putHeaderWords(buffer, c);
  }
  PAGWR(kDataHeaderClass, kHeaderPage, buffer);
  data.nextPage = kNewDataNextPage;
  data.freeHead = 0;
  data.headerBehind = false;
}

void TLBOPN(std::span<int32_t> buffer, std::span<const int32_t> name, int32_t length,
            int32_t& status) {
  status = 1;
  closeDatabase(false);
  refusalText().clear();
  releaseLockAtEnds();
  countDatabaseOpening();

  length = std::clamp(length, 0, static_cast<int32_t>(name.size()));
  const ModelName model{name.first(static_cast<size_t>(length))};
  int32_t typeCode = 0;
  if (!openExistingFiles(model)) return;
  askWriteLock();
  if (!readIndexHeader(typeCode) || !takeFreeLock(model) || !findModel(model, typeCode) ||
      !readDataHeader(buffer, model, typeCode)) {
    return;
  }
  ELTBLD(typeCode);
  // What a writer that ended without closing left half done is put right at once, while
  // this process holds the lock: nothing later may build on it.
  if (takenOverFrom() != 0) repairLoadCases(true);
  status = 0;
}

namespace {

constexpr int32_t kSummaryKey = kSummaryDatasetKey;
// The file-type opener's deletion: form 3, the existing file opened and closed with delete.
constexpr int32_t kDeleteForm = 3;
constexpr int32_t kDeleteExisting = -2;

// Record 103 of a plain model holds 1 in its state word; the summary record counts the
// load cases its run had added when it was written (kSummaryCounterWord).
constexpr int32_t kPlainModel = 1;
constexpr int32_t kLoadCaseStateWord = 1;
constexpr int32_t kLoadCaseNameWord = 2;
constexpr int32_t kLoadCaseNameCodes = 6;

// True when the open index file holds the model MODEL with its summary record (its first
// page in SUMMARY): a create or build that finished. The model record is then loaded.
// Nothing is reported; a page of another class ends a walk.
bool modelFinished(const ModelName& model, int32_t& summary) {
  IndexPage page{};
  if (io::readDirect(gDbFiles.slot(kIndexFileSlot).unit, kHeaderPage, page) != io::kIosOk) {
    return false;
  }
  const int32_t typeCode = page[kTypeCodeWord - 1];
  if (typeCode < kFirstTypeCode || typeCode > kLastTypeCode ||
      page[kKindWord - 1] != kDatabaseKind) {
    return false;
  }
  DbFileSlot& index = gDbFiles.slot(kIndexFileSlot);
  index.nextPage = page[kNextPageWord - 1];
  index.freeHead = page[kFreeHeadWord - 1];
  const LevelName noname = levelName("NONAME*.");
  std::array<int32_t, kNameCodes> found{};
  int32_t search = -1;
  CTLF01(noname.codes, found, search);
  if (search < 0) return false;
  CTLF02(noname.codes, found, search);
  if (search != 0) return false;
  CTLF03(typeCode == kFirstTypeCode ? model.codes : std::span<const int32_t>(noname.codes),
         typeCode, found, search);
  if (search != 0) return false;
  summary = 0;
  DSDIRF(kSummaryKey, summary);
  return summary > 0;
}

// Word K (from 1) of data page PAGE of the model's data file, read as it lies on the
// disk; the data file is opened and closed here. -1 when it cannot be read.
int32_t dataFileWord(const ModelName& model, int32_t page, int32_t k) {
  // The unit may still hold a file with pages in memory: they are written before it goes.
  closeHeldPages(false);
  PAGSET(kSmallestDataPage);
  if (!openDatabaseFile(kDataFile, model, kModeOld)) return -1;
  const int32_t unit = gDbFiles.slot(kDataFileSlot).unit;
  const auto wordAt = [unit](int64_t word, int32_t& value) {
    std::array<char, 4> bytes{};
    std::size_t got = 0;
    if (io::readBytes(unit, (word - 1) * 4, bytes, got) != io::kIosOk || got != bytes.size()) {
      return false;
    }
    uint32_t v = 0;
    for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<uint8_t>(bytes[static_cast<std::size_t>(b)]);
    value = static_cast<int32_t>(v);
    return true;
  };
  int32_t pageSize = 0, value = -1;
  if (wordAt(kPageSizeWord, pageSize)) {
    if (pageSize == 0) pageSize = numberedSetting(kOldPageSizeSetting);
    if (PAGSIZ(pageSize) == 0 || !wordAt(int64_t{page - 1} * pageSize + k, value)) value = -1;
  }
  closeHeldPages(true);
  FILCLS(kDataFile);
  return value;
}

// True when the loaded model, a plain one, has a load-case list with no load case in use
// while its summary record counts load cases (at least as many as the list holds
// deleted): the run that created the model added them before its summary, and the write
// that lists them never reached the disk (it ended at its close). Such a model holds
// nothing the host has not to write again.
bool loadCasesNeverMarked(const ModelName& model, int32_t summary) {
  if (gCtlRec.word(kModelClass, kStateWord) != kPlainModel) return false;
  int32_t head = 0;
  G103W8(head);
  if (head <= 0) return false;
  int32_t deleted = 0, last = 0;
  bool inUse = false;
  walkControlChain(kLoadCaseClass, head, last, [&](int32_t, int32_t) {
    const int32_t state = gCtlRec.word(kLoadCaseClass, kLoadCaseStateWord);
    if (state == 0) return ChainStep::Stop;
    if (state > 0) {
      inUse = true;
      return ChainStep::Stop;
    }
    ++deleted;
    return ChainStep::Next;
  });
  // The create's load cases were never listed: the list ends before the first of them
  // (or, as earlier releases wrote them, holds each deleted), and the summary counts them.
  if (inUse) return false;
  return std::max(deleted, 1) <= dataFileWord(model, summary, kSummaryCounterWord);
}

// The names of the load cases in use in the model whose record 103 is current, in list
// order (trailing blanks dropped).
std::vector<std::string> loadCasesInUse() {
  std::vector<std::string> names;
  int32_t head = 0;
  G103W8(head);
  if (head <= 0) return names;
  int32_t last = 0;
  walkControlChain(kLoadCaseClass, head, last, [&](int32_t, int32_t) {
    const int32_t state = gCtlRec.word(kLoadCaseClass, kLoadCaseStateWord);
    if (state == 0) return ChainStep::Stop;
    if (state > 0) {
      std::string name;
      for (int32_t c = 0; c < kLoadCaseNameCodes; ++c) {
        name.push_back(charOf(gCtlRec.word(kLoadCaseClass, kLoadCaseNameWord + c)));
      }
      name.erase(name.find_last_not_of(' ') + 1);
      names.push_back(name);
    }
    return ChainStep::Next;
  });
  return names;
}

void deleteModelFile(int32_t type, const ModelName& model) {
  int32_t status = 0;
  FOUVRE(type, model.codes, model.length(), kDeleteForm, kDeleteExisting, status);
}

}  // namespace

namespace {

// True when the files of MODEL, one of which exists, are those of a create or build that
// never finished (see modelNeverFinished). STANDING as for replaceUnfinishedModel.
bool neverFinished(const ModelName& model, bool index, StandingModel* standing) {
  // A data file without its index file belongs to no model.
  if (!index) return true;
  closeDatabase(false);
  if (!openDatabaseFile(kIndexFile, model, kModeOld)) return false;
  askWriteLock();
  // Nobody writes the files, and they hold no finished model, or one whose create
  // ended at its close: its load cases were never marked whole, and the create that is
  // done again writes them anew.
  int32_t summary = 0;
  const bool held = lockState() == LockState::Held;
  const bool finished = held && modelFinished(model, summary);
  const bool unfinished = held && (!finished || loadCasesNeverMarked(model, summary));
  if (standing != nullptr && finished && !unfinished) {
    standing->finished = true;
    standing->loadCases = loadCasesInUse();
  }
  if (standing != nullptr && lockState() == LockState::Busy) {
    standing->written = true;
    standing->writer = busyHolder(lockWordOnDisk());
  }
  closeDatabase(false);
  CTLCLR(kFirstControlClass - 1);
  return unfinished;
}

ModelName modelOf(std::span<const int32_t> name) {
  return ModelName{name.first(
      static_cast<size_t>(std::min(kModelNameCodes, static_cast<int32_t>(name.size()))))};
}

}  // namespace

bool modelWrittenElsewhere(std::span<const int32_t> name, int32_t& writer) {
  writer = 0;
  const ModelName model = modelOf(name);
  if (!fileExists(kIndexFile, model)) return false;
  closeDatabase(false);
  if (!openDatabaseFile(kIndexFile, model, kModeOld)) return false;
  askWriteLock();
  const bool busy = lockState() == LockState::Busy;
  if (busy) writer = busyHolder(lockWordOnDisk());
  closeDatabase(false);
  return busy;
}

bool modelNeverFinished(std::span<const int32_t> name) {
  const ModelName model = modelOf(name);
  const bool index = fileExists(kIndexFile, model);
  if (!index && !fileExists(kDataFile, model)) return false;
  return neverFinished(model, index, nullptr);
}

bool replaceUnfinishedModel(std::span<const int32_t> name, StandingModel* standing) {
  const ModelName model = modelOf(name);
  const bool index = fileExists(kIndexFile, model);
  const bool data = fileExists(kDataFile, model);
  if (!index && !data) return false;
  if (!neverFinished(model, index, standing)) return false;
  deleteModelFile(kIndexFile, model);
  deleteModelFile(kDataFile, model);
  return !fileExists(kIndexFile, model) && !fileExists(kDataFile, model);
}

void forceDataFile(const char* routine) {
  flushHeldPages();
  DbFileSlot& slot = gDbFiles.slot(kDataFileSlot);
  if (!slot.unsynced || slot.unit < 0 || !io::unitIsOpen(slot.unit)) return;
  if (io::unitSync(slot.unit) != io::kIosOk) {
    noteStopCause(kTransferFailedCode, std::string(routine) + ": " +
                                           io::unitFileName(slot.unit) +
                                           " could not be forced to the disk");
    processStop(1, true);
  }
  slot.unsynced = false;
}

void DBLOCK(int32_t mode, int32_t& result) {
  if (mode == kLockQuery) {
    const int32_t holder = gDbLevl.lockHolder;
    // This process's id in the word is its lock only when the file's lock is its own
    // too: a process of another machine or container may carry the same id.
    const bool own = holder == os::processId() && lockState() != LockState::Busy &&
                     lockState() != LockState::Refused;
    // A holder below 0 is no process id (a damaged or foreign file; -2^31 cannot even be
    // negated): the word as it stands answers, negative, as another process's lock.
    result = own ? kHeld : holder < 0 ? holder : -holder;
    return;
  }
  gDbLevl.lockHolder = 0;
}

void LOCKCL(int32_t mode) {
  if (mode == kOwnLockOnly) {
    int32_t held = 0;
    DBLOCK(kLockQuery, held);
    if (held != kHeld) return;
  }
  IndexPage page{};
  PAGRD(kIndexHeaderClass, kHeaderPage, page);
  // The word in the file decides: a lock another process took meanwhile is its own.
  if (mode == kOwnLockOnly && page[kLockWord - 1] != os::processId()) return;
  page[kLockWord - 1] = 0;
  PAGWR(kIndexHeaderClass, kHeaderPage, page);
}

namespace {

// The hold of the database closing (index file CLOSING on UNIT) kept across a pass: its
// lock becomes the kept one, the other lock the open database's.
void keepHold(const io::FileIdentity& closing, int32_t unit) {
  std::string file = io::unitFileName(unit);
  KeptHold& kept = keptHold();
  if (kept.active) releaseKeptHold();
  kept.file = std::move(file);
  kept.active = true;
  kept.database = closing;
  kept.lock = openLockNumber();
  kept.created = createdHere();
  kept.dataUnsynced = false;
  kept.indexUnsynced = false;
  openLockNumber() = 1 - kept.lock;
}

void closeDatabase(bool runEnd) {
  writeDataHeaderWords();
  // A page that cannot be written stops here, naming it, as its write would have.
  flushHeldPages();
  io::FileIdentity closing;
  bool keep = false;
  if (indexFileOpen()) {
    const int32_t unit = gDbFiles.slot(kIndexFileSlot).unit;
    closing = io::unitIdentity(unit);
    int32_t held = 0;
    DBLOCK(kLockQuery, held);
    // A close that only passes to another database leaves the load cases added to this
    // one waiting, with its lock: made visible at every pass, an append onto an assembly
    // would list each at its own dataset, and another writer could take the list's end.
    keep = !runEnd && held == kHeld && loadCasesPendingIn(closing);
    if (keep) {
      PGSAVE(kIndexHeaderClass);
      keepHold(closing, unit);
    } else if (held == kHeld) {
      // The pages on the disk first, then the marks that vouch for them: a mark that
      // reached the disk before the values it calls whole would outlive a crash without
      // them. When a force fails no mark is written, so the load cases stay deleted and
      // the host writes them again.
      PGSAVE(kIndexHeaderClass);
      std::string failure = syncDatabaseFiles();
      if (!failure.empty()) {
        failure =
            "DBCLOS: " + failure + " could not be forced to the disk" + standingWithoutMarks();
      } else if (!commitLoadCases()) {
        failure = loadCaseCommitFailure() + standingWithoutMarks();
      } else {
        // What the commit wrote is owed a force; the lock word cleared after it is not.
        const bool marked = gDbFiles.slot(kIndexFileSlot).unsynced;
        failure = clearOwnLockWord();
        if (failure.empty()) failure = forceMarksAndCreation(marked);
        if (!failure.empty()) failure += standingAfterMarks();
      }
      if (!failure.empty()) {
        noteStopCause(kTransferFailedCode, failure);
        processStop(1, true);
      }
    }
    if (!keep) LOCKCL(kOwnLockOnly);
    FILCLS(kIndexFile);
    int32_t unused = 0;
    DBLOCK(kLockForget, unused);
  }
  writeLock().release();
  lockState() = LockState::None;
  takenBack() = false;
  closeHeldPages(true);
  FILCLS(kDataFile);
  if (keep) {
    // Forced at the last close, with the pages written after the pass.
    keptHold().dataUnsynced = gDbFiles.slot(kDataFileSlot).unsynced;
    keptHold().indexUnsynced = gDbFiles.slot(kIndexFileSlot).unsynced;
  } else {
    forgetLoadCasesOf(closing);
  }
  // The next files opened start with nothing to force.
  createdHere() = false;
  gDbFiles.slot(kIndexFileSlot).unsynced = false;
  gDbFiles.slot(kDataFileSlot).unsynced = false;
  // A hold kept for load cases the run has abandoned meanwhile is let go.
  if (keptHold().active && !loadCasesPendingIn(keptHold().database)) releaseKeptHold();
  // Counted last: the load cases of the database closed are marked whole above.
  countDatabaseOpening();
}

}  // namespace

void DBCLOS() { closeDatabase(true); }

void dropDatabase() {
  const io::FileIdentity dropped =
      indexFileOpen() ? io::unitIdentity(gDbFiles.slot(kIndexFileSlot).unit) : io::FileIdentity{};
  countDatabaseOpening();
  releaseOwnLockOnce(false);
  gDbFiles.slot(kDataFileSlot).headerBehind = false;
  endHeldPages(true);
  FILCLS(kIndexFile);
  FILCLS(kDataFile);
  int32_t unused = 0;
  DBLOCK(kLockForget, unused);
  forgetLoadCasesOf(dropped);
  releaseKeptHoldOnce();
}

void SETDEF() {
  gDbFiles.slot(kIndexFileSlot).pageSize = kIndexPageSize;
  gDbFiles.slot(kDataFileSlot) = {};
}

void DBENDS() {
  JRNEND();
  GFXCLS(kCloseGraphics);
  // Released before the files close, so that no end of the run leaves this process's
  // lock behind to refuse every later writer. A database still open here is one a stop
  // broke off (a normal end closed it first): its unfinished load cases stay deleted.
  releaseOwnLockOnce(false);
  endHeldPages(true);
  FILCLS(kCloseAll);
  writeLock().release();
  lockState() = LockState::None;
  releaseKeptHoldOnce();
}

void JRNEND() {
  if (IOUNIT.openFlag(kArchiveFile) == 0) return;
  const std::string record = fmt::format1("(1X, I4)", {kArchiveEnd});
  if (io::writeRecord(unitOfType(kArchiveFile), record) != io::kIosOk) MSGE3(kCannotWriteArchive);
  FILCLS(kArchiveFile);
}

void DBCNTW() {
  const DbFileSlot& index = gDbFiles.slot(kIndexFileSlot);
  if (index.nextPage == 0) return;
  IndexPage page{};
  PAGRD(kIndexHeaderClass, kHeaderPage, page);
  page[kNextPageWord - 1] = index.nextPage;
  page[kFreeHeadWord - 1] = index.freeHead;
  PAGWR(kIndexHeaderClass, kHeaderPage, page);
}

void DBSTAT(int32_t& value) { value = gCtlRec.word(kModelClass, kStateWord); }

void DBCTRW(int32_t& nodes, int32_t& elements, int32_t& loadCases) {
  nodes = gCtlRec.word(kModelClass, kCountersWord);
  elements = gCtlRec.word(kModelClass, kCountersWord + 1);
  loadCases = gCtlRec.word(kModelClass, kCountersWord + 2);
}

}  // namespace kvr
