// SPDX-License-Identifier: MIT
// LCFIND, LCADD and the registration of a dataset's load case.
#include "modeldb/lcfind.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "modeldb/codcmp.h"
#include "modeldb/ctlrec.h"
#include "modeldb/ctlwords.h"
#include "modeldb/dbevent.h"
#include "modeldb/dbfiles.h"
#include "modeldb/dbpage.h"
#include "modeldb/lcpending.h"
#include "modeldb/own/ctlrec.h"
#include "modeldb/own/dbfiles.h"
#include "platform/lasting.h"
#include "platform/stop.h"
#include "platform/unitio.h"
#include "runtime/codtxt.h"
#include "runtime/dattim.h"
#include "runtime/fileutil.h"
#include "runtime/ftext.h"
#include "runtime/iounit.h"
#include "runtime/nxttkn.h"

namespace kvr {
namespace {

constexpr int32_t kNameWord = 2;
constexpr int32_t kAttributeWord = 8;
constexpr int32_t kNumberWord = 12;
constexpr int32_t kInUse = 1;
constexpr int32_t kFree = 0;
constexpr int32_t kDeleted = -1;

// Record 103: the load-case counter, and the state of a plain model (an assembly's is 2
// or 3).
constexpr int32_t kCounterWord = 15;
constexpr int32_t kPlainModel = 1;

// Record 106: the link to the next attribute record (0 unused, -1 the last one) and the
// first page of the values.
constexpr int32_t kLinkWord = 1;
constexpr int32_t kValuesWord = 12;
constexpr int32_t kLastAttribute = -1;
constexpr int32_t kValuesClass = 100;

// IDXERR codes and values.
constexpr int32_t kCodeSearch = 13;
constexpr int32_t kCodeWarning = 3;
constexpr int32_t kNoModelToSearch = 4001;
constexpr int32_t kNoModelToAdd = 3801;
constexpr int32_t kLoadCaseExists = 3802;

// A model record of state 2 takes state 3 with its first registered dataset.
constexpr int32_t kStateBeforeLoadCase = 2;
constexpr int32_t kStateWithLoadCase = 3;

constexpr int32_t kTypeTextCodes = 10;
constexpr int32_t kLastNamedType = 3;

using LoadCaseName = std::array<int32_t, kNameCodes>;

// The first 6 codes of NAME, blank-padded.
LoadCaseName sixCodes(std::span<const int32_t> name) {
  LoadCaseName codes;
  codes.fill(kBlankCode);
  std::copy_n(name.begin(), std::min(name.size(), codes.size()), codes.begin());
  return codes;
}

std::span<int32_t> storedName() {
  return gCtlRec.record(kLoadCaseClass).subspan(kNameWord - 1, kNameCodes);
}

void giveName(std::span<const int32_t> name, std::span<int32_t> to) {
  std::copy_n(name.begin(), std::min(name.size(), to.size()), to.begin());
}

// The codes a load-case name is found by exactly: those before its first blank, blank
// after. A name "AB" is matched exactly by the token "AB" alone, and so is "AB CD".
LoadCaseName exactKey(std::span<const int32_t> codes) {
  LoadCaseName key;
  key.fill(kBlankCode);
  for (std::size_t j = 0; j < key.size() && j < codes.size() && codes[j] != kBlankCode; ++j) {
    key[j] = codes[j];
  }
  return key;
}

struct LoadCaseKeyHash {
  std::size_t operator()(const LoadCaseName& key) const {
    std::size_t h = 0;
    for (const int32_t c : key) h = h * 131 + static_cast<std::uint32_t>(c);
    return h;
  }
};

// The load cases this process adds and has not listed, which the hold keeps and gives
// (keepLoadCasesIn); none before the hold is made, and no database is open before then.
PendingLoadCases* waiting = nullptr;

PendingLoadCases& adding() {
  assert(waiting != nullptr);
  return *waiting;
}

// True when the entry (PAGE, ENTRY) is a load case this process added to the database
// open now, not yet visible in the file.
bool beingWritten(int32_t page, int32_t entry) {
  if (waiting == nullptr) return false;
  const PendingLoadCases& pending = *waiting;
  return !pending.keys.empty() && pending.here() &&
         pending.keys.count(PendingLoadCases::key(page, entry)) != 0;
}

// The link this process's walks of the open database's list take that the file does not
// hold yet: from the page of the first load case it is adding to the run's first new page.
ChainLink pendingLink() {
  if (waiting == nullptr) return {};
  const PendingLoadCases& pending = *waiting;
  if (pending.link <= 0 || pending.places.empty() || !pending.here()) return {};
  return {pending.places.front().page, pending.link};
}

// How often load cases being added were forgotten unlisted: the entries they took are
// no longer in use.
uint64_t pendingForgets() { return waiting == nullptr ? 0 : waiting->forgets; }

// An entry of STATE at (PAGE, ENTRY) is a load case in use for this writer.
bool inUse(int32_t state, int32_t page, int32_t entry) {
  return state > 0 || beingWritten(page, entry);
}

// An entry of STATE at (PAGE, ENTRY) ends the list for this writer: a free entry that is
// not the first of the load cases it is adding.
bool endsList(int32_t state, int32_t page, int32_t entry) {
  return state == kFree && !beingWritten(page, entry);
}

// What the walks of the load-case list find, kept while the database stays open (that
// is, while databaseOpenings() stays) and no load case being added is forgotten unlisted
// (while their count of forgets stays): the entries in use by the key that matches them
// exactly, in list order, and the free entry that takes the next load case, or, with
// none free, the list's last page. Finding a load case exactly and adding one then read
// the pages they change, not the whole list. LCADD, the one writer of entries, keeps it
// true; a list walked up to an entry found beyond the free one (a damaged file) is read
// again from there, never further than the walks would go.
class LoadCaseIndex {
 public:
  // Brings the index up to the model record's list: built again after an open or a new
  // head page, continued past the entry added last.
  void refresh() {
    int32_t head = 0;
    G103W8(head);
    if (openings_ != databaseOpenings() || forgets_ != pendingForgets() || head != head_) {
      rebuild(head);
    }
    if (!settled_) walkOn();
  }

