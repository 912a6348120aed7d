// SPDX-License-Identifier: MIT
// DIPNR and DIPER: the values of a results attribute.

#include "dbinterface/dipnr.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "dbinterface/diblocks.h"
#include "dbinterface/dimsg.h"
#include "dbinterface/direcs.h"
#include "dbinterface/ldframe.h"
#include "dbinterface/ldsearch.h"
#include "dbinterface/own/diblocks.h"
#include "dbinterface/own/dicnt.h"
#include "dbinterface/own/reslvl.h"
#include "dbinterface/own/tmpstream.h"
#include "dbinterface/reslvl.h"
#include "dbinterface/tmpstream.h"
#include "dbinterface/topent.h"
#include "modeldb/ctlrec.h"
#include "modeldb/dbfiles.h"
#include "modeldb/dblevl.h"
#include "modeldb/dbpage.h"
#include "modeldb/elnord.h"
#include "modeldb/elttab.h"
#include "modeldb/recwords.h"
#include "modeldb/restyp.h"
#include "platform/lasting.h"
#include "runtime/codtxt.h"
#include "runtime/ftext.h"

namespace kvr {
namespace {

constexpr std::string_view kNodalLoader = "DIPNR ";
constexpr std::string_view kElementLoader = "DIPER ";
constexpr std::string_view kInvalidNode = "INVALID NODE FOUND, RESULTS DATA WILL BE IGNORED";

constexpr int32_t kValuesClass = 100;
// The opcode of a model header that appends to an existing model.
constexpr int32_t kAppendOpcode = 2;


// Locations of 299 and the codes of the loaders, shown under "DILIM ".
constexpr int32_t kNoEntities = 9100;
constexpr int32_t kRecordsNotNodes = 9200;
constexpr int32_t kNodalHeaderFault = 236;
constexpr int32_t kNodalDataFault = 237;
constexpr int32_t kNoNodalResults = 249;
constexpr int32_t kElementHeaderFault = 241;
constexpr int32_t kPointFault = 242;
constexpr int32_t kElementDataFault = 243;
constexpr int32_t kNoElementResults = 251;
constexpr int32_t kEntryTooLarge = 262;
// An assembly's component whose database cannot be opened: its files are missing.
constexpr int32_t kComponentMissing = 226;
constexpr std::string_view kDilimName = "DILIM";

constexpr int32_t kFullHeadWords = 7;
constexpr int32_t kShortHeadWords = 2;
constexpr int32_t kValueRecordWords = 3;    // tag, id word, NUMRES
constexpr int32_t kPointRecordWords = 5;    // tag, point id, x, y, z
constexpr int32_t kPointWords = 3;          // x, y, z stored after the point id
constexpr int32_t kNodalHeaderWords = 6;
constexpr int32_t kElementHeaderWords = 10;
constexpr int32_t kTableVariants = 5;       // DIPER looks among the first 5 variants
constexpr int32_t kMostValueWords = 2 * kSelectionComponents * kMaxWordsPerReal;

// Reads the next WORDS of the current unit's stream; false when they cannot be read. The
// loaders report their own code for each kind of record.
[[gnu::noinline]] bool readWordsOfRecords(std::span<int32_t> words) {
  int32_t flag = 0;
  TMPRD(words, gDistat.currentUnit, flag);
  return flag == 0;
}
[[gnu::always_inline]] inline bool readWords(std::span<int32_t> words) {
  // Mostly words of the record read already, taken in line.
  if (readInRecord(gTmpBuf.channel(gDistat.currentUnit), words)) return true;
  return readWordsOfRecords(words);
}

// The variant of ID in VARIANTS, or none.
const VariantRow* findVariant(std::span<const VariantRow> variants, int32_t id) {
  for (const VariantRow& v : variants) {
    if (v[0] == id) return &v;
  }
  return nullptr;
}

// The variant id of an entity: 1 where the stream gives 0 or less.
int32_t variantId(int32_t word) { return word <= 0 ? 1 : word; }

// The value words of a group of VARIANT (V x w); -1 for a count no record can carry.
int32_t valueWords(const VariantRow* variant) {
  if (variant == nullptr) return -1;
  const int64_t words = int64_t{(*variant)[1]} * loaderWordsPerReal();
  return words >= 0 && words <= kMostValueWords ? static_cast<int32_t>(words) : -1;
}

// The words of GROUPS groups of GROUPWORDS words, held above a page once they exceed one.
int64_t bodyWords(int64_t groups, int32_t groupWords) {
  return std::min<int64_t>(groups, kLargestPageWords + 1) * groupWords;
}

// The pages of a values dataset. In a plain model they are built in area 1 of LDPAGE and
// written as they fill. In an assembly the walk opens the components' databases in turn
// and reads their pages into LDPAGE at the components' page sizes: the pages are then
// built in buffers of their own at the assembly's page size, held, and written into the
// assembly's database when the walk is back there.
class ValuePages {
 public:
  ValuePages(std::span<int32_t> ldpage, std::span<int32_t> ldscr, bool held, int32_t pageSize)
      : ldscr_(ldscr), held_(held), size_(std::clamp(pageSize, 0, kLargestPageWords)) {
    if (held_) {
      begin();
    } else {
      direct_.emplace(ldpage, ldscr, kValuesClass);
      direct_->composeInPlace();
    }
  }

