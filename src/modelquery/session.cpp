// SPDX-License-Identifier: MIT
// The query session start: USTRT2 and the session data it derives (UNDATR, ULDATR,
// UGRPNO).
#include "modelquery/session.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "command/cmdini.h"
#include "command/mnutab.h"
#include "geometry/geocon.h"
#include "modeldb/arrreg.h"
#include "modeldb/attlst.h"
#include "modeldb/corsto.h"
#include "modeldb/dbdump.h"
#include "modeldb/dbhead.h"
#include "modeldb/dbpage.h"
#include "modeldb/entqry.h"
#include "modeldb/entrsl.h"
#include "modeldb/facsrc.h"
#include "modeldb/incftb.h"
#include "modeldb/linrec.h"
#include "modeldb/mdlload.h"
#include "modeldb/modcnt.h"
#include "modeldb/modcon.h"
#include "modeldb/reghed.h"
#include "modeldb/setrec.h"
#include "modelquery/coordsys.h"
#include "modelquery/elemown.h"
#include "modelquery/elfaces.h"
#include "modelquery/entpar.h"
#include "modelquery/loadeval.h"
#include "modelquery/nodeelem.h"
#include "modelquery/own/session.h"
#include "modelquery/qrydata.h"
#include "modelquery/queries.h"
#include "modelquery/sessionowner.h"
#include "modelquery/setqry.h"
#include "platform/fmtedit.h"
#include "platform/lasting.h"
#include "platform/stop.h"
#include "platform/unitio.h"
#include "plot/pltdev.h"
#include "plot/pltpar.h"
#include "runtime/chrset.h"
#include "runtime/fouvre.h"
#include "runtime/genopen.h"
#include "runtime/gridmd.h"
#include "runtime/iounit.h"
#include "runtime/msgarg.h"
#include "runtime/msglin.h"
#include "runtime/startup.h"
#include "runtime/sysini.h"
#include "runtime/txtutil.h"

namespace kvr {
namespace {

constexpr int32_t kIntegers = -1;

constexpr int32_t kNameLength = 128;
constexpr int32_t kTerminalInputType = 1;
constexpr int32_t kTerminalOutputType = 2;
constexpr int32_t kFormFormatted = 1;
constexpr int32_t kFormDirect = 3;
constexpr int32_t kModeReadOnly = 4;
constexpr int32_t kModeAppend = 3;
constexpr int32_t kPageFactor1 = 2000;
constexpr int32_t kPageFactor2 = 1;
constexpr int32_t kUseMode = 1;  // HDRCHK: load format 9071 only

// The session caches of the queries, each emptied when a session starts.
constexpr std::array<void (*)(), 6> kSessionResets = {
    resetListCursor,     resetOwnerCache,   resetEntityCache,
    resetLoadEvaluation, resetFaceListFlag, resetNodeElementIndex};

// Attribute types and kinds of the session data.
constexpr int32_t kConditionType = 5;
constexpr int32_t kLoadType = 9;
constexpr int32_t kEntryType = -6;
constexpr int32_t kConditionValues = 6;
constexpr int32_t kLoadValues = 10;
constexpr int32_t kEntryValues = 3;
constexpr int32_t kNodeKind = 8;
constexpr int32_t kSetTargetKind = 7;
constexpr int32_t kLineKind = 2;
constexpr int32_t kMemberLineKind = 9;  // a load target: the members of a composite line

// The REAL value that reads back as record R: R + 0.1.
float recordValue(int64_t r) { return static_cast<float>(r) + 0.1f; }

// ---- Node condition records -------------------------------------------------------------

// NODCND records 1..N, kept in named array 22 itself: each record a node reaches is read,
// changed and written back in place, so that nothing of the array is copied and only the
// pages of the nodes reached are ever written.
class NodeRecords {
 public:
  explicit NodeRecords(int32_t n) : n_(n) {
    // The records the array holds already (a model saved during a session) are cleared;
    // those it gains come zeroed from the extension, in pages mapped untouched: most
    // records are never written, and a page none is written to holds no memory.
    const int32_t had = REGHED.ARRLEN(kArrNodeConditions);
    if (n > had) {
      int32_t first = 0;
      int32_t stat = 0;
      CoreMapPages(REGHED.file, REGHED.ARRCOR(kArrNodeConditions), stat);
      ARRALC(kArrNodeConditions, n - had, first, stat);
    }
    records_ = CoreRecords(REGHED.file, REGHED.ARRCOR(kArrNodeConditions));
    constexpr int32_t kClearRun = 4096;
    const std::vector<int32_t> zeros(static_cast<size_t>(kClearRun) * kNodeConditionWords, 0);
    for (int32_t r = 1; r <= std::min(had, n); r += kClearRun) {
      records_.put(r, std::min(kClearRun, std::min(had, n) - r + 1), zeros);
    }
  }
  // True for a node number that has a record; a number from stored data is tested before
  // it becomes a record number.
  bool holds(int64_t node) const { return node >= 1 && node <= n_; }
  // Hands the three words of NODE's record to CHANGE and writes them back.
  template <class Change>
  void change(int32_t node, Change apply) {
    std::array<int32_t, kNodeConditionWords> r{};
    records_.get(node, 1, std::span<int32_t>(r));
    apply(r);
    records_.put(node, 1, r);
  }