  // The first entry in use that TOKEN names exactly, of NUMBER unless it is -1.
  std::optional<LoadCasePlace> exact(const LoadCaseName& token, int32_t number) const {
    const auto it = byKey_.find(token);
    if (it == byKey_.end()) return std::nullopt;
    for (const Entry& e : it->second) {
      if (number == kAnyLoadCaseNumber || e.number == number) return e.place;
    }
    return std::nullopt;
  }

  const std::optional<LoadCasePlace>& freeEntry() const { return free_; }
  // Forgets everything: the next refresh walks the list again.
  void forget() { openings_ = ~uint64_t{0}; }
  int32_t lastPage() const { return last_; }

  // The load case NAME of NUMBER went into PLACE, the list's head then being HEAD.
  void added(LoadCasePlace place, std::span<const int32_t> name, int32_t number, int32_t head) {
    head_ = head;
    byKey_[exactKey(name)].push_back({place, number});
    from_ = place;
    settled_ = false;
  }

 private:
  struct Entry {
    LoadCasePlace place;
    int32_t number = 0;
  };

  void rebuild(int32_t head) {
    openings_ = databaseOpenings();
    forgets_ = pendingForgets();
    head_ = head;
    byKey_.clear();
    free_.reset();
    last_ = 0;
    from_ = {head, 0};
    settled_ = head <= 0;
  }

  // Walks the list from the entry after FROM_ to its first free entry, as LCFIND does.
  void walkOn() {
    const LoadCasePlace from = from_;
    bool skipping = from.entry > 0;
    int32_t last = 0;
    free_.reset();
    const auto visit = [&](int32_t page, int32_t entry) {
      if (skipping) {
        if (page == from.page && entry <= from.entry) return ChainStep::NextEntry;
        skipping = false;
      }
      const int32_t state = gCtlRec.word(kLoadCaseClass, kStateWord);
      if (endsList(state, page, entry)) {
        free_ = LoadCasePlace{page, entry};
        return ChainStep::Stop;
      }
      if (inUse(state, page, entry)) {
        byKey_[exactKey(storedName())].push_back(
            {{page, entry}, gCtlRec.word(kLoadCaseClass, kNumberWord)});
      }
      return ChainStep::NextEntry;
    };
    const bool found = walkControlChain(kLoadCaseClass, from.page, last, visit, pendingLink());
    if (!found) free_.reset();
    last_ = last;
    settled_ = true;
  }

