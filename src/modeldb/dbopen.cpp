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
#include "modeldb/dbhold.h"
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

// The codes of the opener.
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

constexpr int32_t kCloseGraphics = 1;

// Model record words that DBCTRW reads.
constexpr int32_t kCountersWord = 13;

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

int32_t unitOfType(int32_t type) { return IOUNIT.slot(fileTypeRow(type)->openSlot); }

// The model's name codes, as the file-type opener takes them.
struct ModelName {
  std::span<const int32_t> codes;
  int32_t length() const { return static_cast<int32_t>(codes.size()); }
};

// Opens file TYPE (the index or the data file) of MODEL for direct access with MODE, the
// data file with records of the page size PAGSET set; the unit becomes the file slot's
// unit. Answers true when the file is open.
bool openDatabaseFile(int32_t type, const ModelName& model, int32_t mode) {
  int32_t status = 0;
  FOUVRE(type, model.codes, model.length(), kFormDirect, mode, status,
         gDbFiles.slot(kDataFileSlot).pageSize);
  gDbFiles.slot(type == kIndexFileType ? kIndexFileSlot : kDataFileSlot).unit = unitOfType(type);
  // The data pages are written by the lock's holder alone and read in order by the walks
  // over a dataset; the index file's first page carries the lock, which another process
  // may take over meanwhile, and is read from the file each time.
  if (status == 0 && type != kIndexFileType) io::allowReadAhead(unitOfType(type));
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

// Opens the index and the data file of an existing database, the data file with the
// smallest data page until its page 1 tells the database's own.
bool openExistingFiles(const ModelName& model) {
  const bool indexMissing = !fileExists(kIndexFileType, model);
  if (indexMissing) dbMessage(kNoIndexFile, {}, model.codes);
  const bool dataMissing = !fileExists(kDataFileType, model);
  if (dataMissing) dbMessage(kNoDataFile, {}, model.codes);
  if (indexMissing || dataMissing) return false;

  const bool indexOpen = openDatabaseFile(kIndexFileType, model, kModeOld);
  if (!indexOpen) dbMessage(kIndexNotOpened, {}, model.codes);
  PAGSET(kSmallestDataPage);
  const bool dataOpen = openDatabaseFile(kDataFileType, model, kModeOld);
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

// True when index page 1 in the file is still what readIndexHeader read into PGCUR; a
// page that cannot be read again says nothing here (the writes meet the failure).
bool headerUnchanged() {
  const IndexHeaderOnDisk now = indexHeaderOnDisk();
  return !now.read() || std::equal(now.page.begin(), now.page.end(), gPgCur.words.begin());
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
  const int32_t holder = gDbLevl.lockHolder;
  const HoldState state = holdState();
  if (state == HoldState::Busy) {
    gDbLevl.lockHolder = busyHolder(holder);
    return true;
  }
  if (state == HoldState::Refused) return true;
  DbFileSlot& index = gDbFiles.slot(kIndexFileSlot);
  index.nextPage = static_cast<int32_t>(std::clamp<int64_t>(
      std::max<int64_t>(index.nextPage, io::unitRecords(index.unit) + 1), 0, INT32_MAX));
  // A hold kept across a pass left this process's id in the word.
  const bool takenBack = state == HoldState::TakenBack;
  if (takenBack && holder == os::processId()) return true;
  // Page 1 as the file holds it now, against what was read of it, and its word against the
  // one the lock's judgement read: a writer that reached the model by another name and
  // could not be seen may have written it since (its id, or the words of a run it finished
  // meanwhile). That writer's is the model then: BUSY, and nothing is written.
  if (!takenBack && (!wordAsJudged(holder) || !headerUnchanged())) {
    const int32_t writer = lockWordOnDisk().value_or(0);
    lockWrittenMeanwhile(writer);
    gDbLevl.lockHolder = busyHolder(writer);
    return true;
  }
  // A copy's lock file or mark taken over: the writer it names runs, on the original.
  const int32_t copyOf = lockCopyTakenOver();
  if (!takenBack && copyOf != 0) {
    dbNotice("WRITE LOCK OF A COPY MADE WHILE WRITTEN TAKEN OVER", {}, copyOf);
  }
  // This process's own id too: every close clears it, so it was left by a process of
  // another machine or container that carried the same id, or by a close that failed. A
  // process of the word's id that runs is not said to have ended: it writes another file
  // (the original of a copy) or is another process given the id since.
  if (holder != 0 && !takenBack) {
    lockTakenOver(holder);
    dbNotice(wordWriterRuns(holder) ? "WRITE LOCK OF A PROCESS NOT WRITING IT TAKEN OVER"
                                    : "WRITE LOCK OF A WRITER THAT ENDED TAKEN OVER",
             {}, holder);
  }
  // Pages written before a pass and not yet forced stay owed.
  const bool owed = index.unsynced;
  gDbLevl.lockHolder = os::processId();
  // The word alone: the words beside it stay the last writer's, also those of a writer
  // that could not be seen and wrote page 1 since it was read here.
  PAGWRWORD(kIndexHeaderClass, kHeaderPage, kLockWord, gDbLevl.lockHolder);
  FILCLS(kIndexFileType);
  if (!openDatabaseFile(kIndexFileType, model, kModeOld)) {
    dbMessage(kIndexNotOpened, {}, model.codes);
    MSGE3(kCannotReopenLocked);
    return false;
  }
  PAGRD(kIndexHeaderClass, kHeaderPage, gPgCur.page());
  // The next-page word and free-page head as the file holds them now.
  index.nextPage = static_cast<int32_t>(std::clamp<int64_t>(
      std::max<int64_t>({index.nextPage, gPgCur.word(kNextPageWord),
                         io::unitRecords(index.unit) + 1}),
      0, INT32_MAX));
  index.freeHead = gPgCur.word(kFreeHeadWord);
  // The lock word needs no forcing to the disk: a crash leaves a lock to take over.
  index.unsynced = owed;
  // Another writer that wrote its id between the look above and this write has it
  // overwritten, and finds that out before its next write; one that wrote it after this
  // write keeps the model, and this open is BUSY.
  const int32_t written = gPgCur.word(kLockWord);
  if (written != gDbLevl.lockHolder) {
    lockWrittenMeanwhile(written);
    gDbLevl.lockHolder = busyHolder(written);
    return true;
  }
  lockWordWritten();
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
  FILCLS(kDataFileType);
  if (!openDatabaseFile(kDataFileType, model, kModeOld)) {
    dbMessage(kDataNotOpened, {}, model.codes);
    return false;
  }
  // The data file opened again: the guard of the run's word goes on watching its page 1.
  lockWordWritten();
  return true;
}

// The index file a create made and could not lock: closed and deleted, so that nothing
// of the model stays.
void forgetNewIndexFile(const ModelName& model) {
  FILCLS(kIndexFileType);
  int32_t status = 0;
  constexpr int32_t kDeleteForm = 3;
  constexpr int32_t kDeleteExisting = -2;
  FOUVRE(kIndexFileType, model.codes, model.length(), kDeleteForm, kDeleteExisting, status);
}

}  // namespace

void FBCFIG(std::span<int32_t> buffer, std::span<const int32_t> name,
            std::span<const int32_t> model, std::span<const int32_t> title, int32_t& status) {
  status = 0;
  const LevelName superv = levelName("SUPERV*.");
  const LevelName noname = levelName("NONAME*.");
  beginOpen();

  const ModelName modelName{name.first(
      static_cast<size_t>(std::min(kModelNameCodes, static_cast<int32_t>(name.size()))))};
  const bool indexExists = fileExists(kIndexFileType, modelName);
  if (indexExists) dbMessage(kIndexExists, {}, modelName.codes);
  const bool dataExists = fileExists(kDataFileType, modelName);
  if (dataExists) dbMessage(kDataExists, {}, modelName.codes);
  if (indexExists || dataExists) {
    status = 1;
    return;
  }

  if (!openDatabaseFile(kIndexFileType, modelName, kModeNew)) {
    MSGE3(kCannotOpenNewIndex);
    MSGE3(kCannotConfigure);
    status = 1;
    return;
  }
  // Locked before anything is written, so that nobody takes the files being made for
  // those of a create that ended unfinished. Another open may hold the new file's lock
  // for a moment (one that looks whether it is a create that never finished): asked
  // again for a while. A lock that cannot be had writes nothing: the new file goes.
  askWriteLock();
  constexpr int kTries = 50;
  for (int k = 0; k < kTries && holdState() == HoldState::Busy; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    askWriteLock();
  }
  if (holdState() != HoldState::Held) {
    if (holdState() == HoldState::Busy) newFileLockBusy();
    forgetNewIndexFile(modelName);
    status = 1;
    return;
  }
  databaseCreated();

  int32_t pageSize = gDbLevl.hostPageSize;
  if (pageSize <= 0) pageSize = numberedSetting(kNewPageSizeSetting);
  if (PAGSIZ(pageSize) == 0) {
    dbMessage(kBadPageSize, {pageSize});
    status = 1;
    return;
  }
  PAGSET(pageSize);

  if (!openDatabaseFile(kDataFileType, modelName, kModeNew)) {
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

  FILCLS(kIndexFileType);
  length = std::clamp(length, 0, static_cast<int32_t>(name.size()));
  const ModelName model{name.first(static_cast<size_t>(length))};
  if (!openDatabaseFile(kIndexFileType, model, kModeOld)) {
    status = 1;
    return;
  }
  lockWordWritten();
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
  beginOpen();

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
  if (lockTakenOverFrom() != 0) repairLoadCases(true);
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
  if (!openDatabaseFile(kDataFileType, model, kModeOld)) return -1;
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
  FILCLS(kDataFileType);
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
  passDatabase();
  if (!openDatabaseFile(kIndexFileType, model, kModeOld)) return false;
  askWriteLock();
  // Nobody writes the files, and they hold no finished model, or one whose create
  // ended at its close: its load cases were never marked whole, and the create that is
  // done again writes them anew.
  int32_t summary = 0;
  const bool held = holdState() == HoldState::Held || holdState() == HoldState::TakenBack;
  const bool finished = held && modelFinished(model, summary);
  const bool unfinished = held && (!finished || loadCasesNeverMarked(model, summary));
  if (standing != nullptr && finished && !unfinished) {
    standing->finished = true;
    standing->loadCases = loadCasesInUse();
  }
  if (standing != nullptr && holdState() == HoldState::Busy) {
    standing->written = true;
    standing->writer = busyHolder(lockWordOnDisk().value_or(0));
  }
  passDatabase();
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
  if (!fileExists(kIndexFileType, model)) return false;
  passDatabase();
  if (!openDatabaseFile(kIndexFileType, model, kModeOld)) return false;
  askWriteLock();
  const bool busy = holdState() == HoldState::Busy;
  if (busy) writer = busyHolder(lockWordOnDisk().value_or(0));
  passDatabase();
  return busy;
}

bool modelNeverFinished(std::span<const int32_t> name) {
  const ModelName model = modelOf(name);
  const bool index = fileExists(kIndexFileType, model);
  if (!index && !fileExists(kDataFileType, model)) return false;
  return neverFinished(model, index, nullptr);
}

bool replaceUnfinishedModel(std::span<const int32_t> name, StandingModel* standing) {
  const ModelName model = modelOf(name);
  const bool index = fileExists(kIndexFileType, model);
  const bool data = fileExists(kDataFileType, model);
  if (!index && !data) return false;
  if (!neverFinished(model, index, standing)) return false;
  deleteModelFile(kIndexFileType, model);
  deleteModelFile(kDataFileType, model);
  return !fileExists(kIndexFileType, model) && !fileExists(kDataFileType, model);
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

void SETDEF() {
  gDbFiles.slot(kIndexFileSlot).pageSize = kIndexPageSize;
  gDbFiles.slot(kDataFileSlot) = {};
}

void DBENDS() {
  JRNEND();
  GFXCLS(kCloseGraphics);
  endDatabaseSession();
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
