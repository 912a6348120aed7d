// SPDX-License-Identifier: MIT
// DIBLD, the display build, with its last steps: BLDD4 (drawn edges) and BLDSUM (the
// model summary record).
//
// The order of the steps and what each leaves for the next (dibld.h has the records):
// BLDNIX (the list index, when the node table is empty), BLDTOP (the elements held, the
// node table counted), BLDNX2 (dataset 5's words 1-3 from the node table; the coordinate
// array), BLDNEL and BLDCON (the node-to-element lists, dataset 7), BLDQDR (dataset 9's
// edge records and the face words of dataset 6), BLDD4 (dataset 4 from dataset 9), then
// BLDSUM. A step that fails before BLDQDR still leaves dataset 6 with the sequence
// numbers; any failure ends the build with its step number and blocks the model. The held
// model lives for the steps alone and is dropped before BLDSUM; what the later steps no
// longer read goes as soon as they start (the attributes after BLDCON, the lists and keys
// after BLDQDR), and the node pages leave memory in BLDNX2's walk.
//
// The drawn edges are taken from the edge records in the order BLDQDR wrote them: for a
// model of stored numbering as BLDQDR writes them (DrawnEdges, so that dataset 9 is never
// read again), for an assembly by BLDD4's walk of dataset 9. An edge is drawn when
// exactly one of its keys is positive, or none is and one is negative (an edge of line
// elements only); with two or more positive keys the face test decides, except that an
// edge whose positive keys are all solids enclosed on every face is passed by.

#include "dbinterface/dibld.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "dbinterface/bldnix.h"
#include "dbinterface/dbhdrr.h"
#include "dbinterface/diblocks.h"
#include "dbinterface/dimsg.h"
#include "dbinterface/eltacc.h"
#include "dbinterface/facvis.h"
#include "dbinterface/keptpages.h"
#include "dbinterface/ldframe.h"
#include "dbinterface/nodcpy.h"
#include "dbinterface/own/diblocks.h"
#include "dbinterface/own/dicnt.h"
#include "dbinterface/own/ldframe.h"
#include "dbinterface/toparr.h"
#include "modeldb/ctlrec.h"
#include "modeldb/ctlwords.h"
#include "modeldb/dbhold.h"
#include "modeldb/dblevl.h"
#include "modeldb/dbopen.h"
#include "modeldb/dbpage.h"
#include "modeldb/heldpages.h"
#include "modeldb/recwords.h"
#include "modeldb/roadarr.h"
#include "runtime/displaystate.h"
#include "runtime/ftext.h"