  int32_t pageSize() const { return held_ ? size_ : direct_->pageSize(); }
  int32_t lastUsed() const { return held_ ? lastUsed_ : direct_->lastUsed(); }
  int32_t& word(int32_t k) { return area()[static_cast<std::size_t>(k - 1)]; }
  // Words K to K + N - 1 of the page being built, which the fit test keeps within it.
  std::span<int32_t> words(int32_t k, int32_t n) {
    return area().subspan(static_cast<std::size_t>(k - 1), static_cast<std::size_t>(n));
  }

  int32_t store(int32_t n) {
    if (!held_) return direct_->store(n);
    const int32_t q = lastUsed_ + 1;
    lastUsed_ += n;
    return q;
  }

  void startNewPage() {
    if (!held_) return direct_->startNewPage();
    lastUsedOf_.push_back(lastUsed_);
    begin();
  }

  // Writes the pages, the last with next page -1, and answers the first. Held pages take
  // their numbers from the database open now.
  int32_t finish() {
    if (!held_) {
      direct_->finish();
      return direct_->firstPage();
    }
    lastUsedOf_.push_back(lastUsed_);
    const std::size_t n = pages_.size();
    std::vector<int32_t> numbers(n), freeHeads(n);
    for (std::size_t i = 0; i < n; ++i) PGNEW(ldscr_, kValuesClass, numbers[i], freeHeads[i]);
    for (std::size_t i = 0; i < n; ++i) {
      const int32_t next = i + 1 < n ? numbers[i + 1] : kLastLoaderPage;
      RECPK5(pages_[i], 1, numbers[i], kValuesClass, lastUsedOf_[i], next, freeHeads[i]);
      PAGWR(kValuesClass, numbers[i], pages_[i]);
    }
    return numbers.front();
  }

 private:
  std::span<int32_t> area() { return held_ ? std::span<int32_t>(pages_.back()) : direct_->area(); }
  void begin() {
    pages_.emplace_back(static_cast<std::size_t>(size_), 0);
    lastUsed_ = DBLEVL.pageHeaderWords;
  }

  std::span<int32_t> ldscr_;
  bool held_;
  int32_t size_;
  std::optional<LoaderPages> direct_;
  std::vector<std::vector<int32_t>> pages_;
  std::vector<int32_t> lastUsedOf_;
  int32_t lastUsed_ = 0;
};

// The walk over the stored nodes or elements: the open model's dataset, or in an assembly
// that of each component in turn. The records of the attribute the loader serves stay in
// CTLREC across the walk: the components' databases replace them while they are open.
class EntityWalk {
 public:
  EntityWalk(std::span<int32_t> ldpage, std::span<int32_t> work, int32_t type)
      : ldpage_(ldpage),
        work_(work.first(std::min<std::size_t>(work.size(), kLargestPageWords))),
        type_(type),
        assembly_(DBLEVL.numberingMode != kStoredNumbering),
        homePageSize_(DBLEVL.dataPageSize) {}

  bool assembly() const { return assembly_; }
  int32_t homePageSize() const { return homePageSize_; }
  // True when the walk stopped at a component whose database could not be opened, named
  // in RESWLK; the entities past it were never reached.
  bool stoppedAtMissing() const { return missing_; }
  // The walk reads only the cursor's accessors (EntryCursor::Reads::Accessors).
  EntryCursor& cursor() { return *cursor_; }

