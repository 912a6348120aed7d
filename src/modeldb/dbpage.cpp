// SPDX-License-Identifier: MIT
// The database page layer: the page checks, PAGRD and PAGWR, the pseudo-units, page
// allocation, the page-buffer slots of the loaders and the data page size. Beneath it, and
// never calling back up: the held pages that the data file's transfers go through
// (heldpages.cpp), and the raw transfer with its dialogue (pageio.cpp).

#include "modeldb/dbpage.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "modeldb/dbfiles.h"
#include "modeldb/dblevl.h"
#include "modeldb/headpage.h"
#include "modeldb/idxlay.h"
#include "modeldb/own/ctlrec.h"
#include "modeldb/own/dbfiles.h"
#include "modeldb/own/dblevl.h"
#include "modeldb/own/dbpage.h"
#include "modeldb/own/heldpages.h"
#include "modeldb/own/idxlay.h"
#include "modeldb/own/pageio.h"
#include "platform/filelock.h"
#include "platform/fmtedit.h"
#include "platform/stop.h"
#include "platform/unitio.h"
#include "runtime/console.h"
#include "runtime/filtyp.h"
#include "runtime/fouvre.h"
#include "runtime/ftext.h"
#include "runtime/iounit.h"

namespace kvr {
namespace {

// The valid data-file page sizes: 255 x 8, x 16, x 32, x 64, x 128.
constexpr std::array<int32_t, 5> kDataPageSizes = {2040, 4080, 8160, 16320, 32640};

// The " ERROR 300" block of a page number of 0 or below, then the end of the run.
[[noreturn]] void pageOutOfRange(int32_t page, int32_t unit, RecordIo direction) {
  const int32_t out = IOUNIT.slot(kSlotTerminalOutput);
  io::writeRecord(out, " ERROR 300 : DATA BASE ERROR :");
  if (direction == RecordIo::Write) {
    io::writeRecord(out, " ATTEMPT TO WRITE A PAGE WHICH IS OUTSIDE");
    io::writeRecord(out, "  THE RANGE ASSIGNED TO THIS FILE");
  } else {
    io::writeRecord(out, " ATTEMPT TO READ A PAGE WHICH IS OUTSIDE");
    io::writeRecord(out, " THE RANGE ASSIGNED TO THIS FILE");
  }
  io::writeRecord(out, fmt::format1("(' PAGE NUMBER =',I10,10X,'UNIT =',I4)", {page, unit}));
  io::writeRecord(out, " *** RUN TERMINATED ***");
  noteStopCause(kTransferFailedCode,
                std::string(direction == RecordIo::Write ? "PAGWR" : "PAGRD") + ": page " +
                    std::to_string(page) + " outside the range of file " +
                    io::unitFileName(unit));
  if (direction == RecordIo::Read) {
    if (unit == gDbFiles.slot(kIndexFileSlot).unit) {
      io::writeRecord(out, " DATA BASE INDEX FILE");
    } else if (unit == gDbFiles.slot(kDataFileSlot).unit) {
      io::writeRecord(out, " DATA BASE DATA FILE");
    }
  }
  STOPRN(kAbortRun);
  // The run ends with a set abort flag; should it come back, nothing may be transferred.
  processStop(1, true);
}

// What goes before a write of page PAGE of class CLS to the file of SLOT: the file owes a
// force, and the data pages page 1 or an index page may name reach the file first. False,
// with nothing to be written, where QUIET and they could not.
bool beforeWrite(int32_t cls, int32_t page, DbFileSlot& slot, bool quiet) {
  slot.unsynced = true;
  // A page of the index file names data pages, and data page 1 counts them: the pages go
  // to the file before it.
  if (PAGCLS(cls) == kIndexFileSlot || page == kHeaderPage) {
    if (!pagesBeforeNames(quiet)) return false;
    checkHeldPages(HeldCheck::BeforeNames);
  }
  return true;
}

// After a write of page PAGE of class CLS from WORDS: what is kept in memory of an index
// page shows what the file now holds.
void afterWrite(int32_t cls, int32_t page, std::span<const int32_t> words) {
  if (PAGCLS(cls) == kIndexFileSlot) indexPageWritten(cls, page, words);
}

// The guard of word 18 (guardLockWord), and what it watches where a lock file holds the
// lock: page 1 of each file as this run last wrote or read it. The index page whole; of
// the data page its head, the first words, where the page size, the next-page word and the
// free-page head (which any writer storing a dataset changes) and the database's words
// stand (the rest of the page is 0), so that the look costs the same whatever the page
// size. A page whose write was begun and did not come back is not known, and is not
// compared until it is written or read again.
inline constexpr int32_t kDataHeadWords = kIndexPageSize;
struct WordGuard {
  int32_t owner = 0;
  void (*taken)(int32_t found) = nullptr;
  bool watch = false;
  IndexPage index{};
  bool indexKnown = false;
  std::array<int32_t, kDataHeadWords> data{};
  bool dataKnown = false;
  // A read of either page found it other than this run left it: another writer's doing,
  // held until the guard next looks.
  bool changed = false;
};
WordGuard gWordGuard;

// The watched page 1 of file SLOT: its words and whether they are known; null where the
// watch is off.
struct WatchedHeader {
  std::span<int32_t> words;
  bool* known = nullptr;
};
WatchedHeader watchedHeader(int32_t slot) {
  WordGuard& g = gWordGuard;
  if (!g.watch) return {};
  if (slot == kIndexFileSlot) return {g.index, &g.indexKnown};
  return {g.data, &g.dataKnown};
}

// Page 1 of file SLOT is about to be written: until the write comes back, what the file
// holds of it is not known.
void headerWriteBegins(int32_t slot) {
  if (const WatchedHeader w = watchedHeader(slot); w.known != nullptr) *w.known = false;
}

// Page 1 of file SLOT was read into WORDS (as far as they reach), or written from them
// (the words past them as 0): what the file holds of it now. A read that finds the page
// otherwise than this run last wrote or read it is noted.
void headerTransferred(int32_t slot, std::span<const int32_t> words, RecordIo direction) {
  const WatchedHeader w = watchedHeader(slot);
  if (w.known == nullptr) return;
  const size_t n = std::min(words.size(), w.words.size());
  if (direction == RecordIo::Read) {
    if (*w.known && !std::equal(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(n),
                                w.words.begin())) {
      gWordGuard.changed = true;
    }
    // A short read leaves the words past it as they were known.
    std::copy_n(words.begin(), n, w.words.begin());
    return;
  }
  std::copy_n(words.begin(), n, w.words.begin());
  std::fill(w.words.begin() + static_cast<std::ptrdiff_t>(n), w.words.end(), 0);
  *w.known = true;
}

// True when another writer's doing is seen on page 1 of either file, HEADER being index
// page 1 as just read from the file: a read of this run found either page changed, or
// either now differs from what this run last wrote or read of it. Nothing where the watch
// is off. A data page 1 that cannot be read says nothing: the writes meet the failure.
bool headersChangedElsewhere(const IndexPage& header) {
  WordGuard& g = gWordGuard;
  if (!g.watch) return false;
  if (g.changed) return true;
  if (g.indexKnown && header != g.index) return true;
  if (!g.dataKnown) return false;
  std::array<int32_t, kDataHeadWords> head{};
  const int32_t rc = io::readDirectWords(gDbFiles.slot(kDataFileSlot).unit, 1, head);
  return (rc == io::kIosOk || rc == io::kIosEnd) && head != g.data;
}

// Before a write of index page PAGE from WORDS where the guard stands: index page 1 as the
// file holds it read first. Answers false, with nothing to be written, where another
// process took the lock (the guard's TAKEN has been called).
bool guardedIndexWrite(int32_t page, std::span<int32_t> words) {
  if (gWordGuard.owner == 0) return true;
  const IndexHeaderOnDisk header = indexHeaderOnDisk();
  const std::optional<int32_t> found = header.lockWord();
  if (!lockStillThisRuns(header, gWordGuard.owner, nullptr)) {
    const WordGuard guard = std::exchange(gWordGuard, WordGuard{});
    if (guard.taken != nullptr) guard.taken(found.value_or(guard.owner));
    return false;
  }
  if (found && page == kHeaderPage && words.size() >= static_cast<size_t>(kLockWord)) {
    words[kLockWord - 1] = *found;
  }
  return true;
}

void pageTransfer(int32_t cls, int32_t page, std::span<int32_t> buffer, RecordIo direction) {
  const int32_t s = PAGCLS(cls);
  DbFileSlot& slot = gDbFiles.slot(s);
  if (page <= 0) pageOutOfRange(page, slot.unit, direction);
  if (direction == RecordIo::Write && s == kIndexFileSlot && !guardedIndexWrite(page, buffer)) {
    return;
  }
  if (direction == RecordIo::Write) beforeWrite(cls, page, slot, false);
  if (s == kDataFileSlot) {
    const bool done = heldTransfer(cls, page, buffer, direction, slot);
    checkHeldPages(HeldCheck::ThisPage);
    if (done) return;
  }
  const bool header = page == kHeaderPage && slot.unit >= 0;
  if (header && direction == RecordIo::Write) headerWriteBegins(s);
  PAGDSP(buffer, page, slot.pageSize, direction, slot.unit);
  if (header) headerTransferred(s, firstWords(buffer, slot.pageSize), direction);
  if (direction == RecordIo::Write) afterWrite(cls, page, buffer);
}

}  // namespace

// The pseudo-units: logical pages kept as pieces of B words on three scratch files.
namespace {

// The scratch files, opened at first use without a name as unformatted direct-access
// scratch files of record length B.
constexpr int32_t kSlotScratchType = 12;
constexpr int32_t kStreamScratchType = 13;
constexpr int32_t kHalfBufferScratchType = 23;
constexpr int32_t kDirectForm = 3;
constexpr int32_t kScratchMode = 5;

// The high-water words of IDXLAY: the highest slot written on the slot scratch file and
// the last record written on the stream scratch file. Both start at 0.
constexpr int32_t kSlotHighWaterWord = 1;
constexpr int32_t kStreamHighWaterWord = 2;

int32_t& slotHighWater() { return gIdxLay.word(kSlotHighWaterWord); }
int32_t& streamHighWater() { return gIdxLay.word(kStreamHighWaterWord); }

// The unit of scratch file TYPE, opened now when it is not open yet. A failed open leaves
// the unit unconnected; the transfers then fail through the RANDIO dialogue.
int32_t scratchUnit(int32_t type) {
  if (IOUNIT.openFlag(type) == 0) {
    int32_t status = 0;
    FOUVRE(type, {}, 0, kDirectForm, kScratchMode, status);
  }
  return IOUNIT.slot(fileTypeRow(type)->openSlot);
}

// Piece I (from 1) of BUFFER: words (i - 1) x B + 1 to i x B, cut at the capacity.
std::span<int32_t> piece(std::span<int32_t> buffer, int64_t i, int32_t b) {
  const int64_t first = std::min<int64_t>((i - 1) * b, static_cast<int64_t>(buffer.size()));
  return buffer.subspan(static_cast<size_t>(first));
}

// The used length of the page in BUFFER (its word 5); 0 for a buffer that has none.
int64_t usedLength(std::span<const int32_t> buffer) {
  return buffer.size() >= static_cast<size_t>(kUsedLengthWord) ? buffer[kUsedLengthWord - 1] : 0;
}

int32_t streamTransfer(std::span<int32_t> buffer, int32_t page, RecordIo direction, int32_t unit,
                       int32_t b) {
  const int32_t file = scratchUnit(kStreamScratchType);
  const int64_t pieces = DBPARM.scratchSize2 / b;
  int32_t& start = unit == kStream4 ? gPsUnit.stream4Start : gPsUnit.stream8Start;
  if (direction == RecordIo::Write) {
    int32_t& h = streamHighWater();
    if (page <= 1) start = h;
    const int64_t used = usedLength(buffer);
    for (int64_t i = 1; i <= pieces && (i - 1) * b + 1 <= used; ++i) {
      ++h;
      transferRecord(piece(buffer, i, b), h, b, direction, file);
    }
    return h;
  }
  int32_t& cursor = gPsUnit.readCursor;
  if (page <= 1) cursor = start;
  for (int64_t i = 1; i == 1 || (i <= pieces && (i - 1) * b + 1 <= usedLength(buffer)); ++i) {
    ++cursor;
    transferRecord(piece(buffer, i, b), cursor, b, direction, file);
  }
  return cursor;
}

// Transfers the N2 pieces of block K (from 1) of records (k - 1) x N2 + 1 to k x N2.
void blockTransfer(std::span<int32_t> buffer, int64_t k, int64_t n2, RecordIo direction,
                   int32_t file, int32_t b) {
  for (int64_t i = 1; i <= n2; ++i) {
    transferRecord(piece(buffer, i, b), (k - 1) * n2 + i, b, direction, file);
  }
}

// The first slot of pseudo-unit UNIT; units -5, -6, -9 and -10 share theirs.
int32_t slotBase(int32_t unit) {
  if (unit == -7) return 1;
  if (isSharedSlotUnit(unit)) return 2;
  return 0;
}

int32_t slotTransfer(std::span<int32_t> buffer, int32_t page, RecordIo direction, int32_t unit,
                     int32_t b) {
  const int32_t file = scratchUnit(kSlotScratchType);
  const int64_t n2 = (DBPARM.scratchSize1 / 2) / b;
  // Slots count from 1: numbered from 0, page 1 of units -1 and -3 would be slot 0 and
  // address records 0 and below.
  const int64_t s = slotBase(unit) + 3 * (static_cast<int64_t>(page) - 1) + 1;
  int32_t& mark = slotHighWater();
  int32_t result = 0;
  if (direction == RecordIo::Write && s > mark) {
    for (int64_t t = static_cast<int64_t>(mark) + 1; t <= s; ++t) {
      blockTransfer(buffer, t, n2, direction, file, b);
    }
    mark = static_cast<int32_t>(s);
    result = mark;
  } else {
    blockTransfer(buffer, s, n2, direction, file, b);
    result = static_cast<int32_t>(n2);
  }
  if (direction == RecordIo::Write && isSharedSlotUnit(unit)) {
    for (int32_t k = 1; k <= static_cast<int32_t>(kSharedSlotUnits.size()); ++k) {
      if (kSharedSlotUnits[static_cast<size_t>(k - 1)] != unit) gPsUnit.marker(k) = 0;
    }
    result = 0;
  }
  return result;
}

}  // namespace

void resetPseudoUnits() {
  slotHighWater() = 0;
  streamHighWater() = 0;
  gPsUnit = {};
}

int32_t PAGDSP(std::span<int32_t> buffer, int32_t page, int32_t size, RecordIo direction,
               int32_t unit) {
  if (unit >= 0) return RANDIO(buffer, page, size, direction, unit);
  const int32_t b = DBPARM.recordLength;
  // Pieces of no words would divide by zero and move nothing.
  if (b < 1) return 0;
  if (unit == kStream4 || unit == kStream8) return streamTransfer(buffer, page, direction, unit, b);
  if (unit == kHalfBuffer) {
    const int64_t n2 = (DBPARM.scratchSize1 / 2) / b;
    blockTransfer(buffer, page, n2, direction, scratchUnit(kHalfBufferScratchType), b);
    return static_cast<int32_t>(n2);
  }
  return slotTransfer(buffer, page, direction, unit, b);
}

int32_t PAGSIZ(int32_t n) {
  return std::find(kDataPageSizes.begin(), kDataPageSizes.end(), n) != kDataPageSizes.end() ? -1
                                                                                            : 0;
}

int32_t CLSPSZ(int32_t cls) { return gDbFiles.slot(PAGCLS(cls)).pageSize; }

void PAGRD(int32_t cls, int32_t page, std::span<int32_t> buffer) {
  notePageRead(cls, page);
  pageTransfer(cls, page, buffer, RecordIo::Read);
}

void PAGWR(int32_t cls, int32_t page, std::span<int32_t> buffer) {
  // A draft is the page layer's once written, also when the write stops.
  struct DraftReturn {
    const int32_t* words;
    ~DraftReturn() { returnCopiedDraft(words); }
  } draftReturn{buffer.data()};
  pageTransfer(cls, page, buffer, RecordIo::Write);
}

void PAGWRWORD(int32_t cls, int32_t page, int32_t word, int32_t value) {
  DbFileSlot& slot = gDbFiles.slot(PAGCLS(cls));
  if (page <= 0) pageOutOfRange(page, slot.unit, RecordIo::Write);
  beforeWrite(cls, page, slot, false);
  const int64_t first = int64_t{page - 1} * slot.pageSize + word;
  const std::array<int32_t, 1> words{value};
  // Page 1 watched: its other words stay as known once the word is written.
  const WatchedHeader watched = page == kHeaderPage ? watchedHeader(PAGCLS(cls)) : WatchedHeader{};
  const bool known = watched.known != nullptr && *watched.known;
  if (known) *watched.known = false;
  withDialogue([&] { return io::writeDirectWords(slot.unit, first, words); }, page, slot.pageSize,
               RecordIo::Write, slot.unit);
  if (known && word >= 1 && static_cast<size_t>(word) <= watched.words.size()) {
    watched.words[static_cast<size_t>(word - 1)] = value;
    *watched.known = true;
  }
  if (PAGCLS(cls) == kIndexFileSlot && gPgCur.word(kPageNumberWord) == page) {
    gPgCur.word(word) = value;
  }
}

bool databaseWrittenElsewhere(const IndexPage& header) { return headersChangedElsewhere(header); }

std::optional<int32_t> IndexHeaderOnDisk::lockWord() const {
  if (held < kLockWord) return std::nullopt;
  return page[kLockWord - 1];
}

IndexHeaderOnDisk indexHeaderOnDisk(int fd) {
  IndexHeaderOnDisk header;
  std::array<char, sizeof(IndexPage)> bytes{};
  std::size_t got = 0;
  if (io::readFileBytes(fd, 0, bytes, got) != io::kIosOk) return header;
  // Little-endian words, whatever this machine's order.
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  header.held = static_cast<int32_t>(got / 4);
  for (int32_t k = 0; k < header.held; ++k, b += 4) {
    header.page[static_cast<size_t>(k)] = static_cast<int32_t>(
        uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24);
  }
  return header;
}

IndexHeaderOnDisk indexHeaderOnDisk() {
  return indexHeaderOnDisk(io::directDescriptor(gDbFiles.slot(kIndexFileSlot).unit));
}

std::optional<int32_t> lockWordOnDisk() { return indexHeaderOnDisk().lockWord(); }

bool lockStillThisRuns(const IndexHeaderOnDisk& header, int32_t owner, const io::FileLock* lock) {
  if (!header.read()) return true;
  const std::optional<int32_t> word = header.lockWord();
  // Another writer's id in the word (or none: that writer ended since); or the run's own,
  // and page 1 of either file changed since this run last wrote or read it: a writer that
  // took the model over and ended while this run waited at a write, which then put its id
  // back.
  return (!word || *word == owner) && (lock == nullptr || lock->stillOwn()) &&
         !headersChangedElsewhere(header.page);
}

void guardLockWord(int32_t owner, void (*taken)(int32_t found), bool watch) {
  WordGuard& g = gWordGuard;
  const bool watching = g.owner != 0 && g.watch;
  g.owner = owner;
  g.taken = owner != 0 ? taken : nullptr;
  if (owner == 0 || !watch) {
    g.watch = false;
    g.indexKnown = false;
    g.dataKnown = false;
    g.changed = false;
    return;
  }
  // Already watched (the data file opened again with its own page size): what was known
  // stands. Else the baseline is what the files hold now, so that whatever another process
  // writes from here on, before this one's first write too, is seen.
  if (watching) return;
  g.watch = true;
  g.changed = false;
  const int32_t indexUnit = gDbFiles.slot(kIndexFileSlot).unit;
  const int32_t dataUnit = gDbFiles.slot(kDataFileSlot).unit;
  g.indexKnown = io::readDirect(indexUnit, kHeaderPage, g.index) == io::kIosOk;
  const int32_t rc = io::readDirectWords(dataUnit, 1, g.data);
  g.dataKnown = rc == io::kIosOk || rc == io::kIosEnd;
}

int32_t readIndexPageOnce(int32_t cls, int32_t page, std::span<int32_t> words) {
  const int32_t unit = gDbFiles.slot(kIndexFileSlot).unit;
  if (PAGCLS(cls) != kIndexFileSlot || page <= 0) return io::kIosBadRecord;
  notePageRead(cls, page);
  const std::span<int32_t> record = firstWords(words, kIndexPageSize);
  const int32_t status = io::readDirect(unit, page, record);
  if (status == io::kIosOk && page == kHeaderPage) {
    headerTransferred(kIndexFileSlot, record, RecordIo::Read);
  }
  return status;
}

int32_t writeIndexPageOnce(int32_t cls, int32_t page, std::span<int32_t> words) {
  DbFileSlot& slot = gDbFiles.slot(kIndexFileSlot);
  if (PAGCLS(cls) != kIndexFileSlot || page <= 0) return io::kIosBadRecord;
  const std::span<int32_t> record = firstWords(words, kIndexPageSize);
  if (!guardedIndexWrite(page, record)) return io::kIosWriteError;
  if (!beforeWrite(cls, page, slot, true)) return io::kIosWriteError;
  if (page == kHeaderPage) headerWriteBegins(kIndexFileSlot);
  const int32_t status = io::writeDirect(slot.unit, page, record);
  if (status == io::kIosOk) {
    if (page == kHeaderPage) headerTransferred(kIndexFileSlot, record, RecordIo::Write);
    afterWrite(cls, page, record);
  }
  return status;
}

void PGINIT(int32_t cls, int32_t page, std::span<int32_t> buffer) {
  std::span<int32_t> words = firstWords(buffer, CLSPSZ(cls));
  std::fill(words.begin(), words.end(), 0);
  if (words.size() >= static_cast<size_t>(kPageNumberWord)) words[kPageNumberWord - 1] = page;
  if (words.size() >= static_cast<size_t>(kPageClassWord)) words[kPageClassWord - 1] = cls;
}

void PGNEW(std::span<int32_t> buffer, int32_t cls, int32_t& page, int32_t& freeHead) {
  const int32_t s = PAGCLS(cls);
  DbFileSlot& slot = gDbFiles.slot(s);
  if (slot.freeHead != 0) {
    page = slot.freeHead;
    PAGRD(cls, page, buffer);
    slot.freeHead = buffer.empty() ? 0 : buffer[kFreeLinkWord - 1];
  } else {
    page = slot.nextPage;
    ++slot.nextPage;
  }
  freeHead = slot.freeHead;
  // Page 1 receives the two words only after the new page and the link to it are
  // written (PGSAVE, DSCLOS, DBCLOS): written first, a kill between would leave page 1
  // handing out pages past a chain that names a page never written.
  slot.headerBehind = true;
}

DataPageMark markDataPages() {
  const DbFileSlot& slot = gDbFiles.slot(kDataFileSlot);
  return {slot.unit, slot.nextPage, slot.freeHead};
}

bool giveBackDataPages(const DataPageMark& mark) {
  DbFileSlot& slot = gDbFiles.slot(kDataFileSlot);
  if (slot.unit < 0 || slot.unit != mark.unit || mark.nextPage <= kHeaderPage ||
      slot.nextPage < mark.nextPage || slot.freeHead != mark.freeHead) {
    return false;
  }
  if (slot.nextPage == mark.nextPage) return true;
  const int32_t first = mark.nextPage;
  if (io::cutDirectFile(slot.unit, int64_t{first} - 1) != io::kIosOk) return false;
  giveBackHeldPages(slot.unit, first);
  for (int32_t s = 1; s <= DbLevl::kBufferSlots; ++s) {
    const int64_t page = gDbLevl.slotPage(s);
    if ((page >= first || -page >= first) && gDbLevl.slotClass(s) <= kLastDataClass) {
      gDbLevl.slotPage(s) = 0;
      gDbLevl.slotClass(s) = 0;
    }
  }
  slot.nextPage = first;
  slot.headerBehind = true;
  checkHeldPages();
  return true;
}

void PGSAVE(int32_t cls) {
  DbFileSlot& slot = gDbFiles.slot(PAGCLS(cls));
  if (!slot.headerBehind) return;
  slot.headerBehind = false;
  std::vector<int32_t> page(static_cast<size_t>(std::clamp(slot.pageSize, 0, kLargestPageWords)));
  if (page.size() < static_cast<size_t>(kFreeHeadWord)) return;
  PAGRD(cls, kHeaderPage, page);
  page[kNextPageWord - 1] = slot.nextPage;
  page[kFreeHeadWord - 1] = slot.freeHead;
  PAGWR(cls, kHeaderPage, page);
}

void PGSLOT(std::span<int32_t> buffer, int32_t page, int32_t cls, int32_t slot, int32_t& offset) {
  if (!DbLevl::isBufferSlot(slot)) {
    offset = 0;
    return;
  }
  offset = gDbLevl.slotOffset(slot);
  int32_t& inSlot = gDbLevl.slotPage(slot);
  int32_t& slotClass = gDbLevl.slotClass(slot);
  if ((inSlot == page || -static_cast<int64_t>(inSlot) == page) && slotClass == cls) return;
  // An offset outside the buffer gives the slot an empty area rather than a stray one.
  const size_t first = static_cast<size_t>(std::clamp<int64_t>(
      static_cast<int64_t>(offset) - 1, 0, static_cast<int64_t>(buffer.size())));
  std::span<int32_t> area = buffer.subspan(first);
  // A slot's page that cannot be negated is no page: it ends the run as page 0 does.
  if (inSlot < 0) PAGWR(slotClass, inSlot == INT32_MIN ? 0 : -inSlot, area);
  PAGRD(cls, page, area);
  inSlot = page;
  slotClass = cls;
}

void PAGSET(int32_t pageSize) {
  gDbLevl.dataPageSize = pageSize;
  gDbFiles.slot(kDataFileSlot).pageSize = pageSize;
  gDbLevl.slotOffset(1) = 1;
  gDbLevl.slotOffset(2) = pageSize + 1;
  for (int32_t s = 1; s <= DbLevl::kBufferSlots; ++s) {
    gDbLevl.slotPage(s) = 0;
    gDbLevl.slotClass(s) = 0;
  }
}

void CPYWRD(int32_t n, std::span<const int32_t> source, std::span<int32_t> target) {
  const int64_t count = std::min({static_cast<int64_t>(n), static_cast<int64_t>(source.size()),
                                   static_cast<int64_t>(target.size())});
  for (size_t k = 0; static_cast<int64_t>(k) < count; ++k) target[k] = source[k];
}

}  // namespace kvr