namespace kvr {
namespace {

constexpr std::string_view kRoutine = "DIBLD";

constexpr int32_t kErrorPending = 32;
constexpr int32_t kNeutralOnly = 42;
constexpr int32_t kNotCompleted = 43;
constexpr int32_t kNoBuildPending = 44;
constexpr int32_t kBuildFailed = 223;
constexpr int32_t kEntered = 2;  // coordinates and topology states

constexpr int32_t kSummaryLoadCaseWord = 47;
// Room for the work record of the largest element and its face keys (ELMXYZ, FACLST).
constexpr std::size_t kFaceTestWork = 256;

void inform(std::string_view text) {
  FixedText routnm(6, kRoutine);
  FixedText line(kDiTextLength, text);
  FText noName;
  DIINF(routnm, line, kDiNoValue, noName, 0);
}

// A temporary unit of the host's list has an error pending. Flags on higher unit indices
// are not looked at: the clean-up clears only the units in use, so a stale flag there
// would refuse every later build.
bool errorPending() {
  const int32_t units = std::clamp(gDictl.itfnum, 0, kMaxTempUnits);
  for (int32_t k = 1; k <= units; ++k) {
    if (gDistat.errorFlag(k) != kUnitFlagNone) return true;
  }
  return false;
}

// Words 13-15 of record 103: node count, element count and load-case counter.
void putModelCounts(int32_t nodes, int32_t elements, int32_t loadCases) {
  S103WB(nodes, elements, loadCases);
  CRPUT(kModelClass);
}

// Gives back the memory of V.
template <class V>
void dropArray(V& v) {
  V().swap(v);
}

// The elements' attributes go once dataset 7 holds them: BLDQDR does not read them (but
// for the element pages composed from them, which BLDQDR reads).
void dropAttributes(BuildModel& held) {
  if (held.composed) return;
  dropArray(held.ieatt1);
  dropArray(held.ieatt2);
}

// What BLDQDR leaves that BLDD4 does not read goes before it, to make room for the face
// test: the lists, the node table, the elements' keys. The face test reads the types, the
// nodes and the faces (and the coordinates from the node coordinate array).
void dropListsAndKeys(BuildModel& held) {
  dropArray(held.key);
  dropArray(held.listKey);
  dropArray(held.nodeTable);
  dropArray(held.listFirst);
  dropArray(held.listFilled);
  dropArray(held.listEntries);
}

// Steps 1 to 5; answers the number of the step that failed, 0 when none did.
int32_t buildSteps(std::span<int32_t> ldpage, std::span<int32_t> ldscr, BuildModel& held) {
  int32_t status = 0;
  if (roadRecords(kNodeTableHandle) == 0) {
    BLDNIX(ldpage, status);
    if (status != 0) return 1;
  }
  // A step that fails before BLDQDR leaves dataset 6 with the sequence numbers.
  const auto stopped = [&](int32_t step) {
    storeNodeSequences(ldpage, held);
    return step;
  };
  BLDTOP(ldpage, held, status);
  if (status == 1) return stopped(2);
  if (status != 0) return 2;
  BLDNX2(ldpage, held, status);
  if (status != 0) return stopped(3);
  BLDNEL(held, status);
  if (status != 0) return stopped(4);
  // The node table's ids are read no more but by the element pages composed, and there
  // only where the ids are not consecutive.
  if (!held.composed || gDicnt.firstNodeId != -1) dropArray(held.nodeTable);
  BLDCON(ldpage, ldscr, held);
  dropAttributes(held);
  inform("BUILDING QUICK DRAW DATA");
  // The drawn edges found as the edge records are written, where the model allows.
  std::optional<DrawnEdges> drawn;
  if (DrawnEdges::possible()) drawn.emplace(held);
  BLDQDR(ldpage, ldscr, held, drawn ? &*drawn : nullptr);
  // The element pages are whole: BLDQDR put the face words in.
  releaseHeldPages(kElementDataset);
  dropListsAndKeys(held);
  if (drawn) {
    drawn->write(ldpage, ldscr);
  } else {
    BLDD4(ldpage, ldscr, held, status);
  }
  // The last reader of the edge records and the nodes.
  releaseHeldPages(kQuickDrawDataset);
  releaseHeldPages(kNodeDataset);
  if (status != 0) return 5;
  return 0;
}

// The edge record at word Q of BUFFER (the records of a page of dataset 9) is drawn:
// exactly one of its keys is positive, or none is and one is negative (an edge of line
// elements only); two or more positive keys leave it to the face test. With the elements
// of HELD (else null) and no element filter, an edge whose positive keys are all of solids
// enclosed on every face is not drawn: the face test passes such elements by.
// KEYS, when not empty, holds the K keys as NODOFF answers them.
bool edgeDrawn(FaceTest& test, const BuildModel* held, std::span<const int32_t> buffer,
               std::span<int32_t> work, int32_t q, int32_t k, std::span<const int32_t> keys) {
  int32_t positive = 0;
  int32_t enclosed = 0;
  bool negative = false;
  for (int32_t i = 1; i <= k; ++i) {
    const int32_t key = keys.empty() ? NODOFF(buffer, q, i) : keys[static_cast<std::size_t>(i - 1)];
    if (key > 0) {
      ++positive;
      if (held != nullptr && held->isEnclosed(static_cast<std::size_t>(key - 1))) ++enclosed;
    }
    if (key < 0) negative = true;
  }
  if (positive == 1 || (positive == 0 && negative)) return true;
  if (held != nullptr && enclosed == positive && DSPSTA.elementFilter == 0) return false;
  return test.drawn(buffer, work, q) != 0;
}

}  // namespace

struct DrawnEdges::State {
  explicit State(BuildModel& h) : held(h), test(h) {}
  BuildModel& held;
  FaceTest test;
  std::array<int32_t, kFaceTestWork> work{};
  // The records offered and not decided, from word FRONT on: per record the greatest key
  // among its sharers, its length, its words.
  FlatVector<int32_t> waiting;
  std::size_t front = 0;
  std::size_t facesHeld = 0;  // elements whose face keys are held
  // The records taken, as dataset 4 holds them.
  FlatVector<int32_t> taken;