  uint64_t openings_ = ~uint64_t{0};
  uint64_t forgets_ = 0;
  int32_t head_ = 0;
  std::unordered_map<LoadCaseName, std::vector<Entry>, LoadCaseKeyHash> byKey_;
  std::optional<LoadCasePlace> free_;
  int32_t last_ = 0;
  LoadCasePlace from_;
  bool settled_ = true;
};

LoadCaseIndex& loadCaseIndex() {
  static LoadCaseIndex& index = lasting<LoadCaseIndex>([] { return LoadCaseIndex(); });
  return index;
}

// The token LCFIND would look NAME up by, when the index can answer for it: a name token
// without blanks. Empty otherwise.
std::optional<LoadCaseName> indexedToken(std::span<const int32_t> name) {
  const LoadCaseName line = sixCodes(name);
  int32_t kind = kTokenNone, first = 1, last = 0, ivalue = 0;
  float rvalue = 0.0f;
  NXTTKN(line, 1, kNameCodes, kLexName, kind, first, last, ivalue, rvalue);
  if (kind == kTokenNone || first < 1 || last < first || last > kNameCodes) return std::nullopt;
  LoadCaseName token;
  token.fill(kBlankCode);
  for (int32_t j = first; j <= last; ++j) {
    const int32_t c = line[static_cast<std::size_t>(j - 1)];
    if (c == kBlankCode) return std::nullopt;
    token[static_cast<std::size_t>(j - first)] = c;
  }
  return token;
}

// The load case's first attribute record becomes the current record 106.
void loadFirstAttribute() {
  int32_t page = 0;
  G104W8(page);
  if (page <= 0) {
    // A record without an attribute page: nothing may be written through record 106.
    SPAIRS(kResultsClass, 0, 0);
    gCtlRec.word(kResultsClass, kStateWord) = 0;
    return;
  }
  PAGRD(kResultsClass, page, gPgCur.page());
  CTLGET(kResultsClass, 1);
}

// The text that a type of 3 or below puts into words 35-44, as 10 codes.
std::array<int32_t, kTypeTextCodes> typeText(int32_t type) {
  const std::string_view text = type == 1   ? "TIME"
                                : type == 2 ? "FREQUENCY"
                                : type == 3 ? "LOAD"
                                            : "STATIC";
  std::array<int32_t, kTypeTextCodes> codes;
  codes.fill(kBlankCode);
  for (size_t k = 0; k < text.size(); ++k) codes[k] = codeOf(text[k]);
  return codes;
}

// The current record 104 is a load case in use that TOKEN names exactly, of NUMBER unless
// it is -1.
bool holds(const LoadCaseName& token, int32_t number) {
  return inUse(gCtlRec.word(kLoadCaseClass, kStateWord), gCtlRec.page(kLoadCaseClass),
               gCtlRec.entry(kLoadCaseClass)) &&
         exactKey(storedName()) == token &&
         (number == kAnyLoadCaseNumber || gCtlRec.word(kLoadCaseClass, kNumberWord) == number);
}

// The load case at PLACE becomes the current record 104, its first attribute record the
// current record 106, as LCFIND leaves a load case it found.
void makeCurrent(LoadCasePlace place) {
  PAGRD(kLoadCaseClass, place.page, gPgCur.page());
  CTLGET(kLoadCaseClass, place.entry);
  loadFirstAttribute();
}

// LCFIND's exact answer for NAME of NUMBER: true when found exactly (then current). The
// index answers where it can; other names are looked up by the walk.
bool findExactly(std::span<const int32_t> name, int32_t number) {
  if (const std::optional<LoadCaseName> token = indexedToken(name);
      token && gCtlRec.word(kModelClass, kStateWord) >= 1) {
    LoadCaseIndex& index = loadCaseIndex();
    index.refresh();
    std::optional<LoadCasePlace> place = index.exact(*token, number);
    if (place) {
      makeCurrent(*place);
      // An entry changed behind the index's back is not taken on its word: the list is
      // walked again.
      if (!holds(*token, number)) {
        index.forget();
        index.refresh();
        place = index.exact(*token, number);
        if (place) makeCurrent(*place);
      }
    }
    return place.has_value();
  }
  LoadCaseName full{};
  int32_t found = kLoadCaseMissing, position = 0;
  LCFIND(name, number, full, found, position);
  return found == kLoadCaseExact;
}

// The free entry the index names becomes the current record 104; false when the list
// has none. An entry the index takes for free that is not is answered by a new walk.
bool takeFreeEntry(LoadCaseIndex& index) {
  for (int32_t attempt = 0; attempt < 2; ++attempt) {
    const std::optional<LoadCasePlace> place = index.freeEntry();
    if (!place) return false;
    PAGRD(kLoadCaseClass, place->page, gPgCur.page());
    CTLGET(kLoadCaseClass, place->entry);
    if (endsList(gCtlRec.word(kLoadCaseClass, kStateWord), place->page, place->entry)) return true;
    index.forget();
    index.refresh();
  }
  return false;
}

}  // namespace

void LCFIND(std::span<const int32_t> name, int32_t number, std::span<int32_t> fullName,
            int32_t& result, int32_t& position) {
  result = kLoadCaseMissing;
  position = 0;
  const LoadCaseName line = sixCodes(name);
  int32_t kind = kTokenNone, first = 1, last = 0, ivalue = 0;
  float rvalue = 0.0f;
  NXTTKN(line, 1, kNameCodes, kLexName, kind, first, last, ivalue, rvalue);
  if (kind == kTokenNone) last = first - 1;  // no token: matches nothing

  const int32_t model = gCtlRec.word(kModelClass, kStateWord);
  if (model < 1) {
    IDXERR(kCodeSearch, kNoModelToSearch, model);
    return;
  }
  int32_t head = 0;
  G103W8(head);
  if (head == 0) return;

  bool exact = false;
  int32_t matched = 0;  // codes matched by the first abbreviation; negative: ambiguous
  int32_t matchPage = 0, matchEntry = 0, matchPosition = 0;
  LoadCaseName full{};
  int32_t lastPage = 0;
  walkControlChain(
      kLoadCaseClass, head, lastPage,
      [&](int32_t page, int32_t entry) {
        ++position;
        const int32_t state = gCtlRec.word(kLoadCaseClass, kStateWord);
        if (endsList(state, page, entry)) return ChainStep::Stop;
        if (!inUse(state, page, entry)) return ChainStep::NextEntry;
        int32_t r = -1;
        CODCMP(storedName(), 1, kNameCodes, line, first, last, r);
        if (r < 0) return ChainStep::NextEntry;
        if (number != kAnyLoadCaseNumber && gCtlRec.word(kLoadCaseClass, kNumberWord) != number) {
          return ChainStep::NextEntry;
        }
        if (r == 0) {
          exact = true;
          return ChainStep::Stop;
        }
        const std::span<int32_t> stored = storedName();
        if (matched == 0) {
          matched = r;
          matchPage = page;
          matchEntry = entry;
          matchPosition = position;
          std::copy(stored.begin(), stored.end(), full.begin());
        } else if (matched > 0 && !std::equal(stored.begin(), stored.end(), full.begin())) {
          matched = -matched;
        }
        return ChainStep::NextEntry;
      },
      pendingLink());

  if (exact) {
    result = kLoadCaseExact;
    giveName(line, fullName);
    loadFirstAttribute();
    return;
  }
  if (matched == 0) return;
  giveName(full, fullName);
  if (matched < 0) {
    result = kLoadCaseAmbiguous;
    return;
  }
  result = matched;
  position = matchPosition;
  PAGRD(kLoadCaseClass, matchPage, gPgCur.page());
  CTLGET(kLoadCaseClass, matchEntry);
  loadFirstAttribute();
}

void LCADD(std::span<const int32_t> name, std::span<int32_t> work, float value1, float value2,
           int32_t type, int32_t number, std::span<const int32_t> list20,
           std::span<const int32_t> list10, int32_t& status) {
  status = 1;
  const int32_t model = gCtlRec.word(kModelClass, kStateWord);
  if (model < 1) {
    IDXERR(kCodeSearch, kNoModelToAdd, model);
    S104W1(0);
    return;
  }
  if (findExactly(name, number)) {
    IDXERR(kCodeWarning, kLoadCaseExists, 0);
    return;
  }

  LoadCaseIndex& index = loadCaseIndex();
  index.refresh();
  int32_t head = 0;
  G103W8(head);
  // The entry's place: the first free one, else entry 1 of a new page to be linked at
  // the list's head (no list yet) or behind its last page. Pages are handed out in this
  // order, the load case's page before its attribute page.
  int32_t page = 0, freeHead = 0, linkBehind = 0;
  bool newPage = false;
  LoadCasePlace place;
  if (head > 0 && takeFreeEntry(index)) {
    // Only a free entry is taken: a deleted one may still be named by datasets.
    place = *index.freeEntry();
  } else {
    linkBehind = head > 0 ? index.lastPage() : 0;
    PGNEW(work, kLoadCaseClass, page, freeHead);
    place = {page, 1};
    newPage = true;
  }
  int32_t attributes = 0;
  PGNEW(work, kResultsClass, attributes, freeHead);

  // Written in the order that leaves a whole list at every point: the first attribute
  // record (link 0: not used yet), then the load case's entry naming it, then the link to
  // a new page, then page 1's next-page word. A kill before the entry leaves pages that
  // nothing names.
  PGINIT(kResultsClass, attributes, gPgCur.page());
  PAGWR(kResultsClass, attributes, gPgCur.page());
  if (newPage) {
    PGINIT(kLoadCaseClass, place.page, gPgCur.page());
  } else {
    PAGRD(kLoadCaseClass, place.page, gPgCur.page());
    // The list ends at the free entry taken: what lies beyond it (the later entries of
    // its page, the pages its word 4 leads to) is what a run that never closed left, in
    // no list. It is cut in the entry's own write, so that none of it comes back behind
    // the load case added.
    const int32_t length = recordLength(kLoadCaseClass);
    for (int32_t later = place.entry + 1; later <= entriesPerPage(kLoadCaseClass); ++later) {
      const int64_t word = int64_t{kEntryBase} + int64_t{length} * (later - 1) + kStateWord;
      if (word <= kIndexPageSize) gPgCur.word(static_cast<int32_t>(word)) = kFree;
    }
    gPgCur.word(kClassChainWord) = 0;
  }
  SPAIRS(kLoadCaseClass, place.page, place.entry);

  // The whole record is written: nothing of the entry loaded before stays in it. The
  // run's first load case keeps the list's end (word 1 = 0), the later ones are written
  // deleted: the run's end makes them all visible at once (commitLoadCases).
  PendingLoadCases& pending = adding();
  const bool first = pending.none();
  std::span<int32_t> record = gCtlRec.record(kLoadCaseClass);
  std::fill_n(record.begin(), recordLength(kLoadCaseClass), 0);
  S104W1(first ? kFree : kDeleted);
  S104W2(sixCodes(name));
  S104WB(type, number, value1, value2);
  S104L1(list20);
  if (type <= kLastNamedType) {
    S104L2(typeText(type));
  } else {
    S104L2(list10);
  }
  S104W8(attributes);
  S104W9(0);
  S104WA(0);
  CRPUT(kLoadCaseClass);
  if (newPage && linkBehind > 0 && !first && linkBehind == pending.places.front().page) {
    // The page of the run's first load case leads to the run's new pages from the write
    // that makes them visible on: a writer that takes that free entry meanwhile, as the
    // list's end, would otherwise reach the load cases behind it.
    pending.link = place.page;
    PGSAVE(kLoadCaseClass);
  } else if (newPage && linkBehind > 0) {
    linkChainPage(kLoadCaseClass, linkBehind, place.page);
  } else if (newPage) {
    S103W8(place.page);
    CRPUT(kModelClass);
    head = place.page;
  }
  PGSAVE(kResultsClass);
  index.added(place, sixCodes(name), number, head);

  std::string added;
  for (const int32_t c : sixCodes(name)) added.push_back(charOf(c));
  added.erase(added.find_last_not_of(' ') + 1);
  pending.add(place, std::move(added));

  PAGRD(kResultsClass, attributes, gPgCur.page());
  CTLGET(kResultsClass, 1);
  status = 0;
}

void registerLoadCase(std::span<const int32_t> name, std::span<int32_t> work, float value,
                      int32_t type, int32_t number, std::span<const int32_t> title,
                      std::span<const int32_t> text, int32_t& loadCases, int32_t& status) {
  status = 0;
  bool changed = false;
  if (!findExactly(name, number)) {
    LCADD(name, work, value, 0.0f, type, number, title, text, status);
    if (status != 0) return;
    // The counter goes to the file with the load case, not with its results: a run that
    // ends before them would leave it short.
    gCtlRec.word(kModelClass, kCounterWord) = ++loadCases;
    if (loadCases == 1) {
      int32_t day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
      DATTIM(day, month, year, hour, minute, second);
      S103WC(day, month, year, hour, minute);
    }
    changed = true;
  }
  if (gCtlRec.word(kModelClass, kStateWord) == kStateBeforeLoadCase) {
    S103W1(kStateWithLoadCase);
    changed = true;
  }
  if (changed) CRPUT(kModelClass);
}

namespace {

// The text of a failed page transfer of the commit: the routine, the system's error, the
// file and the page.
std::string failedTransfer(const char* routine, int32_t status, int32_t unit, int32_t page) {
  FixedText message(80);
  IOSMSG(status, message);
  return std::string(routine) + ": " + message.trimmed() + " (file " + io::unitFileName(unit) +
         ", page " + std::to_string(page) + ")";
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

void keepLoadCasesIn(PendingLoadCases& pending) { waiting = &pending; }

PendingLoadCases& keptLoadCases() { return *waiting; }

bool commitLoadCases(PendingLoadCases& pending) {
  pending.committed.clear();
  pending.uncommitted.clear();
  pending.failure.clear();
  // The load cases of a database the run passed from wait for its close.
  if (!pending.here()) return true;
  std::vector<LoadCasePlace> places;
  places.swap(pending.places);
  std::vector<std::string> names;
  names.swap(pending.names);
  pending.keys.clear();
  const int32_t link = pending.link;
  pending.link = 0;
  const bool atHostEnd = pending.atHostEnd;
  pending.atHostEnd = false;
  std::optional<LoadCasePlace> abandoned;
  abandoned.swap(pending.abandoned);
  const int32_t unit = gDbFiles.slot(kIndexFileSlot).unit;
  if (unit < 0 || !io::unitIsOpen(unit)) return true;
  const int32_t length = recordLength(kLoadCaseClass);
  const auto fail = [&](std::string why) {
    pending.failure = std::move(why);
    pending.uncommitted = joined(names);
    return false;
  };
  // The words of entry ENTRY's record on PAGE.
  const auto at = [length](std::array<int32_t, kIndexPageSize>& page, int32_t entry,
                           int32_t word) -> int32_t* {
    const int64_t k = int64_t{kEntryBase} + int64_t{length} * (entry - 1) + word;
    return word <= length && k >= 1 && k <= kIndexPageSize ? &page[static_cast<std::size_t>(k - 1)]
                                                           : nullptr;
  };
  // Page PAGE as the commit leaves it into WORDS: the run's load cases FROM to TO (not
  // included) of PLACES, all on it, in use and kept at the host's end where they were.
  // False when it could not be read.
  const auto compose = [&](int32_t page, std::size_t from, std::size_t to,
                           std::array<int32_t, kIndexPageSize>& words) {
    if (const int32_t rc = readIndexPageOnce(kLoadCaseClass, page, words); rc != io::kIosOk) {
      return fail(failedTransfer("PAGRD", rc, unit, page));
    }
    for (std::size_t k = from; k < to; ++k) {
      const int32_t entry = places[k].entry;
      if (int32_t* state = at(words, entry, kStateWord)) *state = kInUse;
      if (int32_t* kept = at(words, entry, kKeptAtHostEndWord); kept && atHostEnd) *kept = 1;
    }
    return true;
  };
  const auto write = [&](int32_t page, std::array<int32_t, kIndexPageSize>& words) {
    // The page layer's own write: the copies of the page in memory follow it.
    if (const int32_t rc = writeIndexPageOnce(kLoadCaseClass, page, words); rc != io::kIosOk) {
      return fail(failedTransfer("PAGWR", rc, unit, page));
    }
    return true;
  };

  std::array<int32_t, kIndexPageSize> words{};
  if (abandoned && abandoned->page > 0) {
    if (const int32_t rc = readIndexPageOnce(kLoadCaseClass, abandoned->page, words);
        rc != io::kIosOk) {
      return fail(failedTransfer("PAGRD", rc, unit, abandoned->page));
    }
    if (int32_t* state = at(words, abandoned->entry, kStateWord)) *state = kDeleted;
    if (!write(abandoned->page, words)) return false;
  }
  if (places.empty()) return true;

  // The pages of the run's load cases after the first one's in their final form first,
  // and to the disk: nothing in the file leads to them yet, so a failure anywhere here
  // leaves the list as it stood. The first write or force that fails ends the commit. The
  // run's load cases lie in list order, those of one page side by side.
  const auto pageEnd = [&](std::size_t from) {
    std::size_t to = from;
    while (to < places.size() && places[to].page == places[from].page) ++to;
    return to;
  };
  bool wrote = false;
  for (std::size_t from = pageEnd(0); from < places.size(); from = pageEnd(from)) {
    const int32_t page = places[from].page;
    if (page <= 0) continue;
    if (!compose(page, from, pageEnd(from), words) || !write(page, words)) return false;
    wrote = true;
  }
  if (wrote && io::unitSync(unit) != io::kIosOk) {
    return fail("DBCLOS: " + io::unitFileName(unit) + " could not be forced to the disk");
  }
  // The one write that makes them all visible: the page of the first one, with its word
  // 1, those of the later ones on it, and its link to the pages written above.
  const int32_t first = places.front().page;
  if (first <= 0 || !compose(first, 0, pageEnd(0), words)) return false;
  if (link > 0) words[kClassChainWord - 1] = link;
  if (!write(first, words)) return false;
  pending.committed = joined(names);
  return true;
}

namespace {

// A page of the index file read into PAGE; false when it does not hold class CLS.
bool readControlPage(int32_t cls, int32_t page, std::span<int32_t> words) {
  if (page <= 0 || page >= gDbFiles.slot(kIndexFileSlot).nextPage) return false;
  PAGRD(cls, page, words);
  return words[kPageNumberWord - 1] == page && words[kPageClassWord - 1] == cls;
}

// True when the data page PAGE is the first page of a values dataset.
bool valuesPage(int32_t page, std::vector<int32_t>& buffer) {
  const DbFileSlot& data = gDbFiles.slot(kDataFileSlot);
  if (page <= 0 || page >= data.nextPage) return false;
  buffer.assign(static_cast<std::size_t>(std::clamp(data.pageSize, 0, kLargestPageWords)), 0);
  if (buffer.size() < static_cast<std::size_t>(kPageClassWord)) return false;
  PAGRD(kValuesClass, page, buffer);
  return buffer[kPageNumberWord - 1] == page && buffer[kPageClassWord - 1] == kValuesClass;
}

// The attribute chain of the loaded load case, from word 8: a link to a page that holds
// no attribute record, or a last record whose values are not there, is cut off, so that
// the chain ends in whole attributes. Answers false when the load case's first record is
// missing (the load case was never whole).
bool repairAttributeChain(const std::string& name, int64_t bound) {
  std::array<int32_t, kIndexPageSize> words{};
  std::vector<int32_t> data;
  int32_t page = gCtlRec.word(kLoadCaseClass, kAttributeWord);
  if (!readControlPage(kResultsClass, page, words)) return false;
  int32_t previous = 0;
  for (int64_t steps = 0; steps < bound; ++steps) {
    const auto word = [&](int32_t k) {
      return words[static_cast<std::size_t>(kEntryBase + k - 1)];
    };
    const int32_t link = word(kLinkWord);
    const int32_t values = word(kValuesWord);
    bool broken = false;
    int32_t next = 0;
    if (link > 0) {
      std::array<int32_t, kIndexPageSize> following{};
      if (readControlPage(kResultsClass, link, following)) {
        next = link;
      } else {
        // The record names a page never written: it becomes the chain's last.
        words[kEntryBase + kLinkWord - 1] = kLastAttribute;
        PAGWR(kResultsClass, page, words);
        dbNotice("BROKEN RESULTS ATTRIBUTE UNLINKED FROM LOAD CASE", name, 0);
        return true;
      }
    }
    if (link == kLastAttribute && values > 0 && !valuesPage(values, data)) broken = true;
    if (broken) {
      if (previous > 0) {
        std::array<int32_t, kIndexPageSize> before{};
        PAGRD(kResultsClass, previous, before);
        before[kEntryBase + kLinkWord - 1] = kLastAttribute;
        PAGWR(kResultsClass, previous, before);
      } else {
        // The first record goes back to unused: the next attribute takes it.
        words[kEntryBase + kLinkWord - 1] = 0;
        PAGWR(kResultsClass, page, words);
      }
      dbNotice("BROKEN RESULTS ATTRIBUTE UNLINKED FROM LOAD CASE", name, 0);
      return true;
    }
    if (next == 0) return true;
    previous = page;
    page = next;
    PAGRD(kResultsClass, page, words);
  }
  return true;
}

// The load-case counter in the loaded model's summary record (dataset 10, word 47): what
// the run that wrote it counted, for an assembly its first component's. -1 when the
// record cannot be read.
int32_t summaryLoadCases() {
  constexpr int32_t kSummaryDataset = 10;
  int32_t page = 0;
  DSDIRF(kSummaryDataset, page);
  const DbFileSlot& data = gDbFiles.slot(kDataFileSlot);
  if (page <= 0 || page >= data.nextPage || data.pageSize < kSummaryCounterWord ||
      data.pageSize > kLargestPageWords) {
    return -1;
  }
  std::vector<int32_t> buffer(static_cast<std::size_t>(data.pageSize), 0);
  PAGRD(kSummaryDataset, page, buffer);
  if (buffer[kPageNumberWord - 1] != page || buffer[kPageClassWord - 1] != kSummaryDataset) {
    return -1;
  }
  return buffer[kSummaryCounterWord - 1];
}

std::string loadCaseName() {
  std::string text;
  for (const int32_t c : storedName()) text.push_back(static_cast<char>(c & 0xFF));
  return text;
}

}  // namespace

void repairLoadCases(bool tookOver) {
  if (gCtlRec.word(kModelClass, kStateWord) < 1) return;
  int32_t head = 0;
  G103W8(head);
  const int64_t bound = io::unitIsOpen(gDbFiles.slot(kIndexFileSlot).unit)
                            ? io::unitRecords(gDbFiles.slot(kIndexFileSlot).unit)
                            : gDbFiles.slot(kIndexFileSlot).nextPage;
  int32_t listed = 0;
  int32_t last = 0;
  if (head > 0) {
    walkControlChain(
        kLoadCaseClass, head, last,
        [&](int32_t page, int32_t entry) {
          const int32_t state = gCtlRec.word(kLoadCaseClass, kStateWord);
          if (endsList(state, page, entry)) return ChainStep::Stop;
          if (!inUse(state, page, entry)) return ChainStep::Next;
          // The load cases this process is adding are its own, not a writer's that ended.
          if (tookOver && state > 0) {
            // Without its first attribute record the load case was never whole.
            const std::string name = loadCaseName();
            const std::array<int32_t, kIndexPageSize> held = gPgCur.words;
            const bool whole = repairAttributeChain(name, bound);
            gPgCur.words = held;
            if (!whole) {
              S104W1(kDeleted);
              CRPUT(kLoadCaseClass);
              dbNotice("UNFINISHED LOAD CASE REMOVED", name, 0);
              return ChainStep::Next;
            }
          }
          ++listed;
          return ChainStep::NextEntry;
        },
        pendingLink());
  }
  loadCaseIndex().forget();
  // An assembly's counter starts from its first component's, which its summary record
  // keeps, and counts its own load cases on top: a run killed after its registration
  // would otherwise leave it one too high for good.
  int32_t counted = listed;
  if (gCtlRec.word(kModelClass, kStateWord) != kPlainModel) {
    const int32_t first = summaryLoadCases();
    if (first < 0) return;
    counted = first + listed;
  }
  if (gCtlRec.word(kModelClass, kCounterWord) == counted) return;
  gCtlRec.word(kModelClass, kCounterWord) = counted;
  CRPUT(kModelClass);
  dbNotice("LOAD-CASE COUNTER SET TO THE LOAD CASES LISTED", {}, counted);
}


}  // namespace kvr