  // Stands on the first entity; false when the model, or the first component of an
  // assembly, has no dataset to walk, or the component cannot be opened.
  bool start() {
    if (assembly_) {
      saved_ = CTLREC;
      walking_ = true;
      if (!step()) return false;
    }
    cursor_.emplace(ldpage_, type_, EntryCursor::Reading::IntoSlot, EntryCursor::Reads::Accessors);
    return !cursor_->missing();
  }

  // Moves on to the first entity of the next component that has one; false at the end of
  // the walk, and always in a plain model.
  bool nextComponent() {
    while (step()) {
      cursor_.emplace(ldpage_, type_, EntryCursor::Reading::IntoSlot,
                      EntryCursor::Reads::Accessors);
      if (cursor_->atEntry()) return true;
    }
    return false;
  }

  // Ends a walk of an assembly: the assembly opened again and its records back in CTLREC.
  // False when it cannot be opened.
  bool end() {
    if (!walking_) return true;
    walking_ = false;
    int32_t level = -1, results = 0, second = 0, done = 0, error = 0;
    RESLVL(work_, work_, 0, level, results, second, done, error);
    if (error != 0) return false;
    restoreControlRecords(saved_);
    return true;
  }

 private:
  // The next leaf of the walk; false when there is none or the walk stopped. The walk is
  // not stepped again after that: a level of 0 would start it anew.
  bool step() {
    if (!assembly_ || over_) return false;
    int32_t results = 0, second = 0, done = 0, error = 0;
    RESLVL(work_, work_, 0, level_, results, second, done, error);
    over_ = done != 0 || error != 0;
    missing_ = error != 0 && gResWlk.unopenedCodes > 0;
    return !over_;
  }

  std::span<int32_t> ldpage_;
  std::span<int32_t> work_;
  int32_t type_;
  bool assembly_;
  int32_t homePageSize_;
  std::optional<EntryCursor> cursor_;
  CtlRec saved_;
  bool walking_ = false;
  bool over_ = false;
  bool missing_ = false;
  int32_t level_ = 0;
};

// The words of a full head after the id and sequence number; equal layouts let an entry
// that follows its predecessor take a short head.
struct Layout {
  int32_t layers = 1;
  int32_t points = 1;
  int32_t variant = 1;
  int32_t further1 = 0;  // node: the further word; element: minus ILOCAL
  int32_t further2 = 0;  // node: 0; element: IGFLAG
  bool operator==(const Layout&) const = default;
};

// The entries of a values dataset and the run of short heads.
class ValueEntries {
 public:
  explicit ValueEntries(ValuePages& pages) : pages_(pages) {}

  int32_t count() const { return count_; }

  // Places the entry of the entity of SEQUENCE with LAYOUT and BODY words of groups after
  // the last one, or with a full head on a new page when it does not fit there. Answers
  // the word of its first group, or 0 after 262 when it would not fit an empty page.
  [[gnu::always_inline]] int32_t begin(const Layout& layout, int32_t sequence, int64_t body,
                                       int32_t& ierr) {
    short_ = hasPrevious_ && layout == previous_ &&
             int64_t{sequence} == int64_t{previousSequence_} + 1;
    int64_t e = (short_ ? kShortHeadWords : kFullHeadWords) + body;
    if (pages_.lastUsed() + e > pages_.pageSize()) {
      short_ = false;
      e = kFullHeadWords + body;
      if (DBLEVL.pageHeaderWords + e > pages_.pageSize()) {
        reportLoaderError(ierr, kEntryTooLarge);
        return 0;
      }
      pages_.startNewPage();
    }
    q_ = pages_.lastUsed() + 1;
    length_ = static_cast<int32_t>(e);
    layout_ = layout;
    sequence_ = sequence;
    return q_ + (short_ ? kShortHeadWords : kFullHeadWords);
  }

  // Writes the head of the entry begun for ID and counts its words as used.
  [[gnu::always_inline]] void end(int32_t id) {
    pages_.word(q_) = id;
    pages_.word(q_ + 1) = sequence_;
    if (!short_) {
      pages_.word(q_ + 2) = layout_.layers;
      pages_.word(q_ + 3) = layout_.points;
      pages_.word(q_ + 4) = layout_.variant;
      pages_.word(q_ + 5) = layout_.further1;
      pages_.word(q_ + 6) = layout_.further2;
    }
    pages_.store(length_);
    previous_ = layout_;
    hasPrevious_ = true;
    previousSequence_ = sequence_;
    ++count_;
  }

  // Clears the words of an entry begun and not ended, so the page stays as if it had
  // never been begun.
  void drop() {
    for (int32_t k = q_; k < q_ + length_; ++k) pages_.word(k) = 0;
  }