  // Takes RECORD (its words in dataset 9's layout) when it is drawn.
  void decide(std::span<const int32_t> record) {
    const int32_t length = EDGRLN(record, 1);
    if (length < 1 || static_cast<std::size_t>(length) > record.size()) return;
    const int32_t k = std::clamp(ENTW2(record, 1), 0, length);
    if (!edgeDrawn(test, &held, record, work, 1, k, {})) return;
    const int32_t drawnLength = length - k;
    const std::size_t at = taken.size();
    taken.resize(at + static_cast<std::size_t>(drawnLength));
    for (int32_t w = 0; w < drawnLength; ++w) taken[at + static_cast<std::size_t>(w)] = RECW0(record, 1 + w);
    taken[at + 1] = drawnLength;
  }
};

DrawnEdges::DrawnEdges(BuildModel& held) : state_(std::make_unique<State>(held)) {
  clearDisplayFilters();
  // Nothing reads the edge records again: they go to the file as they are built.
  stopHoldingClass(kQuickDrawDataset);
}

DrawnEdges::~DrawnEdges() = default;

namespace {
bool& drawnByWalk() {
  static bool on = false;
  return on;
}
}  // namespace

void hook::findDrawnEdgesByWalk(bool on) { drawnByWalk() = on; }

bool DrawnEdges::possible() {
  return !drawnByWalk() && DBLEVL.numberingMode == kStoredNumbering &&
         roadRecords(kNodeCoordinateHandle) != 0;
}

void DrawnEdges::offer(std::span<const int32_t> record) {
  State& s = *state_;
  const int32_t length = static_cast<int32_t>(std::min<std::size_t>(record.size(), INT32_MAX));
  const int32_t k = std::clamp(ENTW2(record, 1), 0, length);
  int32_t last = 0;
  for (int32_t i = 1; i <= k; ++i) last = std::max(last, NODOFF(record, 1, i));
  if (s.front == s.waiting.size() && static_cast<int64_t>(last) <= static_cast<int64_t>(s.facesHeld)) {
    s.decide(record);
    return;
  }
  const std::size_t at = s.waiting.size();
  s.waiting.resize(at + 2 + record.size());
  s.waiting[at] = last;
  s.waiting[at + 1] = length;
  std::copy(record.begin(), record.end(), s.waiting.begin() + static_cast<std::ptrdiff_t>(at + 2));
}

void DrawnEdges::facesHeld(std::size_t count) {
  state_->facesHeld = count;
  if (state_->front < state_->waiting.size()) decideFront(count);
}

void DrawnEdges::decideFront(std::size_t held) {
  State& s = *state_;
  while (s.front < s.waiting.size()) {
    const int32_t last = s.waiting[s.front];
    if (last > 0 && static_cast<std::size_t>(last) > held) break;
    const auto length = static_cast<std::size_t>(s.waiting[s.front + 1]);
    s.decide(std::span<const int32_t>(s.waiting).subspan(s.front + 2, length));
    s.front += 2 + length;
  }
  if (s.front == s.waiting.size()) {
    s.waiting.clear();
    s.front = 0;
  } else if (s.front >= (std::size_t{1} << 16) && s.front > s.waiting.size() / 2) {
    // The decided words at the front go, so that what waits stays what is kept.
    s.waiting.erase(s.waiting.begin(), s.waiting.begin() + static_cast<std::ptrdiff_t>(s.front));
    s.front = 0;
  }
}

void DrawnEdges::write(std::span<int32_t> ldpage, std::span<int32_t> ldscr) {
  decideFront(std::numeric_limits<std::size_t>::max());
  const FlatVector<int32_t>& taken = state_->taken;
  if (taken.empty()) return;
  dropSlotClaim();
  LoaderPages pages(ldpage, ldscr, kDrawnEdgeDataset);
  // Each page of dataset 4 is composed where the run gathers it for its write.
  pages.composeInPlace();
  for (std::size_t at = 0; at + 1 < taken.size();) {
    const int32_t length = taken[at + 1];
    if (length < 1 || at + static_cast<std::size_t>(length) > taken.size()) break;
    if (pages.lastUsed() + length > pages.pageSize()) pages.startNewPage();
    const int32_t into = pages.store(length);
    for (int32_t w = 0; w < length; ++w) pages.word(into + w) = taken[at + static_cast<std::size_t>(w)];
    at += static_cast<std::size_t>(length);
  }
  pages.finish();
  pages.record();
}

void DIBLD(int32_t& ierr) {
  ierr = 0;
  const auto refuse = [&ierr](int32_t code) { reportLoaderError(ierr, code, kRoutine, kDiNoValue); };
  if (errorPending()) return refuse(kErrorPending);
  if (gDictl.luopt == kOutputNeutral) return refuse(kNeutralOnly);
  // A create whose datasets never reached DILIM has no database to build in.
  if (gDistat.coordinatesState != kEntered || gDistat.topologyState != kEntered ||
      gDistat.databaseOpen != 1) {
    return refuse(kNotCompleted);
  }
  if (gDistat.displayBuildPending == 0) return refuse(kNoBuildPending);

  putModelCounts(gDicnt.nodeCount, gDicnt.elementCount, gDicnt.loadCaseCount);
  inform("BUILDING NODAL CONNECTIVITY");
  int32_t failed = 0;
  {
    // The elements DIPET kept are the model the build holds.
    const ModelInUse inUse;
    failed = buildSteps(gLdPage, gLdScr, roadModel());
  }
  if (failed != 0) {
    gDistat.displayBuildPending = 0;
    reportLoaderError(ierr, kBuildFailed, kRoutine, kDiNumber, failed);
    gDistat.blockModel(ierr);
    putModelCounts(0, 0, 0);
    return;
  }
  BLDSUM(gLdPage, gLdScr, kSummaryWrite);
  inform("VIEW DATA COMPLETE");
  gDistat.displayBuildPending = 0;
  DBCLOS();
}

void BLDD4(std::span<int32_t> ldpage, std::span<int32_t> ldscr, BuildModel& held,
           int32_t& status) {
  status = 0;
  clearDisplayFilters();
  // The held elements are those of dataset 6, as the work arrays of a model of stored
  // numbering would hold them; an assembly's come from its components.
  const bool fromHeld = DBLEVL.numberingMode == kStoredNumbering;
  if (!fromHeld) {
    TOPARR(kElementDataset, ldpage, status);
    if (status != 0) {
      status = 1;
      return;
    }
  }
  if (roadRecords(kNodeCoordinateHandle) == 0) {
    NODCPY(1, ldpage, status);
    if (status != 0) {
      status = 1;
      return;
    }
  }
  // Dataset 4 is begun with its first drawn edge.
  std::optional<LoaderPages> pages;
  std::array<int32_t, kFaceTestWork> work{};
  std::optional<FaceTest> heldTest;
  std::optional<FaceTest> arrayTest;
  FaceTest& test = fromHeld ? heldTest.emplace(held) : arrayTest.emplace(FaceTest::Memory::Elements);
  // The records of dataset 9, the words of BLDQDR, which wrote every page before: each
  // page read where the run holds it, else in its turn into slot 2 of LDPAGE.
  // Where the words are read as they stand (the short layout, no offsets) a record whose
  // words all lie in the page read is read in place.
  const bool plain = sequencesReadAsPut();
  dropSlotClaim();
  EntryCursor cursor(ldpage, kQuickDrawDataset, EntryCursor::Reading::HeldInPlace);
  cursor.lastReader();
  for (; cursor.atEntry(); cursor.next()) {
    const std::span<const int32_t> records = cursor.words();
    const auto size = static_cast<int64_t>(records.size());
    const int32_t at = cursor.q();
    // The record's head: its node count, its length and its count of keys.
    const bool headIn = at >= 1 && int64_t{at} + 2 <= size;
    const int32_t length = headIn ? records[static_cast<std::size_t>(at)] : EDGRLN(records, at);
    if (length < 1) break;
    const int32_t k =
        std::clamp(headIn ? records[static_cast<std::size_t>(at + 1)] : ENTW2(records, at), 0, length);
    const int32_t drawnLength = length - k;
    const bool inPlace = plain && at >= 1 && int64_t{at} + length - 1 <= size;
    // The keys follow the record's nodes, one word each.
    std::span<const int32_t> keys;
    if (inPlace) {
      const int64_t first = int64_t{at} + records[static_cast<std::size_t>(at - 1)] + 3;
      if (first >= 1 && first + k - 1 <= size) {
        keys = records.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(k));
      }
    }
    if (!edgeDrawn(test, fromHeld ? &held : nullptr, records, work, at, k, keys)) continue;
    if (!pages) {
      // Each page of dataset 4 is composed where the run gathers it for its write.
      pages.emplace(ldpage, ldscr, kDrawnEdgeDataset);
      pages->composeInPlace();
    }
    if (pages->lastUsed() + drawnLength > pages->pageSize()) pages->startNewPage();
    const int32_t into = pages->store(drawnLength);
    if (inPlace && into >= 1 && int64_t{into} + drawnLength - 1 <= pages->pageSize()) {
      std::copy_n(records.begin() + (at - 1), drawnLength, pages->area().begin() + (into - 1));
    } else {
      for (int32_t w = 0; w < drawnLength; ++w) pages->word(into + w) = RECW0(records, at + w);
    }
    pages->word(into + 1) = drawnLength;
  }
  dropSlotClaim();
  if (pages) {
    pages->finish();
    pages->record();
  }
}

void BLDSUM(std::span<int32_t> ldpage, std::span<int32_t> ldscr, int32_t mode) {
  if (mode != kSummaryLoadCases) {
    int32_t status = 0;
    writeModelSummary(ldpage, ldscr, gDicnt, status);
    return;
  }
  int32_t page = 0;
  DSDIRF(kSummaryDataset, page);
  if (page <= 0) return;
  // A copy of the record that slot 2 holds would no longer be the record.
  dropSlotClaim();
  const std::span<int32_t> area =
      ldpage.first(std::min<std::size_t>(ldpage.size(), kLargestPageWords));
  PAGRD(kSummaryDataset, page, area);
  area[kSummaryLoadCaseWord - 1] = gDicnt.loadCaseCount;
  PAGWR(kSummaryDataset, page, area);
}

}  // namespace kvr