 private:
  int32_t n_;
  CoreRecords records_;
};

// The values of each entry of attribute TYPE among 1..COUNT, in ascending number.
struct Entry {
  int32_t id;
  std::array<float, kLoadValues> values{};
};
std::vector<Entry> realEntries(int32_t type, int32_t count, int32_t n) {
  std::vector<Entry> out;
  for (const int32_t id : attributeIds(type, count)) {
    Entry e{id};
    int32_t got = n;
    ATTVLR(AttributeMode::Read, type, id, 1, got, std::span<float>(e.values).first(static_cast<size_t>(n)));
    if (got != 0) out.push_back(e);
  }
  return out;
}

// The nodes a condition reaches through one of its targets: every node (ALL), or NODES.
struct Target {
  bool all = false;
  std::span<const int32_t> nodes;
};

// The counts of the model and the session, as before any opening: a failed opening leaves
// no session behind, the counts of an earlier model included. No named array counts a
// record either: a load that failed may have counted the records of arrays it then
// released, a store set-up that failed leaves the earlier model's counts, and a query
// would read them from a store that holds none.
void forgetModel() {
  resetModelCounts();
  gSesCnt = {};
  forgetArrayLengths();
}

// What a stop interrupted and the next call must not find: the caches of the queries,
// and a message half posted with the flags it raised.
void emptyInterrupted() {
  for (void (*reset)() : kSessionResets) reset();
  emptyMessageQueue();
  clearMessageFlags();
}

// What failed, as the stopping routine noted it.
std::string causeOf(const GuestStop& stop) {
  const StopCause& cause = stopCause();
  if (!cause.line.empty()) return cause.line;
  return "the run was stopped (status " + std::to_string(stop.status) +
         (stop.abort ? ", abort)" : ")");
}

// One line where the road's messages go, the message unit of its console output; on
// standard error while that has not been started (a query before any USTRT2).
void reportStop(std::string line) {
  if (CONSOLE.outputUnit == 0) {
    std::fprintf(stderr, "%s\n", line.c_str());
    return;
  }
  MSGWRT(FText(line), static_cast<int32_t>(line.size()));
}

// The model file USTRT2 opened last and that stays open for its session: its unit and the
// name the unit holds it under; unit -1 when none is held.
struct HeldModelFile {
  int32_t unit = -1;
  std::string name;
};
HeldModelFile& heldModelFile() {
  return lasting<HeldModelFile>([] { return HeldModelFile(); });
}

// The line of a stop, made and written when memory allows: where it does not, the road's
// state is put right all the same.
template <class Line>
void reportStopIfPossible(Line&& line) {
  try {
    reportStop(line());
  } catch (const std::bad_alloc&) {
    // No memory for the line: the answer alone tells the host.
  }
}

// Why a start was given up when memory ran short in it, whatever the step that met the
// shortfall answered: the file may be sound.
constexpr const char* kMemoryRanOut = "memory ran out";

// The one line of a start that memory running short gave up, naming the file FILE as the
// host gave it; status 5.
void refuseForMemory(std::string_view file, int32_t& status) {
  reportStopIfPossible(
      [&] { return " *** Model file " + std::string(file) + " not loaded: " + kMemoryRanOut; });
  status = KVR_USTRT2_NO_STORE;
}

// The one line of a file that is no model this road can read: its name and why; status 2.
// Where memory ran short in the call, that is the line and the answer instead (5): a
// check that could not take what it needed says nothing of the file.
void refuseFile(FixedText& file, const std::string& why, int32_t& status) {
  if (memoryRanShortInCall()) return refuseForMemory(file.trimmed(), status);
  reportStop(" *** Model file " + file.trimmed() + " not loaded: not a model file, " + why);
  status = KVR_USTRT2_NOT_A_MODEL;
}

// A model that was loaded but must not stand: every named array released and no session
// left, with the line that says why.
void refuseLoaded(FixedText& file, const std::string& why, int32_t& status) {
  ARRREL();
  forgetModel();
  refuseFile(file, why, status);
}

}  // namespace

void USTRT2(FText name, std::span<int32_t> /*work*/, const int32_t& size, int32_t& status) {
  // 1. Start-up.
  forgetModel();
  // A model over which an internal error is met is no model the queries can answer on.
  const int64_t internalBefore = internalErrorsPosted();
  const auto internalMet = [&] { return internalErrorsPosted() != internalBefore; };
  // The start words of the floors, from the runtime up: the runtime's, the model
  // database's constants and window slots' registry heads, the geometric constants.
  SYSINI();
  CHRSET();
  MDLCON();
  USEMPT();
  resetModelConstants();
  clearSavedRegistries();
  resetGeometryConstants();

  // 2. The host's terminal types are only marked open; nothing can fail.
  int32_t stat = 0;
  FOUVRE(kTerminalInputType, {}, 0, kFormFormatted, kModeReadOnly, stat);
  FOUVRE(kTerminalOutputType, {}, 0, kFormFormatted, kModeAppend, stat);

  // 3. Console output, display and window state.
  resetPlotRecordCount();
  LOGOPN(1, 1);
  DSPRST(1, 0);

  // 4, 5. The answer store and the model store, set up afresh.
  ARRNUM(5);
  ARRREG(4, 1, stat);
  if (stat == 0) {
    ARRNUM(1);
    ARRREG(2, 1, stat);
  }
  if (stat != 0) {
    status = KVR_USTRT2_NO_STORE;
    if (memoryRanShortInCall()) refuseForMemory(name.trimmed(), status);
    return;
  }

  // 6. The page size of the road, and the session caches emptied.
  setModelPageFactors(kPageFactor1, kPageFactor2);
  for (void (*reset)() : kSessionResets) reset();
  status = KVR_USTRT2_READY;

  // 7. The name, stripped of blanks, tabs and NULs. The host's text is only read.
  const int32_t length = LENTRM(name);
  FixedText copy(length, name.view().substr(0, static_cast<size_t>(length)));
  int32_t n = length;
  STRIPB(copy, n);
  if (n > kNameLength) {
    status = KVR_USTRT2_NAME_TOO_LONG;
    return;
  }
  FixedText file(kNameLength, copy.view().substr(0, static_cast<size_t>(n)));
  // The dump of this session is named after the file opened.
  recordModelFileOpened(file.view());

  // 8. The model file, read only: this road never writes it.
  const int32_t unit = DBPARM.type18Unit;
  TLFOPN(file, n, 0, 0, unit, kFormDirect, kModeReadOnly, DBPARM.modelPageSize(), stat);
  if (stat != 0) {
    status = KVR_USTRT2_OPEN_FAILED;
    if (memoryRanShortInCall()) refuseForMemory(file.trimmed(), status);
    return;
  }
  heldModelFile() = {unit, io::unitFileName(unit)};

  // 9, 10. The header's status word alone, then the whole header check and the load.
  std::array<int32_t, 1> first{};
  RANDIO(first, 1, 1, RecordIo::Read, unit);
  if (first[0] != 1) {
    refuseFile(file, "its first word is not a model header's", status);
    return;
  }
  HDRCHK(kUseMode, unit, stat);
  if (stat != 0) {
    forgetModel();
    refuseFile(file,
               loadDisagreement().empty() ? "its header check answered " + std::to_string(stat)
                                          : loadDisagreement(),
               status);
    return;
  }
  if (internalMet()) {
    refuseLoaded(file, "an internal error was met while it was loaded", status);
    return;
  }

  // 11. The command processor and its keyword table.
  CMDINI(stat);
  if (GRIDMD() != 0) {
    MNUTBB();
  } else {
    MNUTBA();
  }
  MNUCNV(stat);
  if (stat != 0) {
    status = KVR_USTRT2_KEYWORD_TABLE;
    return;
  }

  // 12. The host's work array was promised twice the highest node number.
  if (int64_t{size} < 2 * int64_t{highestNode()}) {
    status = KVR_USTRT2_WORK_TOO_SMALL;
    return;
  }

  // 13. The session data, collected into buffers of their own: the host's work array
  // is never written.
  UNDATR();
  ULDATR();
  UGRPNO();
  if (internalMet()) {
    refuseLoaded(file, "an internal error was met while its session data was built", status);
  }
}

void giveBackEndedSession() noexcept {
  try {
    HeldModelFile& held = heldModelFile();
    if (held.unit < 0 || !sessionEnded()) return;
    if (io::unitIsOpen(held.unit) && io::unitFileName(held.unit) == held.name) {
      io::unitClose(held.unit);
    }
    held.unit = -1;
    held.name.clear();
  } catch (...) {
    // No memory for the name: the file goes back at a later call, or with the next USTRT2.
  }
}

int32_t endStoppedStart(const GuestStop& stop) {
  const bool memoryShort = memoryRanShortInCall();
  reportStopIfPossible([&] {
    std::string file = MDLFIL.trimmedName();
    if (file.empty()) file = "(no name)";
    // Memory that ran short is why, whatever routine stopped on it: named first, with the
    // routine's own line where it noted one.
    std::string why = causeOf(stop);
    if (memoryShort) {
      why = why == kOutOfMemoryCause || stopCause().line.empty()
                ? std::string(kMemoryRanOut)
                : kMemoryRanOut + (" (" + why + ")");
    }
    return " *** Model file " + file + " not loaded: " + why;
  });
  io::unitClose(DBPARM.type18Unit);
  heldModelFile() = {};
  ARRREL();
  forgetModel();
  emptyInterrupted();
  return memoryShort ? KVR_USTRT2_NO_STORE : KVR_USTRT2_NOT_A_MODEL;
}

int32_t endStoppedQuery(const GuestStop& stop) {
  reportStopIfPossible([&] { return " *** Query refused: " + causeOf(stop); });
  emptyInterrupted();
  return 0;
}

void UNDATR() {
  const int32_t n = highestNode();
  if (n <= 0) return;
  NodeRecords records(n);
  // Room for the nodes of one entity: what the work array check promised. It is taken
  // when an entity is first collected, and only the words the collections write are
  // ever touched.
  const auto room = static_cast<int32_t>(std::min<int64_t>(2 * int64_t{n}, std::numeric_limits<int32_t>::max()));
  std::unique_ptr<int32_t[]> taken;
  auto buffer = [&]() {
    if (!taken) taken.reset(new int32_t[static_cast<size_t>(room)]);
    return std::span<int32_t>(taken.get(), static_cast<size_t>(room));
  };

  // The nodes of target CODE for the pass of KIND; nullopt when the pass does not take it.
  auto target = [&](int32_t code, int32_t kind, bool anyPass) -> std::optional<Target> {
    if (code < 1) {
      if (kind != kNodeKind) return std::nullopt;
      return Target{true, {}};
    }
    if (!anyPass && code % 10 != kind) return std::nullopt;
    int32_t count = 0;
    int32_t none = 0;
    const std::span<int32_t> nodes = buffer();
    ENTRSL(code % 10, code / 10, nodes, room, count, none);
    if (none != 0) return std::nullopt;
    return Target{false, nodes.first(static_cast<size_t>(std::clamp(count, 0, room)))};
  };
  auto each = [&](const Target& t, auto&& apply) {
    if (t.all) {
      for (int32_t node = 1; node <= n; ++node) apply(node);
      return;
    }
    for (const int32_t node : t.nodes) {
      if (records.holds(node)) apply(node);
    }
  };

  // Condition passes, from nodes down to points: a condition on a smaller entity wins.
  const std::vector<Entry> conditions =
      realEntries(kConditionType, MODCNT.word(kCntConditions), kConditionValues);
  for (const int32_t kind : {8, 7, 4, 3, 2, 1}) {
    for (const Entry& c : conditions) {
      const std::optional<Target> first = target(intOf(c.values[2]), kind, false);
      if (!first) continue;
      const int32_t type = intOf(c.values[0]);
      const int32_t mask = intOf(c.values[1]);
      each(*first, [&](int32_t node) {
        records.change(node, [&](std::array<int32_t, kNodeConditionWords>& r) {
          if (type == 1 || type == 4) FLGMRG(r[0], mask);
          r[2] = c.id;
        });
      });
      if (type != 2) continue;
      const std::optional<Target> second = target(intOf(c.values[4]), kind, true);
      if (second) {
        each(*second, [&](int32_t node) {
          records.change(node, [&](std::array<int32_t, kNodeConditionWords>& r) { r[2] = c.id; });
        });
      }
    }
  }

  // Coordinate systems, from bodies down to points: a later assignment wins.
  auto assignSystem = [&](int32_t node, int32_t c) {
    records.change(node, [c](std::array<int32_t, kNodeConditionWords>& r) { r[1] = c; });
  };
  auto system = [&](NodeCollector collect, int32_t id, int32_t c) {
    if (c == 0) return;
    int32_t count = 0;
    int32_t stat = 0;
    const std::span<int32_t> nodes = buffer();
    collect(id, count, nodes, room, stat);
    if (stat != 0) return;
    for (const int32_t node : nodes.first(static_cast<size_t>(std::clamp(count, 0, room)))) {
      if (records.holds(node)) assignSystem(node, c);
    }
  };
  for (int32_t b = 1; entityHeld(kArrBodies, kBodyWords, b, MODCNT.word(kCntBodies)); ++b) {
    std::array<int32_t, kBodyWords> rec{};
    RECIO(RecordIo::Read, kArrBodies, b, rec);
    system(NDBOD, b, rec[13] / 10);
  }
  for (int32_t s = 1; entityHeld(kArrSurfaces, kSurfaceWords, s, MODCNT.word(kCntSurfaces)); ++s) {
    std::array<int32_t, kSurfaceWords> rec{};
    RECIO(RecordIo::Read, kArrSurfaces, s, rec);
    system(NDSRF, s, rec[8] / 10);
  }
  for (int32_t l = 1; entityHeld(kArrLines, kLineWords, l, MODCNT.word(kCntLines)); ++l) {
    if (LNG07B(l) != kCompositeLine) system(NDLIN, l, LNG10B(l));
  }
  for (int32_t p = 1; entityHeld(kArrPoints, kPointWords, p, MODCNT.word(kCntPoints)); ++p) {
    std::array<int32_t, kPointWords> rec{};
    RECIO(RecordIo::Read, kArrPoints, p, rec);
    const int32_t c = rec[9] / 10;
    const int32_t node = rec[5];
    if (c != 0 && node != 0 && records.holds(node)) assignSystem(node, c);
  }
}

void ULDATR() {
  int64_t r = std::max(highestNode(), 0);
  std::vector<int32_t> out;
  clearTargetCounts();
  std::vector<int32_t> members(64);

  // Appends the records of OWNER's target CODE to run RUN; word 3 is THIRD when given,
  // else the record's code. Composite lines among set members are left out for LOADS.
  auto append = [&](int32_t owner, int64_t code, std::optional<int32_t> third, int32_t run) {
    const int32_t c = clampWord(code);
    out.insert(out.end(), {owner, c, third.value_or(c)});
    ++r;
    countTargetRecord(run);
  };
  auto targets = [&](int32_t owner, int32_t code, std::optional<int32_t> third, bool loads,
                     int32_t run) {
    const int32_t kind = code % 10;
    const int32_t number = code / 10;
    if ((kind == kLineKind && LNG07B(number) == kCompositeLine) || kind == kMemberLineKind) {
      std::array<int32_t, kMaxMembers> lines{};
      int32_t nm = 0;
      if (LNG07B(number) == kCompositeLine) LNG08B(number, lines, nm);
      for (int32_t k = 0; k < nm; ++k) {
        append(owner, int64_t{lines[static_cast<size_t>(k)]} * 10 + kLineKind, third, run);
      }
      return;
    }
    if (kind == kSetTargetKind) {
      int32_t mkind = 0, first = 0, last = 0;
      // The member list grows to what the set holds.
      const int32_t held = SETNMB(number);
      if (held > static_cast<int32_t>(members.size())) members.resize(static_cast<size_t>(held));
      // The list holds the whole set, so the guard of a caller's list does not apply: a
      // set of many members is no internal error.
      listSetMembers(number, members, mkind, first, last);
      if (mkind <= 0) return;
      last = std::min(last, static_cast<int32_t>(members.size()));
      for (int32_t p = first; p <= last; ++p) {
        const int32_t m = members[static_cast<size_t>(p - 1)];
        if (loads && mkind == kLineKind && LNG07B(m) == kCompositeLine) continue;
        append(owner, int64_t{m} * 10 + mkind, third, run);
      }
      return;
    }
    append(owner, code, third, run);
  };

  for (Entry& load : realEntries(kLoadType, MODCNT.word(kCntLoads), kLoadValues)) {
    load.values[4] = recordValue(r + 1);
    targets(load.id, intOf(load.values[1]), std::nullopt, true, kCntLoadTargets);
    // Every load gets its range written, an empty one (value 6 = value 5 - 1) when no
    // record was appended: values kept from the file would name records of another load.
    load.values[5] = recordValue(r);
    int32_t count = kLoadValues;
    ATTVLR(AttributeMode::Write, kLoadType, load.id, 1, count, load.values);
  }
  for (const Entry& c : realEntries(kConditionType, MODCNT.word(kCntConditions), kConditionValues)) {
    targets(c.id, intOf(c.values[2]), std::nullopt, false, kCntConditionTargets);
  }
  for (const int32_t id : attributeIds(kEntryType, MODCNT.word(kCntKind35))) {
    std::array<int32_t, kEntryValues> v{};
    int32_t got = kEntryValues;
    ATTVLI(AttributeMode::Read, kEntryType, id, 1, got, v);
    if (got == 0) continue;
    targets(id, v[0], v[1], false, kCntEntryTargets);
  }

  if (!out.empty()) {
    int32_t stat = 0;
    const auto count = static_cast<int32_t>(out.size() / kNodeConditionWords);
    ARRIO(RecordIo::Write, kArrNodeConditions, std::max(highestNode(), 0) + 1, count, kIntegers, out, {}, stat);
  }
}

namespace {

// Where an entity kind keeps the words of its element group.
struct GroupWords {
  ArrayNo array;
  int32_t width;
  int32_t countWord;
  int32_t kind;
  int32_t codeWord;      // the element-type code: the word mod 100 (a body: the whole word)
  int32_t groupWord;     // group x 100 + units part
  int32_t materialWord;  // material and property, compared whole
};

constexpr GroupWords kPointGroups = {kArrPoints, kPointWords, kCntPoints, 1, 8, 8, 7};
constexpr GroupWords kLineGroups = {kArrLines, kLineWords, kCntLines, 2, 7, 12, 11};
constexpr GroupWords kSurfaceGroups = {kArrSurfaces, kSurfaceWords, kCntSurfaces, 3, 6, 10, 11};
constexpr GroupWords kBodyGroups = {kArrBodies, kBodyWords, kCntBodies, 4, 8, 13, 12};

// Numbers the groups of one entity kind from G + 1 on: every entity that carries a mesh
// joins the group of the first with the same combination of element-type code, units
// part and material word.
void numberGroups(const GroupWords& g, int32_t& groups) {
  struct KeyHash {
    size_t operator()(const std::pair<int64_t, int32_t>& k) const {
      return std::hash<int64_t>()(k.first * 1000003 + k.second);
    }
  };
  std::unordered_map<std::pair<int64_t, int32_t>, int32_t, KeyHash> groupOf;
  std::vector<int32_t> rec(static_cast<size_t>(g.width));
  auto word = [&rec](int32_t k) -> int32_t& { return rec[static_cast<size_t>(k - 1)]; };
  const bool point = g.kind == 1;
  const bool body = g.kind == 4;
  for (int32_t id = 1; entityHeld(g.array, g.width, id, MODCNT.word(g.countWord)); ++id) {
    if (ENTEXS(id, g.kind) == 0) continue;
    RECIO(RecordIo::Read, g.array, id, rec);
    int32_t& gw = word(g.groupWord);
    gw %= 100;  // the group numbers of an earlier session cleared
    const int32_t code = body ? word(g.codeWord) : word(g.codeWord) % 100;
    if (code != 0) {
      const int32_t units = point ? code : (gw == 0 ? 1 : gw);
      const std::pair<int64_t, int32_t> key{point ? int64_t{code} : int64_t{code} * 100 + units,
                                            word(g.materialWord)};
      auto [at, fresh] = groupOf.try_emplace(key, groups + 1);
      if (fresh) ++groups;
      gw = clampWord(int64_t{at->second} * 100 + units);
    }
    RECIO(RecordIo::Write, g.array, id, rec);
  }
}

}  // namespace

void UGRPNO() {
  int32_t groups = 0;
  numberGroups(kPointGroups, groups);
  numberGroups(kLineGroups, groups);
  numberGroups(kSurfaceGroups, groups);
  numberGroups(kBodyGroups, groups);
  gSesCnt.word(1) = groups;
  gSesCnt.word(2) = 0;
  for (const Entry& load : realEntries(kLoadType, MODCNT.word(kCntLoads), 3)) {
    gSesCnt.word(2) = std::max(gSesCnt.word(2), intOf(load.values[2]));
  }
}

}  // namespace kvr