 private:
  ValuePages& pages_;
  // The layout of the entry ended last, once there is one.
  bool hasPrevious_ = false;
  Layout previous_;
  int32_t previousSequence_ = 0;
  Layout layout_;
  bool short_ = false;
  int32_t q_ = 0;
  int32_t length_ = 0;
  int32_t sequence_ = 0;
  int32_t count_ = 0;
};

// The stored nodes of a plain model opened to append, known once for the whole run
// rather than walked again by every attribute. Where the summary says the ids run
// without a gap from its first node id, a node's place and sequence number follow from
// its id, and the node dataset is not read. Else the ids and sequence numbers are taken
// a page at a time, when a search first needs the page (as a walk would read it), and
// kept for the later attributes. Nodes cannot be added to a model opened to append.
class StoredNodes {
 public:
  // Sets up the nodes of the database open now, once; false when it has no node
  // dataset.
  bool start(std::span<int32_t> ldpage) {
    // The cursor reads into the buffer it was given: another buffer starts anew.
    if (started_ && ldpage.data() != buffer_.data()) *this = StoredNodes();
    if (started_) return !missing_;
    started_ = true;
    buffer_ = ldpage;
    int32_t page = 0;
    DSDIRF(kNodeDataset, page);
    missing_ = page <= 0;
    if (missing_) return false;
    // The first page is read either way, as the walk reads it: a summary whose first node
    // is not the one stored first is not believed.
    cursor_.emplace(ldpage, kNodeDataset);
    if (fromSummary()) {
      cursor_.reset();
      return true;
    }
    takePage();
    return true;
  }

  bool ranged() const { return ranged_; }
  int64_t first() const { return first_; }
  int64_t count() const { return count_; }
  // The nodes taken so far (the list's).
  int64_t taken() const { return static_cast<int64_t>(ids_.size()); }
  int32_t id(int64_t k) const { return ids_[static_cast<std::size_t>(k)]; }
  int32_t sequence(int64_t k) const { return sequences_[static_cast<std::size_t>(k)]; }

  // Takes the entries of the next page of the node dataset; false when the walk is over.
  // The cursor stays on the last entry taken, so that the next page is read only when a
  // search goes past it.
  bool takePage() {
    if (!cursor_ || !cursor_->atEntry()) return false;
    if (!ids_.empty() && !cursor_->next()) {
      cursor_.reset();
      return false;
    }
    for (;;) {
      ids_.push_back(cursor_->nodeId());
      sequences_.push_back(cursor_->nodeSequence());
      if (cursor_->lastOfPage()) return true;
      cursor_->next();
    }
  }

 private:
  // The summary's first node id and count, where they describe ids without a gap from
  // the node the cursor stands on (the first stored, of sequence number 1) that the data
  // file could hold; a count larger than that is not believed.
  bool fromSummary() {
    const int32_t first = gDicnt.firstNodeId;
    const int32_t count = gDicnt.nodeCount;
    if (first < 1 || count < 1 || int64_t{first} + count - 1 != gDicnt.lastNodeId) return false;
    if (!cursor_->atEntry() || cursor_->nodeId() != first || cursor_->nodeSequence() != 1) {
      return false;
    }
    const int32_t entryWords = DBLEVL.nodeEntryWords;
    const int32_t pageWords =
        std::clamp(DBLEVL.dataPageSize, 0, kLargestPageWords) - DBLEVL.pageHeaderWords;
    if (entryWords < 1 || pageWords < entryWords) return false;
    const int64_t pages = std::max(DBFILES.slot(kDataFileSlot).nextPage - 1, 0);
    if (count > pages * (pageWords / entryWords)) return false;
    ranged_ = true;
    first_ = first;
    count_ = count;
    return true;
  }

  bool started_ = false;
  std::span<int32_t> buffer_;
  bool missing_ = false;
  bool ranged_ = false;
  int64_t first_ = 0;
  int64_t count_ = 0;
  std::optional<EntryCursor> cursor_;
  std::vector<int32_t> ids_;
  std::vector<int32_t> sequences_;
};

StoredNodes& storedNodes() {
  return lasting<StoredNodes>([] { return StoredNodes(); });
}

// The model open now is a plain model opened to append.
bool appendingToPlainModel() {
  return gDistat.databaseOpen == 1 && gDistat.openedMode == kAppendOpcode &&
         DBLEVL.numberingMode == kStoredNumbering;
}

// The node search of a nodal loader: the walk over the stored nodes (in an assembly its
// components' in turn), or the stored nodes of a model opened to append, searched from
// the node the last match left on as the walk is. Records name their nodes in the
// stored order.
class NodeSearch {
 public:
  explicit NodeSearch(EntityWalk& walk) : walk_(&walk) {}
  explicit NodeSearch(StoredNodes& nodes) : nodes_(&nodes) {}

