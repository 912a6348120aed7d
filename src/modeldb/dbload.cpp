// SPDX-License-Identifier: MIT
// The header check and the load of a model file of formats 9034 to 9071: HDRCHK, DBADIR,
// DBLOAD, the page transfer PAGXFR and the allocation report ALCMSG.
#include "modeldb/dbhead.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "messages/catalog.h"
#include "modeldb/arrreg.h"
#include "modeldb/attlst.h"
#include "modeldb/corsto.h"
#include "modeldb/dbdump.h"
#include "modeldb/dbmsg.h"
#include "modeldb/dbpage.h"
#include "modeldb/dbupgr.h"
#include "modeldb/entrec.h"
#include "modeldb/mdlload.h"
#include "modeldb/mdlstore.h"
#include "modeldb/modcnt.h"
#include "modeldb/own/dbhead.h"
#include "modeldb/own/modcnt.h"
#include "modeldb/own/reghed.h"
#include "modeldb/setrec.h"
#include "platform/unitio.h"
#include "runtime/codtxt.h"
#include "runtime/iounit.h"
#include "runtime/journal.h"
#include "runtime/msglin.h"
#include "runtime/txtutil.h"

namespace kvr {
namespace {

constexpr int32_t kIntegers = -1;

// Catalogue numbers, as MSGE1, MSGW1 and MSGM take them.
constexpr int32_t kE1100NewerFormat = 100;
constexpr int32_t kE1110PageSize = 110;
constexpr int32_t kE1120UnknownFormat = 120;
constexpr int32_t kE1130Status = 130;
constexpr int32_t kE1140Buffer = 140;
constexpr int32_t kE1160Empty = 160;
constexpr int32_t kE2100Allocation = 1100;
constexpr int32_t kE2110NotRegistered = 1110;
constexpr int32_t kE2130NoMemory = 1130;
constexpr int32_t kW2100WrongType = 1100;
constexpr int32_t kM431Status = 431;
constexpr int32_t kM432PageSize = 432;
constexpr int32_t kM433Format = 433;

// DBADIR statuses.
constexpr int32_t kDirUsable = 0;
constexpr int32_t kDirIndexed = 1;
constexpr int32_t kDirUnknown = 2;
constexpr int32_t kDirStatus = 3;
constexpr int32_t kDirPageSize = 4;
constexpr int32_t kDirPastEnd = 5;

// What the last load found to disagree with the file's header, for the refusal's line.
std::string gDisagreement;

void disagree(std::string why) { gDisagreement = std::move(why); }

// The formats DBLOAD reads and upgrades (9071 itself aside).
bool upgradeable(int32_t f) {
  return (f >= 9034 && f <= 9038) || (f >= 9060 && f <= 9066) || f == 9070;
}

// The number of array counts the header of format F holds.
int32_t countsOf(int32_t f) {
  if (f >= 9066) return 37;
  if (f == 9065) return 33;
  if (f == 9064) return 32;
  if (f >= 9062) return 30;
  return 26;
}

// Older formats kept some counts in records of the entity width: the factor that turns
// count K into records of the current width (1 when it needs none).
int64_t countFactor(int32_t f, int32_t k) {
  if (f < 9060 && k == 13) return 42;
  if (f >= 9070) return 1;
  switch (k) {
    case 4: return 16;
    case 6: return 14;
    case 8: return 15;
    case 10: return 20;
    case 24: return 12;
    default: return 1;
  }
}

int32_t clampedCount(int64_t c) {
  return static_cast<int32_t>(std::clamp<int64_t>(c, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Reads page 1 of UNIT into DBHEAD; false when it lies past the end of the file.
bool readHeader(int32_t unit, int32_t ps) {
  gDbHead.page.assign(static_cast<size_t>(std::max(ps, kHeadWords)), 0);
  return RANDIO(gDbHead.page, kHeaderPage, ps, RecordIo::Read, unit) != -1;
}

void refuseFormat(int32_t cause, bool warning, int32_t f) {
  MSGE1(kLoadRefused);
  if (warning) {
    MSGW1(cause);
  } else {
    MSGE1(cause);
  }
  dbMessage(kM433Format, {f, kFormatCurrent});
}

// Loads a file that passed the header check, when the store's buffer holds PAGES pages.
int32_t loadWithin(int32_t unit, int32_t ps, int32_t pages, bool indexed) {
  if (int64_t{ps} * pages > DBPARM.bufferSize) {
    MSGE1(kLoadRefused);
    MSGE1(kE1140Buffer);
    return kLoadFailed;
  }
  int32_t status = kLoadFailed;
  if (indexed) {
    DBLOLD(unit, status);
  } else {
    DBLOAD(unit, status);
  }
  return status == kLoadDone ? kLoadDone : kLoadFailed;
}

constexpr int32_t kLineCodes = 80;

void appendText(std::string_view text, int32_t first, std::span<int32_t> codes, int32_t& last) {
  std::string copy(text);
  TXTCOD(FText(copy), first, codes, last);
}

// CoreLoad's status when the source could not give a run.
constexpr int32_t kRunUnread = 4;

// Reads WORDS from word AT (from 1) of the model file on UNIT, its pages of PS words taken
// as one run. A run the file does not wholly hold, or whose read fails, is read again page
// by page through the page layer, as the pages were always read: the part of a page past
// the end of the file reads as zeros, a page past it is refused (false), and a failed
// transfer asks whether to retry.
bool readRun(int32_t unit, int32_t ps, int64_t at, std::span<int32_t> words) {
  if (io::readDirectWords(unit, at, words) == io::kIosOk) return true;
  std::vector<int32_t> page(static_cast<size_t>(ps), 0);
  int64_t p = (at - 1) / ps + 1;
  auto from = static_cast<size_t>((at - 1) % ps);
  size_t done = 0;
  while (done < words.size()) {
    if (p > std::numeric_limits<int32_t>::max()) return false;
    if (RANDIO(page, static_cast<int32_t>(p), ps, RecordIo::Read, unit) == -1) return false;
    const size_t take = std::min(page.size() - from, words.size() - done);
    std::copy_n(page.begin() + static_cast<std::ptrdiff_t>(from), take, words.begin() + static_cast<std::ptrdiff_t>(done));
    done += take;
    from = 0;
    ++p;
  }
  return true;
}

// True when a page that no record reaches ends the file holding a part of a record: data
// in its first words, no wider than a record, and zeros behind them. The writer writes no
// page past the last its records reach; a file saved again in place over a longer one
// keeps that one's later pages, whose words run on past a record's width. Such a page is
// what a count one record short leaves when the records it no longer counts began on it.
bool recordBeyondLastPage(int32_t unit, int32_t ps, int64_t at) {
  const int64_t lastReached = (at - 2) / ps + 1;
  if (filePages(unit) != lastReached + 1) return false;
  std::vector<int32_t> page(static_cast<size_t>(ps), 0);
  if (!readRun(unit, ps, lastReached * ps + 1, page)) return false;
  const auto width = static_cast<std::ptrdiff_t>(std::min(ps, kMaxRecordWidth));
  const bool data = std::any_of(page.begin(), page.begin() + width, [](int32_t w) { return w != 0; });
  return data && std::all_of(page.begin() + width, page.end(), [](int32_t w) { return w == 0; });
}

// True when the words from word AT of the file to the end of its page hold only what the
// writer leaves behind its last record: zeros (its page buffer is cleared after every
// page), or in the first data page the header's words at the same places (a writer that
// builds both pages in one buffer). A page the file does not hold reads as zeros. Nor
// may a page that no record reaches end the file with a part of a record on it.
bool onlyFillFollows(int32_t unit, int32_t ps, int64_t at) {
  if (ps < 1) return true;
  if (recordBeyondLastPage(unit, ps, at)) return false;
  const int64_t offset = (at - 1) % ps;
  if (offset == 0) return true;
  std::vector<int32_t> tail(static_cast<size_t>(ps - offset), 0);
  if (!readRun(unit, ps, at, tail)) return true;
  const bool firstDataPage = (at - 1) / ps + 1 == 2;
  for (size_t j = 0; j < tail.size(); ++j) {
    const int64_t position = offset + static_cast<int64_t>(j) + 1;
    if (tail[j] == 0) continue;
    if (firstDataPage && position <= static_cast<int64_t>(gDbHead.page.size()) &&
        tail[j] == gDbHead.page[static_cast<size_t>(position - 1)]) {
      continue;
    }
    return false;
  }
  return true;
}

// The upgrade chain of a file of format F loaded by DBLOAD; answers the load's status.
int32_t upgrade(int32_t f) {
  DBUPAL();
  if (f < 9036) DBUP36();
  if (f < 9060) {
    int32_t status = 0;
    DBUP60(status);
    if (status != 0) {
      ARRREL();
      return status;
    }
  }
  if (f < 9061) {
    if (f != 9037 && f != 9038) DBUP61();
    DBUP63();
  } else if (f == 9061 || f == 9062) {
    DBUP63();
  }
  if (f < 9066) DBUP66();
  if (f < 9070) DBUP70();
  return kLoadDone;
}

// The entity counts of the loaded model state and the named arrays that hold a record of
// each entity: {count word, array, words per entity}. The name arrays hold one two-word
// record an entity.
struct HeldCount {
  int32_t countWord;
  ArrayNo array;
  int32_t words;
};
constexpr std::array<HeldCount, 14> kHeldCounts = {{
    {kCntPoints, kArrPoints, kPointWords},
    {kCntPoints, kArrPointNames, 1},
    {kCntLines, kArrLines, kLineWords},
    {kCntLines, kArrLineNames, 1},
    {kCntSurfaces, kArrSurfaces, kSurfaceWords},
    {kCntSurfaces, kArrSurfaceNames, 1},
    {kCntBodies, kArrBodies, kBodyWords},
    {kCntBodies, kArrBodyNames, 1},
    {kCntShapes, kArrShapes, kShapeWords},
    {kCntShapes, kArrShapeNames, 1},
    {kCntHighestNode, kArrNodeCoordinates, 1},
    {kCntSets, kArrSets, 1},
    {kCntSets, kArrSetNames, 1},
    {kCntKind42, kArrKind42Names, 1},
}};

int64_t recordsIn(ArrayNo k) { return storeArrayHeld(k) ? gRegHed.ARRLEN(k) : 0; }

// True when every entity the loaded counts name has its records in the store: a count
// beyond them would send a later read past the array, which ends the run.
bool countsHeld() {
  for (const HeldCount& c : kHeldCounts) {
    if (int64_t{gModCnt.word(c.countWord)} * c.words > recordsIn(c.array)) {
      disagree("its model counts " + std::to_string(gModCnt.word(c.countWord)) +
               " entities whose records array " + std::to_string(number(c.array)) + " does not hold");
      return false;
    }
  }
  const int64_t elementWords = std::max<int64_t>(int64_t{gModCnt.word(kCntElementNodes)} + 1, 1);
  if (int64_t{gModCnt.word(kCntHighestElement)} * elementWords <= recordsIn(kArrConnectivity)) {
    return true;
  }
  disagree("its model counts " + std::to_string(gModCnt.word(kCntHighestElement)) +
           " elements whose records array " + std::to_string(number(kArrConnectivity)) +
           " does not hold");
  return false;
}

// True when every attribute entry names values that its value array holds. Values are
// never moved nor freed and an entry's are taken at the end of its array, so in a sound
// file every entry's last value lies within the records counted; a count one record short
// of array 16 or 17 leaves the entry that owns the array's last value reaching past it.
// Entries without a first value or a count name nothing and are passed over.
bool valuesHeld() {
  const int64_t entries = recordsIn(kArrEntries);
  constexpr int32_t kRun = 1024;
  std::vector<int32_t> words(static_cast<size_t>(kRun) * kEntryWords);
  for (int64_t e = 1; e <= entries; e += kRun) {
    const auto n = static_cast<int32_t>(std::min<int64_t>(kRun, entries - e + 1));
    if (storeGet(kArrEntries, static_cast<int32_t>(e), n, words) != 0) {
      disagree("its attribute list cannot be read back");
      return false;
    }
    for (int32_t j = 0; j < n; ++j) {
      const int32_t* entry = words.data() + static_cast<size_t>(j) * kEntryWords;
      const int32_t type = entry[0], first = entry[2], count = entry[3];
      if (first < 1 || count < 1) continue;
      const ArrayNo values = type > 0 ? kArrRealValues : kArrIntegerValues;
      const int64_t last = int64_t{first} + count - 1;
      if (last <= recordsIn(values)) continue;
      disagree("its attribute entry " + std::to_string(e + j) + " (type " + std::to_string(type) +
               ", entity " + std::to_string(entry[1]) + ") names values up to record " +
               std::to_string(last) + " of array " + std::to_string(number(values)) +
               ", whose header counts " + std::to_string(recordsIn(values)));
      return false;
    }
  }
  return true;
}

// The saved model-state records (type, entity, words): the model's counts, its geometric
// state and its display codes, without which nothing the header counts can be read.
struct StateRecord {
  int32_t type;
  int32_t entity;
  int32_t words;
};
constexpr std::array<StateRecord, 3> kStateRecords = {{
    {-1, 1, kStateIntegerWords},
    {1, 1, kStateRealWords},
    {-1, 2, kStateDisplayWords},
}};

// True when the state record is stored whole, its values within the value store.
bool stateRecordHeld(const StateRecord& r) {
  int32_t stored = 0;
  ATTVLI(AttributeMode::Count, r.type, r.entity, 1, stored, {});
  if (stored < r.words) return false;
  int32_t count = r.words;
  std::vector<int32_t> ints(static_cast<size_t>(r.type < 0 ? r.words : 0));
  std::vector<float> reals(static_cast<size_t>(r.type < 0 ? 0 : r.words));
  if (r.type < 0) {
    ATTVLI(AttributeMode::Read, r.type, r.entity, 1, count, ints);
  } else {
    ATTVLR(AttributeMode::Read, r.type, r.entity, 1, count, reals);
  }
  return count == r.words;
}

// True when the model loaded from a file of the current format is what its header
// (HEAD, the page as read) says: the state records are there, and every array count that
// follows from the model's counts, the six entity totals and the model-state word are
// those the loaded counts give, as the dump writes them. A count one off shifts every
// array after it, and the model's counts read out of step disagree with the header.
bool loadedAsHeaded(const std::vector<int32_t>& head) {
  auto word = [&](int32_t k) { return head[static_cast<size_t>(k - 1)]; };
  for (const StateRecord& r : kStateRecords) {
    if (!stateRecordHeld(r)) {
      disagree("its model-state record (" + std::to_string(r.type) + ", " +
               std::to_string(r.entity) + ") is not stored whole");
      return false;
    }
  }
  for (int32_t k = 1; k <= DbHead::kMaxCounts; ++k) {
    if (!countFromState(k) || word(kHeadCountsBefore + k) == dumpCount(k)) continue;
    disagree("its header counts " + std::to_string(word(kHeadCountsBefore + k)) +
             " records of array " + std::to_string(k) + ", its model " +
             std::to_string(dumpCount(k)));
    return false;
  }
  static constexpr std::array<const char*, DbHead::kTotals> kTotalNames = {
      "points", "lines", "surfaces", "bodies", "as highest node", "as highest element"};
  for (int32_t j = 1; j <= DbHead::kTotals; ++j) {
    if (word(kHeadTotals + j - 1) == headerTotal(j)) continue;
    disagree("its header counts " + std::to_string(word(kHeadTotals + j - 1)) + " " +
             kTotalNames[static_cast<size_t>(j - 1)] + ", its model " +
             std::to_string(headerTotal(j)));
    return false;
  }
  if (word(kHeadModelState) != gModCnt.word(kCntAnalysisProgram)) {
    disagree("its header's analysis program " + std::to_string(word(kHeadModelState)) +
             " is not its model's " + std::to_string(gModCnt.word(kCntAnalysisProgram)));
    return false;
  }
  return true;
}

}  // namespace

// ----- Shared by the loads ------------------------------------------------------------

const std::string& loadDisagreement() { return gDisagreement; }

void loadFailure(int32_t cause) {
  MSGE1(kLoadRefused);
  MSGE1(cause);
}

void releasedFailure(int32_t cause) {
  loadFailure(cause);
  ARRREL();
}

int64_t filePages(int32_t unit) { return io::unitRecords(unit); }

int32_t extendToCounts(std::span<const int32_t> counts) {
  for (size_t i = 0; i < counts.size(); ++i) {
    const auto k = static_cast<int32_t>(i + 1);
    const int32_t count = counts[i];
    if (count <= 0) continue;
    int32_t stat = 0;
    CoreExtend(gRegHed.file, gRegHed.ARRCOR(k), 1, count, stat);
    if (stat != 0) {
      ALCMSG(stat, count, k);
      ARRREL();
      return kLoadNoMemory;
    }
  }
  return kLoadDone;
}

// ----- Routines -----------------------------------------------------------------------

void HDRCHK(int32_t mode, int32_t unit, int32_t& status) {
  const int32_t ps = DBPARM.modelPageSize();
  gDbHead.pageSize = ps;
  status = kLoadFailed;
  if (mode <= 0) {
    if (ps > DBPARM.bufferSize) {
      loadFailure(kE1140Buffer);
      return;
    }
    gDbHead.title.fill(kBlankCode);
    gDbHead.format = kFormatCurrent;
    status = kLoadDone;
    return;
  }

  // An empty or truncated file would otherwise be judged by a page of zeros.
  gDisagreement.clear();
  if (!readHeader(unit, ps)) {
    disagree("it holds no whole header page");
    loadFailure(kE2180PageRange);
    return;
  }
  const int32_t validity = gDbHead.word(kHeadValidity);
  const int32_t size = gDbHead.word(kHeadPageSize);
  const int32_t f = gDbHead.word(kHeadFormat);
  if (validity != 1) {
    disagree("its header's status word is " + std::to_string(validity) + ", not 1");
    loadFailure(kE1130Status);
    dbMessage(kM431Status, {validity, f, size});
    return;
  }
  if (size != ps) {
    disagree("its header's page size is " + std::to_string(size) + ", not " + std::to_string(ps));
    loadFailure(kE1110PageSize);
    dbMessage(kM432PageSize, {size, f, ps});
    return;
  }
  gDbHead.format = f;
  if (f > kFormatCurrent || f < kFormatOldest || (mode == 1 && f != kFormatCurrent)) {
    disagree("its format " + std::to_string(f) + " is not " + std::to_string(kFormatCurrent));
  }
  if (f > kFormatCurrent) return refuseFormat(kE1100NewerFormat, false, f);
  if (f < kFormatOldest) return refuseFormat(kE1120UnknownFormat, false, f);

  if (mode == 1) {
    if (f == kFormatCurrent) {
      status = loadWithin(unit, ps, 1, false);
    } else if (f == kFormatIndexed || upgradeable(f)) {
      refuseFormat(kW2100WrongType, true, f);
    } else {
      refuseFormat(kE1120UnknownFormat, false, f);
    }
    return;
  }

  if (f == kFormatIndexed || upgradeable(f)) {
    status = loadWithin(unit, ps, f == kFormatIndexed ? 2 : 1, f == kFormatIndexed);
    if (status == kLoadDone) gDbHead.format = kFormatCurrent;
  } else if (f == kFormatCurrent) {
    refuseFormat(kW2100WrongType, true, f);
  } else {
    refuseFormat(kE1120UnknownFormat, false, f);
  }
}

void DBADIR(int32_t mode, int32_t unit, std::span<int32_t, DbHead::kRecordWords> record,
            std::span<int32_t> counts, std::span<int32_t, DbHead::kTitleCodes> title,
            std::span<int32_t, DbHead::kDisplayWords> display, int32_t& status) {
  const int32_t ps = DBPARM.modelPageSize();
  if (!readHeader(unit, ps)) {
    status = kDirPastEnd;
    return;
  }
  const int32_t f = gDbHead.word(kHeadFormat);
  const int32_t n = countsOf(f);
  std::fill(record.begin(), record.end(), 0);
  record[kRecordFormat - 1] = f;
  record[kRecordCounts - 1] = n;
  for (int32_t j = 0; j < DbHead::kTotals; ++j) {
    record[static_cast<size_t>(kRecordTotals - 1 + j)] = gDbHead.word(kHeadTotals + j);
  }
  for (int32_t j = 0; j < DbHead::kMoment; ++j) {
    record[static_cast<size_t>(kRecordCreated - 1 + j)] = gDbHead.word(kHeadCreated + j);
    record[static_cast<size_t>(kRecordRewritten - 1 + j)] = gDbHead.word(kHeadRewritten + j);
  }
  record[kRecordModelState - 1] = gDbHead.word(kHeadModelState);

  if (gDbHead.word(kHeadValidity) != 1) {
    status = kDirStatus;
    return;
  }
  if (gDbHead.word(kHeadPageSize) != ps) {
    status = kDirPageSize;
    return;
  }
  if (f == kFormatIndexed) {
    status = kDirIndexed;
    return;
  }
  if (f != kFormatCurrent && !upgradeable(f)) {
    status = kDirUnknown;
    return;
  }

  const int32_t held = std::min(n, static_cast<int32_t>(counts.size()));
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t c = clampedCount(gDbHead.word(kHeadCountsBefore + k) * countFactor(f, k));
    if (k <= held) counts[static_cast<size_t>(k - 1)] = c;
    if (mode == 1 && k <= RegHed::kArrays) gRegHed.ARRLEN(k) = c;
  }
  std::fill(title.begin(), title.end(), kBlankCode);
  if (f >= 9062) {
    for (int32_t j = 0; j < DbHead::kTitleCodes; ++j) title[static_cast<size_t>(j)] = gDbHead.word(kHeadTitle + j);
  } else {
    for (int32_t j = 0; j < DbHead::kOldTitleCodes; ++j) {
      title[static_cast<size_t>(j)] = gDbHead.word(kHeadOldTitle + j);
    }
  }
  std::fill(display.begin(), display.end(), kBlankCode);
  if (f >= 9066) {
    for (int32_t j = 0; j < DbHead::kDisplayWords; ++j) {
      display[static_cast<size_t>(j)] = gDbHead.word(kHeadDisplay + j);
    }
  }
  status = kDirUsable;
}

void DBLOAD(int32_t unit, int32_t& status) {
  gDisagreement.clear();
  const int32_t ps = DBPARM.modelPageSize();
  std::array<int32_t, DbHead::kMaxCounts> counts{};
  int32_t dir = 0;
  DBADIR(1, unit, gDbHead.record, counts, gDbHead.title, gDbHead.display, dir);
  status = kLoadFailed;
  if (dir == kDirPastEnd) {
    loadFailure(kE2180PageRange);
    return;
  }
  if (dir != kDirUsable) return;
  const int32_t f = gDbHead.recordWord(kRecordFormat);
  const int32_t n = std::min(gDbHead.recordWord(kRecordCounts), DbHead::kMaxCounts);
  gDbHead.format = f;
  const std::span<const int32_t> used(counts.data(), static_cast<size_t>(n));
  if (std::all_of(used.begin(), used.end(), [](int32_t c) { return c == 0; })) {
    disagree("its header counts no records at all");
    loadFailure(kE1160Empty);
    return;
  }

  // The counts decide what is allocated and read: every record must come from a page
  // that the file holds, in an array of the registry with a record width the transfer
  // buffers hold.
  int64_t words = 0;
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t c = used[static_cast<size_t>(k - 1)];
    if (c == 0) continue;
    if (c < 0 || !storeArrayHeld(ArrayNo{k}) || gRegHed.ARRWID(k) < 1 || gRegHed.ARRWID(k) > kMaxRecordWidth) {
      disagree("its header counts " + std::to_string(c) + " records of array " +
               std::to_string(k) + ", which cannot hold them");
      return releasedFailure(kE2180PageRange);
    }
    words += int64_t{c} * gRegHed.ARRWID(k);
  }
  if (ps < 1 || words > (filePages(unit) - 1) * ps) {
    disagree("its header counts " + std::to_string(words) + " words of records, its " +
             std::to_string(std::max<int64_t>(filePages(unit) - 1, 0)) +
             " pages after the header hold fewer");
    return releasedFailure(kE2180PageRange);
  }
  // The writer writes the last page whole: a file that ends inside the last page the
  // records reach was cut short.
  const int64_t lastPage = 1 + (words + ps - 1) / ps;
  std::array<int32_t, 1> lastWord{};
  if (io::readDirectWords(unit, lastPage * ps, lastWord) != io::kIosOk) {
    disagree("it ends inside page " + std::to_string(lastPage) +
             ", the last its header's records reach");
    return releasedFailure(kE2180PageRange);
  }

  // The records of the arrays follow one another from word 1 of page 2 on, running on
  // across the pages: each array is read straight into its pages of the store, one run of
  // the file for each of them.
  int64_t at = int64_t{ps} + 1;
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t count = used[static_cast<size_t>(k - 1)];
    if (count == 0) continue;
    int32_t stat = 0;
    CoreLoad(gRegHed.file, gRegHed.ARRCOR(k), count, [&](std::span<int32_t> words) {
      const bool read = readRun(unit, ps, at, words);
      at += static_cast<int64_t>(words.size());
      return read;
    }, stat);
    if (stat == kRunUnread) {
      disagree("the records of array " + std::to_string(k) + " could not be read");
      return releasedFailure(kE2180PageRange);
    }
    if (stat != 0) {
      ALCMSG(stat, count, k);
      ARRREL();
      status = kLoadNoMemory;
      return;
    }
  }
  // A count one too low leaves records of the file behind the last array read, and every
  // array after it read out of step: such a file is damaged, not a model.
  if (!onlyFillFollows(unit, ps, at)) {
    disagree("records follow the last of the arrays its header counts");
    return releasedFailure(kE2190ArrayCount);
  }
  status = upgrade(f);
  // The counts of a file of the current format are checked as stored; an older file's
  // are where its upgrade steps put them.
  if (status == kLoadDone && f == kFormatCurrent &&
      (!loadedAsHeaded(gDbHead.page) || !countsHeld() || !valuesHeld())) {
    releasedFailure(kE2190ArrayCount);
    status = kLoadFailed;
  }
}

void PAGXFR(int32_t unit, int32_t ps, std::span<int32_t> page, int32_t& pageCounter,
            int32_t& position, int32_t n, RecordIo mode, int32_t type, std::span<int32_t> ibuf,
            std::span<float> rbuf, int32_t& status) {
  status = 0;
  // A page the buffer cannot hold could never be passed: nothing moves.
  if (ps < 1 || ps > static_cast<int64_t>(page.size())) {
    status = -1;
    return;
  }
  const bool integers = type == kIntegers;
  const int64_t room = static_cast<int64_t>(integers ? ibuf.size() : rbuf.size());
  int64_t left = std::clamp<int64_t>(n, 0, room);
  size_t at = 0;
  for (;;) {
    const int64_t take = std::clamp<int64_t>(int64_t{ps} - position + 1, 0, left);
    const auto from = static_cast<size_t>(std::max(position, 1) - 1);
    for (int64_t j = 0; j < take; ++j, ++at) {
      int32_t& word = page[from + static_cast<size_t>(j)];
      if (mode == RecordIo::Read) {
        if (integers) {
          ibuf[at] = word;
        } else {
          rbuf[at] = WRDREA(word);
        }
      } else {
        word = integers ? ibuf[at] : std::bit_cast<int32_t>(rbuf[at]);
      }
    }
    position = static_cast<int32_t>(std::max(position, 1) + take);
    left -= take;
    if (left == 0) return;
    if (mode == RecordIo::Read) {
      ++pageCounter;
      position = 1;
      if (RANDIO(page, pageCounter, ps, RecordIo::Read, unit) == -1) {
        status = -1;
        return;
      }
    } else {
      RANDIO(page, pageCounter, ps, RecordIo::Write, unit);
      std::fill(page.begin(), page.begin() + ps, 0);
      ++pageCounter;
      position = 1;
    }
  }
}

void ALCMSG(int32_t status, int32_t count, int32_t array) {
  MSGE1(kLoadRefused);
  MSGE1(kE2100Allocation);
  MSGE1(status == 2 || status == 3 ? kE2130NoMemory : kE2110NotRegistered);
  std::array<int32_t, kLineCodes> line{};
  BLKCOD(line, 1, kLineCodes);
  int32_t last = 0;
  appendText(" * Trying to allocate memory for <", 1, line, last);
  INTCOD(count, last + 2, line, last);
  appendText("> records of array <", last + 2, line, last);
  INTCOD(array, last + 2, line, last);
  appendText(">", last + 2, line, last);
  CODPRT(line, last);
  int32_t failed = 0;
  JRNBTH(line, 1, last, failed);
}

}  // namespace kvr