  // The walk of an assembly's components; nullptr for a plain model.
  const EntityWalk* walk() const { return walk_; }

  // Finds node ID from the current node on.
  NodeMatch find(int32_t id) {
    if (walk_ != nullptr) {
      for (;;) {
        const NodeMatch m = findNode(walk_->cursor(), id);
        if (m != NodeMatch::kPastEnd || !walk_->nextComponent()) return m;
      }
    }
    if (nodes_->ranged()) {
      if (at_ >= nodes_->count()) return NodeMatch::kPastEnd;
      const int64_t here = nodes_->first() + at_;
      if (here >= id) return here == id ? NodeMatch::kFound : NodeMatch::kPassed;
      const int64_t place = int64_t{id} - nodes_->first();
      if (place >= nodes_->count()) {
        at_ = nodes_->count();
        return NodeMatch::kPastEnd;
      }
      at_ = place;
      return NodeMatch::kFound;
    }
    for (;;) {
      while (at_ < nodes_->taken() && nodes_->id(at_) < id) ++at_;
      if (at_ < nodes_->taken()) {
        return nodes_->id(at_) == id ? NodeMatch::kFound : NodeMatch::kPassed;
      }
      if (!nodes_->takePage()) return NodeMatch::kPastEnd;
    }
  }

  // The sequence number of the node found.
  int32_t sequence() const {
    if (walk_ != nullptr) return walk_->cursor().nodeSequence();
    if (nodes_->ranged()) return static_cast<int32_t>(at_ + 1);
    return nodes_->sequence(at_);
  }

  // Moves on past the node found. As the walk's step does, leaving the last node taken
  // reads the next page.
  void next() {
    if (walk_ != nullptr) {
      walk_->cursor().next();
      return;
    }
    if (nodes_->ranged()) {
      at_ = std::min(at_ + 1, nodes_->count());
      return;
    }
    if (at_ < nodes_->taken()) ++at_;
    if (at_ == nodes_->taken()) nodes_->takePage();
  }

 private:
  EntityWalk* walk_ = nullptr;
  StoredNodes* nodes_ = nullptr;
  int64_t at_ = 0;
};

// Finds the element of ID that the filters match, from the cursor on, going on in the
// next components of an assembly.
bool matchElement(EntityWalk& walk, int32_t id, int32_t typeFilter, int32_t attributeFilter) {
  for (;;) {
    if (findElement(walk.cursor(), id, typeFilter, attributeFilter)) return true;
    if (!walk.nextComponent()) return false;
  }
}

// A walk of an assembly that stopped at a component whose database could not be opened:
// 226 naming that component (kind 1), in place of the refusal of an entity or of the walk
// that its missing files would give. True when WALK stopped so.
bool refuseMissingComponent(const EntityWalk* walk, int32_t& ierr) {
  if (walk == nullptr || !walk->stoppedAtMissing()) return false;
  FixedText text(kWalkNameCodes);
  CODTXT(std::span<const int32_t>(gResWlk.unopened).first(
             static_cast<std::size_t>(gResWlk.unopenedCodes)),
         gResWlk.unopenedCodes, text);
  reportLoaderError(ierr, kComponentMissing, kDilimName, kDiName, 0, text.view());
  return true;
}

// The node of a nodal record is looked up: true when the cursor stands on it. A node the
// walk has passed gives the information line and its WORDS value words are read and
// dropped; a node past the last gives 238 (226 where an assembly's walk stopped at a
// component that could not be opened).
[[gnu::noinline]] bool nodeNotFound(const NodeSearch& nodes, NodeMatch m, int32_t id,
                                     int32_t words, bool& skipped, int32_t& ierr) {
  if (m == NodeMatch::kPastEnd) {
    if (!refuseMissingComponent(nodes.walk(), ierr)) reportLoaderError(ierr, kNodeNotFound, id);
    return false;
  }
  reportSkipped(kInvalidNode, id);
  std::array<int32_t, kMostValueWords> dropped{};
  if (!readWords(std::span<int32_t>(dropped).first(static_cast<std::size_t>(words)))) {
    reportLoaderError(ierr, kNodalDataFault);
    return false;
  }
  skipped = true;
  return false;
}
[[gnu::always_inline]] inline bool nodeOfRecord(NodeSearch& nodes, int32_t id, int32_t words,
                                                bool& skipped, int32_t& ierr) {
  skipped = false;
  const NodeMatch m = nodes.find(id);
  if (m == NodeMatch::kFound) return true;
  return nodeNotFound(nodes, m, id, words, skipped, ierr);
}

// IRTYPE 1: one record per node, variant 1, one group of the values.
void loadNodeRecords(NodeSearch& nodes, ValuePages& pages, ValueEntries& entries,
                     std::span<const VariantRow> variants, int32_t& ierr) {
  const VariantRow* variant = findVariant(variants, 1);
  const int32_t words = valueWords(variant);
  if (words < 0) return reportLoaderError(ierr, kNodalHeaderFault);
  const Layout layout;
  std::array<int32_t, kValueRecordWords> r{};
  for (;;) {
    if (!readWords(r)) return reportLoaderError(ierr, kNodalDataFault);
    if (r[0] == kTagEnd) return;
    // A count other than V would lay the values out by the wrong variant.
    if (r[2] != (*variant)[1]) return reportLoaderError(ierr, kNodalDataFault);
    const int32_t id = r[1];
    bool skipped = false;
    if (!nodeOfRecord(nodes, id, words, skipped, ierr)) {
      if (skipped) continue;
      return;
    }
    const int32_t p = entries.begin(layout, nodes.sequence(), words, ierr);
    if (p == 0) return;
    if (!readWords(pages.words(p, words))) return reportLoaderError(ierr, kNodalDataFault);
    entries.end(id);
    nodes.next();
  }
}

// IRTYPE 2: per node a header, then layers x points records of the id word and values.
void loadNodeGroups(NodeSearch& nodes, ValuePages& pages, ValueEntries& entries,
                    std::span<const VariantRow> variants, int32_t& ierr) {
  std::array<int32_t, kNodalHeaderWords> h{};
  std::array<int32_t, kValueRecordWords> r{};
  for (;;) {
    if (!readWords(h)) return reportLoaderError(ierr, kNodalHeaderFault);
    if (h[0] == kTagEnd) return;
    const int32_t id = h[1];
    const Layout layout{std::max(h[3], 1), std::max(h[2], 1), variantId(h[4]), h[5], 0};
    const VariantRow* variant = findVariant(variants, layout.variant);
    const int32_t words = valueWords(variant);
    if (words < 0) return reportLoaderError(ierr, kNodalHeaderFault);
    const int64_t groups = int64_t{layout.layers} * layout.points;
    int32_t p = 0;  // the next group's word once the entry is begun
    for (int64_t g = 0; g < groups; ++g) {
      if (!readWords(r)) return reportLoaderError(ierr, kNodalDataFault);
      if (r[0] == kTagEnd) {
        // The entity cut short by the end of the dataset is not stored.
        if (p != 0) entries.drop();
        return;
      }
      if (r[2] != (*variant)[1]) return reportLoaderError(ierr, kNodalDataFault);
      if (p == 0) {
        bool skipped = false;
        if (!nodeOfRecord(nodes, id, words, skipped, ierr)) {
          if (skipped) continue;
          return;
        }
        p = entries.begin(layout, nodes.sequence(), bodyWords(groups, 1 + words), ierr);
        if (p == 0) return;
      }
      pages.word(p) = r[1];
      if (!readWords(pages.words(p + 1, words))) return reportLoaderError(ierr, kNodalDataFault);
      p += 1 + words;
    }
    if (p != 0) {
      entries.end(id);
      nodes.next();
    }
  }
}

// The value record of a group: read and its NUMRES checked against V.
bool readValueRecord(std::span<int32_t, kValueRecordWords> r, const VariantRow& variant,
                     int32_t& ierr) {
  if (readWords(r) && r[2] == variant[1]) return true;
  reportLoaderError(ierr, kElementDataFault);
  return false;
}

// The first page of the values of a derived record: allocated once, at the first header
// that asks for it, in a plain model; written at the end as one empty page.
class DerivedPage {
 public:
  void allocate(std::span<int32_t> ldscr) {
    if (page_ == 0) PGNEW(ldscr, kValuesClass, page_, freeHead_);
  }
  // Writes the page through area 1 of LDPAGE, whose pages are written, and answers it;
  // -1 when none was allocated.
  int32_t write(std::span<int32_t> ldpage) {
    if (page_ == 0) return -1;
    const std::size_t size =
        static_cast<std::size_t>(std::clamp(DBLEVL.dataPageSize, 0, kLargestPageWords));
    const std::span<int32_t> area = ldpage.first(std::min(size, ldpage.size()));
    std::fill(area.begin(), area.end(), 0);
    RECPK5(area, 1, page_, kValuesClass, DBLEVL.pageHeaderWords, kLastLoaderPage, freeHead_);
    PAGWR(kValuesClass, page_, area);
    return page_;
  }

 private:
  int32_t page_ = 0;
  int32_t freeHead_ = 0;
};

// The element headers and their groups, by IRTYPE.
void loadElementGroups(std::span<int32_t> ldscr, EntityWalk& walk, ValuePages& pages,
                       ValueEntries& entries, std::span<const VariantRow> variants, int32_t irtype,
                       int32_t& derived, DerivedPage& derivedPage, int32_t& ierr) {
  const std::span<const VariantRow> table =
      variants.first(std::min<std::size_t>(variants.size(), kTableVariants));
  std::array<int32_t, kElementHeaderWords> h{};
  std::array<int32_t, kValueRecordWords> r{};
  std::array<int32_t, kPointRecordWords> point{};
  std::array<int32_t, kMaxElementNodes> order{};
  // The values of one layer by record node.
  std::array<std::array<int32_t, kMostValueWords>, kMaxElementNodes> byNode{};
  int32_t orderType = 0;
  bool ordered = false;
  for (;;) {
    if (!readWords(h)) return reportLoaderError(ierr, kElementHeaderFault);
    if (h[0] == kTagEnd) return;
    const int32_t id = h[1];
    const int32_t itype = h[2];
    const int32_t indicator = h[5];
    const int32_t npoint = h[7];
    if (irtype == kResultsElementNodes && indicator >= 1 && npoint >= 1) {
      derived = 1;
      if (!walk.assembly()) derivedPage.allocate(ldscr);
    }
    Layout layout{std::max(h[6], 1), 1, variantId(h[4]), h[8], h[9]};
    const VariantRow* variant = findVariant(table, layout.variant);
    const int32_t words = valueWords(variant);
    if (words < 0) return reportLoaderError(ierr, kElementHeaderFault);
    if (!matchElement(walk, id, itype, h[3])) {
      if (refuseMissingComponent(&walk, ierr)) return;
      return reportLoaderError(ierr, kElementNotFound);
    }
    const EntryCursor& c = walk.cursor();
    const int32_t type = c.elementType();
    const bool points = irtype == kResultsPoints && h[9] == 0;
    int32_t groupWords = 1 + words;
    if (irtype == kResultsElementNodes) {
      // The records per layer, counted as the record routine counted them, must be one
      // per node of the element matched: else the groups would pair values with the
      // wrong nodes and the stream would be read out of step.
      const int32_t sent = indicator == 0 && itype != 0 ? ELNCNT(ElementType{itype}) : indicator;
      const int32_t n = ELNCNT(ElementType{type});
      if (repeatCount(sent, 1) != n || n > kMaxElementNodes) {
        return reportNotDetected(ierr, kElementLoader, kRecordsNotNodes);
      }
      layout.points = n;
      if (!ordered || type != orderType) {
        order.fill(0);
        ELNORD(1, ElementType{type}, order);
        orderType = type;
        ordered = true;
      }
    } else if (irtype == kResultsPoints) {
      layout.points = repeatCount(npoint, 1);
      if (points) groupWords += kPointWords;
    }
    const int64_t groups = int64_t{layout.layers} * layout.points;
    int32_t p = entries.begin(layout, c.elementSequence(), bodyWords(groups, groupWords), ierr);
    if (p == 0) return;

    for (int32_t layer = 0; layer < layout.layers; ++layer) {
      if (irtype == kResultsElementNodes) {
        const int32_t n = layout.points;
        for (int32_t k = 0; k < n; ++k) {
          auto& values = byNode[static_cast<std::size_t>(k)];
          if (!readValueRecord(r, *variant, ierr)) return;
          if (!readWords(std::span<int32_t>(values).first(static_cast<std::size_t>(words)))) {
            return reportLoaderError(ierr, kElementDataFault);
          }
        }
        for (int32_t k = 1; k <= n; ++k) {
          const int64_t node = c.elementNode(k);
          pages.word(p) = static_cast<int32_t>(std::min<int64_t>(node < 0 ? -node : node, INT32_MAX));
          const int32_t from = order[static_cast<std::size_t>(k - 1)];
          for (int32_t j = 0; j < words; ++j) {
            pages.word(p + 1 + j) =
                from >= 1 && from <= n
                    ? byNode[static_cast<std::size_t>(from - 1)][static_cast<std::size_t>(j)]
                    : 0;
          }
          p += groupWords;
        }
        continue;
      }
      for (int32_t g = 0; g < layout.points; ++g) {
        if (!readValueRecord(r, *variant, ierr)) return;
        int32_t at = p;
        pages.word(at++) = r[1];
        if (irtype == kResultsPoints) {
          // Every group carries its point record, whatever IGFLAG says; its id and
          // coordinates are kept only under IGFLAG 0.
          if (!readWords(point)) return reportLoaderError(ierr, kPointFault);
          if (points) {
            pages.word(p) = point[1];
            for (int32_t j = 0; j < kPointWords; ++j) pages.word(at++) = point[2 + j];
          }
        }
        if (!readWords(pages.words(at, words))) return reportLoaderError(ierr, kElementDataFault);
        p += groupWords;
      }
    }
    entries.end(id);
    walk.cursor().next();
  }
}

}  // namespace

void DIPNR(std::span<int32_t> ldpage, std::span<int32_t> ldscr,
           std::span<const VariantRow> variants, int32_t irtype, int32_t& first, int32_t& ierr) {
  ierr = 0;
  first = -1;
  const auto load = [&](NodeSearch& nodes, ValuePages& pages) {
    ValueEntries entries(pages);
    if (irtype == kResultsType2) {
      loadNodeGroups(nodes, pages, entries, variants, ierr);
    } else {
      loadNodeRecords(nodes, pages, entries, variants, ierr);
    }
    return entries.count();
  };
  if (appendingToPlainModel()) {
    StoredNodes& stored = storedNodes();
    if (!stored.start(ldpage)) return reportNotDetected(ierr, kNodalLoader, kNoEntities);
    NodeSearch nodes(stored);
    ValuePages pages(ldpage, ldscr, false, DBLEVL.dataPageSize);
    const int32_t count = load(nodes, pages);
    if (ierr != 0) return;
    if (count == 0) return reportLoaderError(ierr, kNoNodalResults);
    first = pages.finish();
    return;
  }
  EntityWalk walk(ldpage, ldscr, kNodeDataset);
  if (!walk.start()) {
    walk.end();
    if (refuseMissingComponent(&walk, ierr)) return;
    return reportNotDetected(ierr, kNodalLoader, kNoEntities);
  }
  ValuePages pages(ldpage, ldscr, walk.assembly(), walk.homePageSize());
  NodeSearch nodes(walk);
  const int32_t count = load(nodes, pages);
  const bool back = walk.end();
  if (ierr != 0) return;
  if (!back) return reportNotDetected(ierr, kNodalLoader, kNoEntities);
  if (count == 0) return reportLoaderError(ierr, kNoNodalResults);
  first = pages.finish();
}

void forgetStoredNodes() {
  StoredNodes& stored = storedNodes();
  stored = StoredNodes();
}

void DIPER(std::span<int32_t> ldpage, std::span<int32_t> ldscr,
           std::span<const VariantRow> variants, int32_t irtype, int32_t& first,
           int32_t& derived, int32_t& derivedFirst, int32_t& ierr) {
  ierr = 0;
  first = -1;
  derived = 0;
  derivedFirst = -1;
  EntityWalk walk(ldpage, ldscr, kElementDataset);
  if (!walk.start()) {
    walk.end();
    if (refuseMissingComponent(&walk, ierr)) return;
    return reportNotDetected(ierr, kElementLoader, kNoEntities);
  }
  ValuePages pages(ldpage, ldscr, walk.assembly(), walk.homePageSize());
  ValueEntries entries(pages);
  DerivedPage derivedPage;
  loadElementGroups(ldscr, walk, pages, entries, variants, irtype, derived, derivedPage, ierr);
  const bool back = walk.end();
  if (ierr != 0) return;
  if (!back) return reportNotDetected(ierr, kElementLoader, kNoEntities);
  if (entries.count() == 0) return reportLoaderError(ierr, kNoElementResults);
  first = pages.finish();
  derivedFirst = derivedPage.write(ldpage);
}

}  // namespace kvr
