// SPDX-License-Identifier: MIT
// The connectivity steps of the display build: BLDTOP, BLDNX2, BLDNEL, BLDCON and BLDQDR.
//
// What the steps hold (bldhold.h), and what stays true from BLDTOP to the end of BLDQDR:
// - Elements are indexed e = 0, 1, ... in the order of dataset 6's walk; everything per
//   element (type, key, attributes, nodes, face keys) is in that order, and no step
//   reorders it. A node is its sequence number s = 1..N (the node table's records), and an
//   element's nodes are in the order of its entry, which is the order of the shape tables.
// - The list of node s has room for exactly the c elements the node table counts for it
//   (BLDNEL); BLDCON fills it with the elements that name s, in ascending e, so every list
//   is sorted by element index, and a list already full (a count that disagrees with the
//   stored nodes) takes no more. Dataset 7 holds the lists of s = 1..N in that order, each
//   whole on one page, its unfilled triples 0.
// - A list entry is an element index; the key it stands for (listKey, TRIPG1) is the
//   element's sequence number plus the numbering offset, negated for dimension 1.
//
// The searches of BLDQDR, element by element in index order, edge j by edge j of its shape:
// - the sharers of an edge are the elements of its first node's list that stand in the
//   lists of all its other nodes, in the first list's order; an edge of one node has the
//   element alone;
// - each edge is written once, by the sharer of smallest |key|: an element that meets a
//   sharer of smaller |key| leaves the edge to it (the search stops there);
// - the element across face j (j up to the type's faces) is the first element other than
//   this one, in the list of the face's start node, that shares edge j; 0 for none.
// An element whose lists would not fit a work area of two page lengths is left out of the
// edge records, with three lines on the message unit the first time in a build.
//
// The searches read only the held lists and write only each element's own result, so on a
// large model worker threads (platform/workers.h) do them ahead of the walk, a run of
// elements at a time: the calling thread walks the element pages and writes every word,
// record and message from the results in element order, exactly as it would had it
// searched each element itself, which it does for an element whose result did not fit the
// room its run had, and for every element where no worker started.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "dbinterface/bldhold.h"
#include "dbinterface/bldmsg.h"
#include "dbinterface/bldnix.h"
#include "dbinterface/dibld.h"
#include "dbinterface/dipnc.h"
#include "dbinterface/eltacc.h"
#include "dbinterface/keptpages.h"
#include "dbinterface/ldframe.h"
#include "dbinterface/own/dicnt.h"
#include "dbinterface/topent.h"
#include "geometry/elshap.h"
#include "modeldb/arrreg.h"
#include "modeldb/cmptrf.h"
#include "modeldb/ctlrec.h"
#include "modeldb/dblevl.h"
#include "modeldb/elnord.h"
#include "modeldb/elttab.h"
#include "modeldb/recwords.h"
#include "modeldb/roadarr.h"
#include "platform/memory.h"
#include "platform/workers.h"
#include "runtime/ftext.h"
#include "runtime/msglin.h"

namespace kvr {
namespace {

constexpr int32_t kNodeRecordWords = 3;  // node table: count, id, s
constexpr int32_t kListHeadWords = 2;    // a list: its count and its length
constexpr int32_t kTripleWords = 3;
// Models of fewer elements are built by the calling thread alone: threads would not pay.
constexpr std::size_t kFewElements = 20000;
// Elements whose held memory a worker maps at a time, ahead of the walk that writes it.
constexpr std::size_t kMapElements = std::size_t{1} << 16;

// Writes TEXT as one line on the message unit, where the build puts the lines that are
// no road messages.
void messageUnitLine(std::string_view text) {
  FixedText line(static_cast<int32_t>(text.size()), text);
  MSGWRT(line, static_cast<int32_t>(text.size()));
}

// A missing dataset of TYPE: the blank line and LINE on the message unit.
bool present(int32_t type, std::string_view line) {
  int32_t first = 0;
  DSDIRF(type, first);
  if (first > 0) return true;
  messageUnitLine(" ");
  messageUnitLine(line);
  return false;
}

// The number of different values of WORDS (a word per element) among the elements of
// LIST. A short list is compared pair by pair; a longer one is sorted in WORK.
int32_t differentValues(std::span<const int32_t> list, const FlatVector<int32_t>& words,
                        std::vector<int32_t>& work) {
  constexpr std::size_t kFew = 16;
  if (list.empty()) return 0;
  // Most lists hold one value only: that is seen in one pass.
  const int32_t first = words[static_cast<std::size_t>(list[0])];
  if (std::all_of(list.begin() + 1, list.end(),
                  [&](int32_t e) { return words[static_cast<std::size_t>(e)] == first; })) {
    return 1;
  }
  if (list.size() <= kFew) {
    int32_t different = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const int32_t value = words[static_cast<std::size_t>(list[i])];
      std::size_t j = 0;
      while (j < i && words[static_cast<std::size_t>(list[j])] != value) ++j;
      if (j == i) ++different;
    }
    return different;
  }
  work.clear();
  for (const int32_t e : list) work.push_back(words[static_cast<std::size_t>(e)]);
  std::sort(work.begin(), work.end());
  return static_cast<int32_t>(std::unique(work.begin(), work.end()) - work.begin());
}

// The node-to-element lists of one element's nodes, as BLDQDR reads them. For every
// element standing in one of them a small table of the taking marks the local nodes (bit
// l - 1 for local node l) whose lists hold it, so the elements that the lists of an edge's
// nodes share are found in one walk over the first list. The table is addressed by a hash
// of the element's index and holds at most the elements of the lists of one element's
// nodes, however large the model; each slot tells for which taking it was set: a slot of
// an earlier one counts as free, and no slot is cleared between elements.
class ElementLists {
 public:
  // Room for the elements the lists of one element's nodes can hold, where no list holds
  // more than MOSTINLIST (of a model of ELEMENTS). CLEARED false leaves the table to
  // clear() (by the thread that takes the lists).
  ElementLists(std::size_t elements, std::size_t mostInList, bool cleared = true) {
    const std::size_t distinct =
        std::max<std::size_t>(1, std::min(elements, static_cast<std::size_t>(kMaxElementNodes) * mostInList));
    int32_t bits = 4;
    while ((std::size_t{1} << bits) < 2 * distinct) ++bits;
    slots_.resize(std::size_t{1} << bits);
    shift_ = 32 - bits;
    elements_ = elements;
    if (cleared) clear();
  }
  void clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    tag_ = 0;
  }

  // Takes the lists of the nodes of sequence numbers SEQS (HELD's lists holding element
  // indices); false when they would not fit in WORDS words (the work area of two page
  // lengths the lists are read into). A node without a list has an empty one.
  bool take(const BuildModel& held, std::span<const int32_t> seqs, int32_t nodes, int64_t words) {
    int64_t used = 0;
    std::size_t entries = 0;
    for (std::size_t i = 0; i < seqs.size(); ++i) {
      lists_[i] = {};
      const int32_t s = seqs[i];
      if (s < 1 || s > nodes) continue;
      const int64_t length =
          kTripleWords * int64_t{held.listCapacity(s)} + kListHeadWords;
      if (length > words - used) return false;
      used += length;
      lists_[i] = held.listOf(s);
      entries += lists_[i].size();
    }
    // Each taking has a tag of its own; when the count comes round, the table is cleared.
    if (++tag_ == 0) {
      clear();
      tag_ = 1;
    }
    // More elements than the table was made for (never, by its size): the lists are
    // answered as too long rather than read wrongly.
    if (std::min(entries, elements_) >= slots_.size()) return false;
    for (std::size_t i = 0; i < seqs.size(); ++i) {
      const uint32_t bit = uint32_t{1} << i;
      for (const int32_t e : lists_[i]) slotOf(e).marks |= bit;
    }
    return true;
  }

  // The local nodes LOCALS as marks.
  static uint32_t marks(std::span<const int32_t> locals) {
    uint32_t all = 0;
    for (const int32_t l : locals) all |= uint32_t{1} << index(l);
    return all;
  }

  // The elements of the list of local node FIRST, in its order, that the lists of all the
  // local nodes of MARKS hold: their keys into SHARED and their indices into ELEMENTS
  // (room for the whole list); answers how many. With STOP above 0 the search ends at the
  // first key smaller than STOP in absolute value (LEFT true; SHARED then holds only the
  // part up to it, REST the part of the list after it).
  std::size_t common(const BuildModel& held, int32_t first, uint32_t marks, int32_t* shared,
                     int32_t* elements, int64_t stop, bool& left,
                     std::span<const int32_t>& rest) const {
    const std::span<const int32_t> list = lists_[index(first)];
    const int32_t* keys = held.listKeys();
    std::size_t count = 0;
    left = false;
    rest = {};
    for (std::size_t i = 0; i < list.size(); ++i) {
      const int32_t e = list[i];
      if ((marksOf(e) & marks) != marks) continue;
      const int32_t k = keys[static_cast<std::size_t>(e)];
      shared[count] = k;
      elements[count] = e;
      ++count;
      if ((k < 0 ? -int64_t{k} : int64_t{k}) < stop) {
        left = true;
        rest = list.subspan(i + 1);
        break;
      }
    }
    return count;
  }

  // The key of the first element of the list of local node START that the lists of all
  // the local nodes of MARKS hold and whose key is not SELF; 0 for none. Every list is in
  // element order, so where START is one of MARKS's nodes that element is found among the
  // COUNT elements COMMON answered first and after them in the list it had not walked.
  int32_t across(const BuildModel& held, int32_t start, uint32_t marks, int32_t self,
                 const int32_t* shared, const int32_t* elements, std::size_t count,
                 std::span<const int32_t> rest) const {
    const uint32_t mark = uint32_t{1} << index(start);
    const uint32_t all = marks | mark;
    for (std::size_t i = 0; i < count; ++i) {
      if ((marksOf(elements[i]) & mark) != 0 && shared[i] != self) {
        return shared[i];
      }
    }
    const int32_t* keys = held.listKeys();
    for (const int32_t e : rest) {
      if ((marksOf(e) & all) != all) continue;
      const int32_t k = keys[static_cast<std::size_t>(e)];
      if (k != self) return k;
    }
    return 0;
  }

 private:
  struct Slot {
    uint32_t tag = 0;  // the taking that set it; 0 for none
    int32_t element = 0;
    uint32_t marks = 0;
  };
  static std::size_t index(int32_t l) { return static_cast<std::size_t>(l - 1); }
  std::size_t home(int32_t e) const {
    return static_cast<std::size_t>((static_cast<uint32_t>(e) * 2654435761U) >> shift_);
  }
  // The slot of element E in this taking, made free of marks where it had none.
  Slot& slotOf(int32_t e) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(e);
    while (slots_[i].tag == tag_ && slots_[i].element != e) i = (i + 1) & mask;
    Slot& slot = slots_[i];
    if (slot.tag != tag_) slot = Slot{tag_, e, 0};
    return slot;
  }
  // The marks of element E in this taking: none where it stands in no list.
  uint32_t marksOf(int32_t e) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = home(e); slots_[i].tag == tag_; i = (i + 1) & mask) {
      if (slots_[i].element == e) return slots_[i].marks;
    }
    return 0;
  }

  FlatVector<Slot> slots_;
  int32_t shift_ = 28;
  std::size_t elements_ = 0;
  std::array<std::span<const int32_t>, kMaxElementNodes> lists_{};
  uint32_t tag_ = 0;  // of the last taking
};
static_assert(kMaxElementNodes <= 32, "a local node is a bit of a word");

// The shape of the element type in hand: its nodes, its edges and faces as the shape
// tables hold them (none for a type without tables) and its base record length.
struct TypeShape {
  int32_t type = -1;
  int32_t nodes = 0;
  int32_t edges = 0;
  int32_t faces = 0;
  int32_t base = 0;
  int32_t faceKeys = -1;  // per-face words TOPARR reads as face keys; -1: one key 0
  bool solid = false;

  void select(int32_t t) {
    type = t;
    nodes = std::clamp(ELNCNT(ElementType{t}), 0, kMaxElementNodes);
    edges = 0;
    faces = 0;
    base = ELTBLN(ElementType{t});
    const int32_t dim = ELTDIM(ElementType{t});
    solid = dim == 3;
    faceKeys = dim == 2 || dim == 3 ? std::clamp(ELTFAC(ElementType{t}), 0, ElShap::kMaxFaces) : -1;
    if (shapeFaceCount(t) == 0) return;
    ELFAM(t);
    edges = std::clamp(ELTEDG(ElementType{t}), 0, elshap().edgeCount);
    if (ELTDIM(ElementType{t}) != 1) faces = std::clamp(ELTFAC(ElementType{t}), 0, ElShap::kMaxFaces);
    for (int32_t j = 1; j <= edges; ++j) {
      edgeNodes(j);
      edgeMarks[static_cast<std::size_t>(j - 1)] = ElementLists::marks(locals(j));
    }
    for (int32_t j = 1; j <= faces; ++j) {
      faceStarts[static_cast<std::size_t>(j - 1)] = elshap().startNode[static_cast<std::size_t>(j - 1)];
    }
  }

  // The local nodes of edge J (1..edges); empty when one of them is no node of the type.
  std::span<const int32_t> locals(int32_t j) const {
    const auto e = static_cast<std::size_t>(j - 1);
    return std::span(edgeLocals[e]).first(edgeLocalCount[e]);
  }
  // The start node of face J (1..faces), as the shape tables give it.
  int32_t startNode(int32_t j) const { return faceStarts[static_cast<std::size_t>(j - 1)]; }
  // The local nodes of edge J as marks of ElementLists.
  uint32_t marks(int32_t j) const { return edgeMarks[static_cast<std::size_t>(j - 1)]; }

 private:
  void edgeNodes(int32_t j) {
    const ElShap& tables = elshap();
    const int32_t m = std::clamp(tables.edgeNodeCount(j), 0, ElShap::kEdgeNodes);
    const auto e = static_cast<std::size_t>(j - 1);
    edgeLocalCount[e] = 0;
    for (int32_t r = 1; r <= m; ++r) {
      const int32_t l = tables.edgeNode(j, r);
      if (l < 1 || l > nodes) return;
      edgeLocals[e][static_cast<std::size_t>(r - 1)] = l;
    }
    edgeLocalCount[e] = static_cast<std::size_t>(m);
  }

  std::array<std::array<int32_t, ElShap::kEdgeNodes>, ElShap::kMaxEdges> edgeLocals{};
  std::array<std::size_t, ElShap::kMaxEdges> edgeLocalCount{};
  std::array<int32_t, ElShap::kMaxFaces> faceStarts{};
  std::array<uint32_t, ElShap::kMaxEdges> edgeMarks{};
};

// Copies the N words at FROM to TO: the few keys of an edge's sharers word by word, more
// in one move.
void copyShortRun(const int32_t* from, std::size_t n, int32_t* to) {
  switch (n) {
    case 4:
      to[3] = from[3];
      [[fallthrough]];
    case 3:
      to[2] = from[2];
      [[fallthrough]];
    case 2:
      to[1] = from[1];
      [[fallthrough]];
    case 1:
      to[0] = from[0];
      [[fallthrough]];
    case 0:
      return;
    default:
      std::copy_n(from, n, to);
  }
}

// Puts after each node of the element entry at Q, of N nodes, its sequence number, for a
// node with one of the node table's RECORDS.
void putSequences(std::span<int32_t> ldpage, int32_t q, int32_t n, std::size_t records) {
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t s = nodeIndex(TOPNOD(ldpage, q, k));
    if (s >= 1 && static_cast<std::size_t>(s) <= records) SEQPUT(ldpage, q, k, s);
  }
}

}  // namespace

void storeNodeSequences(std::span<int32_t> ldpage, const BuildModel& held) {
  dropSlotClaim();
  EntryCursor cursor(ldpage, kElementDataset);
  for (; cursor.atEntry(); cursor.next()) {
    const int32_t n = std::clamp(ELNCNT(ElementType{cursor.elementType()}), 0, kMaxElementNodes);
    putSequences(ldpage, cursor.q(), n, held.nodeRecords);
    cursor.markModified();
  }
  cursor.writeBack();
  dropSlotClaim();
}

namespace {

// The sequence number of a node id, 0 where the model has no such node: with consecutive
// ids its distance from the first, else what the node index answers.
struct NodeSequences {
  bool consecutive = gDicnt.firstNodeId != -1;
  int64_t firstId = gDicnt.firstNodeId;
  int64_t count = gDicnt.nodeCount;

  int32_t operator()(int32_t id) const {
    if (!consecutive) return nodeIndex(id);
    const int64_t s = int64_t{id} - firstId + 1;
    return s >= 1 && s <= count ? static_cast<int32_t>(s) : 0;
  }
};

// BLDTOP over the elements DIPET kept in HELD (keptpages.h), in the order of dataset 6, as
// the walk over its pages would take them: each node id becomes its sequence number in
// place (one with no node is reported and kept aside for the pages composed), and the
// keys are the elements' sequence numbers.
void keptElements(BuildModel& held, std::size_t records, FlatVector<int32_t>& uses,
                  int32_t& status) {
  const NodeSequences indexOf{};
  const std::size_t elements = held.elements();
  held.key.resize(elements);
  // A list answers each key as it is.
  held.listKey.clear();
  int32_t lastType = std::numeric_limits<int32_t>::min();
  bool typeLine = false;
  for (std::size_t e = 0; e < elements; ++e) {
    const int32_t t = held.type[e];
    if (t != lastType) {
      lastType = t;
      typeLine = ELTDIM(ElementType{t}) == 1;
    }
    for (std::size_t i = held.firstNode[e]; i < held.firstNode[e + 1]; ++i) {
      const int32_t id = held.seqs[i];
      const int32_t s = indexOf(id);
      if (s < 1 || static_cast<std::size_t>(s) > records) {
        reportMissingNode(held.idOf(e), id);
        status = 1;
        held.missingIds.emplace_back(i, id);
        // As the page holds it where no sequence number was put.
        held.seqs[i] = 0;
        continue;
      }
      held.seqs[i] = s;
      ++uses[static_cast<std::size_t>(s)];
    }
    const auto sequence = static_cast<int32_t>(e + 1);
    held.key[e] = typeLine ? -sequence : sequence;
  }
  held.sequences = true;
}

}  // namespace

namespace {

void walkElementPages(std::span<int32_t> ldpage, BuildModel& held, std::size_t records,
                      FlatVector<int32_t>& uses, int32_t& status) {
  // Room for the elements the topology loader counted, so the arrays are not moved as
  // they grow.
  const auto expected = static_cast<std::size_t>(std::max(gDicnt.elementCount, 0));
  for (FlatVector<int32_t>* v :
       {&held.type, &held.key, &held.listKey, &held.ieatt1, &held.ieatt2}) {
    v->reserve(expected);
  }
  held.firstNode.reserve(expected + 1);
  const int32_t most = std::clamp(gDicnt.largestNodeCount, 0, kMaxElementNodes);
  held.seqs.reserve(expected * static_cast<std::size_t>(most));
  // Where the page answers the sequence numbers as they are put, they are held as found;
  // else they are read back from the page.
  const bool asPut = sequencesReadAsPut();
  dropSlotClaim();
  // Where the words are held as they were put, a page the run holds is read where it is
  // held: the walk changes nothing there. An entry that would not lie whole in it has its
  // page read into slot 2 (the words past a page read there are those of LDPAGE).
  EntryCursor cursor(ldpage, kElementDataset,
                     asPut ? EntryCursor::Reading::HeldInPlace : EntryCursor::Reading::IntoSlot);
  const NodeSequences indexOf{};
  int32_t lastType = std::numeric_limits<int32_t>::min();
  int32_t typeNodes = 0;
  bool typeLine = false;
  // The walk, filling the held arrays within the room reserved.
  const auto walk = [&] {
    for (; cursor.atEntry(); cursor.next()) {
      const int32_t t = cursor.elementType();
      if (t != lastType) {
        lastType = t;
        typeNodes = std::clamp(ELNCNT(ElementType{t}), 0, kMaxElementNodes);
        typeLine = ELTDIM(ElementType{t}) == 1;
      }
      const int32_t n = typeNodes;
      // The short layout: node k's id in word Q + 2k + 5 (WORDS[2k + 5]), its sequence number
      // after it.
      const auto fits = [&] {
        const int32_t at = cursor.q();
        return asPut && at >= 1 && int64_t{at} + 2 * int64_t{n} + 6 <= static_cast<int64_t>(cursor.words().size());
      };
      const bool inSlot = cursor.words().data() == ldpage.data();
      if (!inSlot && !fits()) cursor.intoSlot();
      const int32_t q = cursor.q();
      const std::span<const int32_t> page = cursor.words();
      const int32_t* words = fits() ? &page[static_cast<std::size_t>(q - 1)] : nullptr;
      // In slot 2 the words are the walk's own: those it put are read back by ENNODS.
      int32_t* slotWords = words != nullptr && page.data() == ldpage.data()
                               ? &ldpage[static_cast<std::size_t>(q - 1)]
                               : nullptr;
      // The sequence numbers straight into the held array, which its reserve keeps in place.
      const std::size_t from = held.seqs.size();
      held.seqs.resize(from + static_cast<std::size_t>(n));
      int32_t* const seqs = held.seqs.data() + from;
      for (int32_t k = 1; k <= n; ++k) {
        const int32_t id = words != nullptr ? words[2 * k + 5] : TOPNOD(ldpage, q, k);
        const int32_t s = indexOf(id);
        if (s < 1 || static_cast<std::size_t>(s) > records) {
          reportMissingNode(cursor.elementId(), id);
          status = 1;
          seqs[k - 1] = NODSEQ(page, q, k);
          continue;
        }
        // Only in the page read, for ENNODS: BLDQDR writes the pages with the face words.
        if (words == nullptr) {
          SEQPUT(ldpage, q, k, s);
        } else if (slotWords != nullptr) {
          slotWords[2 * k + 6] = s;
        }
        seqs[k - 1] = s;
        ++uses[static_cast<std::size_t>(s)];
      }

      // In place the words are as stored: the sequence number (word Q + 1) has no offset
      // added, and a list answers a key as it is.
      const int32_t sequence = words != nullptr ? words[1] : cursor.elementSequence();
      const int32_t key = typeLine ? -sequence : sequence;
      held.type.push_back(t);
      held.key.push_back(key);
      if (words != nullptr) {
        held.listKey.push_back(key);
        held.ieatt1.push_back(words[3]);
        held.ieatt2.push_back(words[4]);
      } else {
        const std::array<int32_t, kListHeadWords + 1> listed{0, 0, key};
        held.listKey.push_back(TRIPG1(listed, 1, 1));
        held.ieatt1.push_back(ENTW3(ldpage, q));
        held.ieatt2.push_back(ENTW4(ldpage, q));
      }
      // Read back from the page where they were put there. (A word past the page would
      // read as 0.)
      if (words == nullptr) ENNODS(ldpage, q, n, std::span(held.seqs).subspan(from));
      held.firstNode.push_back(held.seqs.size());
    }
  };
  // On a large model a worker has the system map the reserved room, a run of elements at
  // a time, while the walk fills it: the walk then meets no fresh memory.
  std::optional<Workers> workers;
  if (expected >= kFewElements || shareSmallWork()) workers.emplace(1);
  if (workers && workers->threads() > 0) {
    struct Room {
      void* data;
      std::size_t bytes;  // of one element's words
    };
    const std::array<Room, 7> rooms{{{held.type.data(), sizeof(int32_t)},
                                     {held.key.data(), sizeof(int32_t)},
                                     {held.listKey.data(), sizeof(int32_t)},
                                     {held.ieatt1.data(), sizeof(int32_t)},
                                     {held.ieatt2.data(), sizeof(int32_t)},
                                     {held.firstNode.data(), sizeof(std::size_t)},
                                     {held.seqs.data(), sizeof(int32_t) * static_cast<std::size_t>(most)}}};
    auto task = [&](std::size_t index, int32_t) {
      if (index == 0) {
        walk();
        return;
      }
      for (std::size_t first = 0; first < expected; first += kMapElements) {
        const std::size_t count = std::min(kMapElements, expected - first);
        for (const Room& r : rooms) {
          mem::populate(static_cast<char*>(r.data) + first * r.bytes, count * r.bytes);
        }
      }
    };
    workers->run(2, task);
  } else {
    walk();
  }
  dropSlotClaim();
}

void holdNodeTable(BuildModel& held, const RoadArray& table, std::size_t records,
                   const FlatVector<int32_t>& uses) {
  held.nodeTable.resize(records);
  held.nodeRecords = records;
  if (records == 0) return;
  const auto words = std::span(held.nodeTable.front().data(), kNodeRecordWords * records);
  // An array of another record width would fill only part of the table: none of it is
  // taken then.
  if (table.width() != kNodeRecordWords || !table.get(1, static_cast<int32_t>(records), words)) {
    std::fill(words.begin(), words.end(), 0);
  }
  for (std::size_t s = 1; s <= records; ++s) held.nodeTable[s - 1][0] += uses[s];
  table.put(1, static_cast<int32_t>(records), words);
}

}  // namespace

void BLDTOP(std::span<int32_t> ldpage, BuildModel& held, int32_t& status) {
  status = 0;
  const bool kept = &held == &roadModel() && keptElementsStand();
  if (!kept) held = BuildModel{};
  if (!present(kElementDataset, " ERROR : ELEMENT TOPOLOGY DATA SET NOT FOUND") ||
      !present(kNodeDataset, " ERROR : NODAL CO-ORDINATE DATA SET NOT FOUND")) {
    status = 2;
    return;
  }
  const RoadArray table(kNodeTableHandle);
  const auto records = static_cast<std::size_t>(std::max(table.records(), 0));
  // The elements using each node, counted here and added to the node table at the end.
  FlatVector<int32_t> uses;
  uses.assign(records + 1, 0);
  if (kept) {
    keptElements(held, records, uses, status);
  } else {
    walkElementPages(ldpage, held, records, uses, status);
  }
  holdNodeTable(held, table, records, uses);
}

void BLDNX2(std::span<int32_t> ldpage, const BuildModel& held, int32_t& status) {
  dropSlotClaim();
  EntryCursor cursor(ldpage, kNodeDataset);
  // A model of stored numbering whose coordinate array is empty has its coordinates put
  // there in this walk, as NODCPY would put them at step 5 (the words it reads are not
  // those the walk sets). With the coordinates held as a named array, no later step of
  // the build reads the nodes: each page is written as the walk leaves it, and its memory
  // serves the pages the later steps write.
  std::optional<ArrayRun> coordinates;
  if (roadRecords(kNodeCoordinateHandle) == 0 && DBLEVL.numberingMode == kStoredNumbering) {
    coordinates.emplace(kNodeCoordinateHandle, 3, ArrayRun::kRealRecords);
  }
  if (coordinates || roadRecords(kNodeCoordinateHandle) != 0) cursor.lastReader();
  status = cursor.missing() ? 1 : 0;
  int32_t k = 0;
  std::array<float, 3> xyz{};
  for (; cursor.atEntry(); cursor.next()) {
    const int32_t q = cursor.q();
    // The stored sequence number, as BLDNIX took it.
    const int32_t s = RECW2(ldpage, q);
    if (s >= 1 && static_cast<std::size_t>(s) <= held.nodeTable.size()) {
      const std::array<int32_t, 3>& record = held.nodeTable[static_cast<std::size_t>(s - 1)];
      int32_t* const words = &ldpage[static_cast<std::size_t>(q - 1)];
      words[0] = record[0];
      words[1] = record[1];
      words[2] = record[2];
      cursor.markModified();
    }
    if (coordinates) {
      NODXYZ(ldpage, q, xyz[0], xyz[1], xyz[2]);
      coordinates->put(++k, {}, xyz);
    }
  }
  if (coordinates) coordinates->flush();
  cursor.writeBack();
  dropSlotClaim();
  // Every node page is written whole: the nodes kept to compose them go.
  forgetKeptNodes();
}

void BLDNEL(BuildModel& held, int32_t& status) {
  status = 0;
  const int32_t nodes = std::max(gDicnt.nodeCount, 0);
  const int64_t room = int64_t{DBLEVL.dataPageSize} - DBLEVL.pageHeaderWords;
  const auto n = static_cast<std::size_t>(nodes);
  // The first two are written whole by the walk below, the entries by BLDCON up to each
  // list's filled count; only the counts start at 0.
  held.listFirst.clear();
  held.listFirst.resize(n + 1);
  held.listFilled.assign(n, 0);
  int64_t next = 1;  // the list's position in the list store
  std::size_t entries = 0;
  for (int32_t s = 1; s <= nodes; ++s) {
    // A node the node table lacks is used by no element: its list is empty.
    const auto i = static_cast<std::size_t>(s - 1);
    const std::array<int32_t, 3> record =
        i < held.nodeTable.size() ? held.nodeTable[i] : std::array<int32_t, 3>{0, 0, s};
    const int32_t c = std::max(record[0], 0);
    const int64_t length = kTripleWords * int64_t{c} + kListHeadWords;
    if (length > room) {
      reportLongNodeList(record[1], c, length, DBLEVL.pageHeaderWords);
      status = 1;
      return;
    }
    // The store's positions are record numbers: they cannot pass the largest one.
    if (next + length > std::numeric_limits<int32_t>::max()) {
      status = 1;
      return;
    }
    held.listFirst[i] = static_cast<uint32_t>(entries);
    entries += static_cast<std::size_t>(c);
    next += length;
  }
  held.listFirst[n] = static_cast<uint32_t>(entries);
  held.listEntries.clear();
  held.listEntries.resize(entries);
}

void BLDCON(std::span<int32_t> ldpage, std::span<int32_t> ldscr, BuildModel& held) {
  const int32_t nodes = std::max(gDicnt.nodeCount, 0);

  // The elements, one after the other into the lists of their nodes. A list that is full
  // already (its count disagrees with the stored nodes) takes no more.
  for (std::size_t e = 0; e < held.elements(); ++e) {
    for (const int32_t s : held.nodesOf(e)) {
      if (s < 1 || s > nodes) continue;
      const auto i = static_cast<std::size_t>(s - 1);
      int32_t& filled = held.listFilled[i];
      if (filled >= held.listCapacity(s)) continue;
      held.listEntries[held.listFirst[i] + static_cast<std::size_t>(filled)] = static_cast<int32_t>(e);
      ++filled;
    }
  }

  // Dataset 7: the lists of nodes 1..N in order, each whole on one page; the triples a
  // list has room for but no element filled are 0.
  LoaderPages pages(ldpage, ldscr, kConnectivityDataset);
  // Each page of dataset 7 is composed where the run gathers it for its write.
  pages.composeInPlace();
  std::vector<int32_t> work;
  int32_t mostSecond = 1;
  int32_t mostThird = 1;
  for (int32_t s = 1; s <= nodes; ++s) {
    const auto i = static_cast<std::size_t>(s - 1);
    const int32_t c = held.listCapacity(s);
    const int32_t length = kTripleWords * c + kListHeadWords;
    if (int64_t{pages.lastUsed()} + length > pages.pageSize()) pages.startNewPage();
    const int32_t at = pages.store(length);
    pages.word(at) = held.listFilled[i];
    pages.word(at + 1) = length;
    const std::span<const int32_t> list = held.listOf(s);
    // Within the page being built (a word past it would be thrown away).
    if (at >= 1 && int64_t{at} + length - 1 <= pages.pageSize()) {
      int32_t* w = &pages.area()[static_cast<std::size_t>(at - 1 + kListHeadWords)];
      for (const int32_t e : list) {
        const auto k = static_cast<std::size_t>(e);
        *w++ = held.key[k];
        *w++ = held.ieatt2[k];
        *w++ = held.ieatt1[k];
      }
      std::fill_n(w, kTripleWords * (static_cast<std::size_t>(c) - list.size()), 0);
    } else {
      int32_t w = at + kListHeadWords;
      for (const int32_t e : list) {
        const auto k = static_cast<std::size_t>(e);
        pages.word(w++) = held.key[k];
        pages.word(w++) = held.ieatt2[k];
        pages.word(w++) = held.ieatt1[k];
      }
      while (w < at + length) pages.word(w++) = 0;
    }
    // A list of no more elements than the largest count so far cannot raise it.
    const auto filled = static_cast<int32_t>(list.size());
    if (filled > mostSecond) mostSecond = std::max(mostSecond, differentValues(list, held.ieatt2, work));
    if (filled > mostThird) mostThird = std::max(mostThird, differentValues(list, held.ieatt1, work));
  }
  pages.finish();
  pages.record();
  gDicnt.firstConnectivityCount = mostSecond;
  gDicnt.secondConnectivityCount = mostThird;
}

namespace {

// What the search answers for one element, in words: its state, then for a searched
// element the faces it put a word for (bit j - 1 for face j), its count of edge records,
// the key across each of the type's faces, and the edge records it owns, each as the
// edge's number j, the count of its sharers and their keys.
constexpr int32_t kListsTooLong = 1;  // its lists would not fit the work area
constexpr int32_t kSearched = 2;
constexpr std::size_t kResultHead = 3;

// The work area of one thread's searches.
struct SearchArea {
  SearchArea(std::size_t elements, std::size_t most, bool cleared = true)
      : lists(elements, most, cleared), sharers(most), sharerElements(most) {}
  ElementLists lists;
  FlatVector<int32_t> sharers;  // the keys of an edge's sharers: at most a whole list
  FlatVector<int32_t> sharerElements;
};

// The most words of one element's result: every face and every edge with a whole list.
std::size_t mostResultWords(std::size_t most) {
  return kResultHead + ElShap::kMaxFaces + ElShap::kMaxEdges * (2 + most);
}

// Searches the lists of HELD (N nodes) for element E of SHAPE, as the comment at the head
// of this file says, into OUT (ROOM words); answers the words used, 0 when they would not
// fit. Reads HELD and writes AREA and OUT alone, so that threads may search elements side
// by side.
std::size_t searchElement(const BuildModel& held, const TypeShape& shape, std::size_t e,
                          int32_t nodes, int64_t workWords, SearchArea& area, int32_t* out,
                          std::size_t room) {
  const std::size_t faces = static_cast<std::size_t>(std::max(shape.faces, 0));
  if (room < kResultHead + faces) return 0;
  const std::span<const int32_t> seqs = held.nodesOf(e);
  if (!area.lists.take(held, seqs, nodes, workWords)) {
    out[0] = kListsTooLong;
    return 1;
  }
  out[0] = kSearched;
  int32_t faceMarks = 0;
  int32_t records = 0;
  std::size_t used = kResultHead + faces;
  const int32_t self = held.key[e];
  const int64_t own = self < 0 ? -int64_t{self} : int64_t{self};
  int32_t* sharers = area.sharers.data();
  int32_t* sharerElements = area.sharerElements.data();
  for (int32_t j = 1; j <= shape.edges; ++j) {
    const std::span<const int32_t> locals = shape.locals(j);
    if (locals.empty()) continue;
    // The elements sharing the edge: those of the first node's list that stand in the
    // lists of all its other nodes. The edge belongs to the sharing element of smallest
    // key: the search ends as soon as it meets a smaller one.
    const uint32_t edge = shape.marks(j);
    std::size_t shared = 1;
    bool leftToOther = false;
    std::span<const int32_t> rest;
    if (locals.size() == 1) {
      sharers[0] = self;
    } else {
      shared = area.lists.common(held, locals[0], edge, sharers, sharerElements, own, leftToOther,
                                 rest);
    }

    if (j <= shape.faces) {
      // The element across face j: the first other element of the start node's list
      // that shares edge j (none for an edge of one node, which only the element has).
      const int32_t start = shape.startNode(j);
      int32_t across = 0;
      if (start >= 1 && start <= shape.nodes && locals.size() > 1) {
        across = area.lists.across(held, start, edge, self, sharers, sharerElements, shared, rest);
      }
      out[kResultHead + static_cast<std::size_t>(j - 1)] = across;
      faceMarks |= 1 << (j - 1);
    }

    if (leftToOther) continue;
    if (room - used < 2 + shared) return 0;
    out[used] = j;
    out[used + 1] = static_cast<int32_t>(shared);
    std::copy_n(sharers, shared, out + used + 2);
    used += 2 + shared;
    ++records;
  }
  out[1] = faceMarks;
  out[2] = records;
  return used;
}

// The elements searched ahead by the workers, a run of them at a time: while the calling
// thread writes the results of one run, the workers search the next.
constexpr std::size_t kRunElements = std::size_t{1} << 14;
constexpr std::size_t kRunElementsLeast = std::size_t{1} << 12;
constexpr std::size_t kRunsAtLeast = 32;
constexpr std::size_t kPartsPerThread = 2;
// Room for an element's result that is enough for most elements of most models; an
// element whose result does not fit its part is searched again by the calling thread.
constexpr std::size_t kResultWordsEach = 40;
// Where a test has small work shared: short runs and little room, so that a small model
// meets several runs and results that do not fit.
constexpr std::size_t kTestRunElements = 64;
constexpr std::size_t kTestResultWordsEach = 6;
constexpr uint32_t kNotSearched = ~uint32_t{0};

// Writes a 0 into each system page of the words FROM..TO - 1 of V (cut to its size) that
// begins among them: the memory is then there when the calling thread writes them.
template <class V>
void touchAhead(V& v, std::size_t from, std::size_t to) {
  constexpr std::size_t kPageBytes = 4096;
  to = std::min(to, v.size());
  if (from >= to) return;
  using T = typename V::value_type;
  const auto address = reinterpret_cast<std::uintptr_t>(v.data() + from);
  std::size_t i = from + ((kPageBytes - address % kPageBytes) % kPageBytes + sizeof(T) - 1) / sizeof(T);
  for (; i < to; i += kPageBytes / sizeof(T)) v[i] = T{};
}

// The results of one run of elements, its parts side by side.
struct RunResults {
  std::size_t first = 0;  // the run's first element
  std::size_t count = 0;
  FlatVector<int32_t> words;
  FlatVector<uint32_t> at;  // per element of the run: where its result begins, or kNotSearched
};

// The state of BLDQDR's walk over the element pages, and its steps for one element: the
// sequence numbers and face words into its entry, its edge records into dataset 9 (and
// offered to DRAWN), its face keys held. Only the calling thread writes through it.
struct QuadPass {
  QuadPass(std::span<int32_t> ldpage, BuildModel& held, DrawnEdges* drawn, LoaderPages& pages,
           int32_t nodes);

  void writeElement(EntryCursor& cursor, std::size_t e, const int32_t* found);
  void putNodeSequences(int32_t q, int32_t n, std::span<const int32_t> seqs, bool inPlace);
  void warnListsTooLong();
  void putFacesAndEdges(int32_t q, bool inPlace, std::span<const int32_t> seqs,
                        const int32_t* found);
  void putEdge(std::span<const int32_t> seqs, int32_t j, std::size_t shared, const int32_t* keys);
  void putEdgeWordByWord(std::span<const int32_t> seqs, std::span<const int32_t> locals, int32_t at,
                         int32_t head, int64_t length, std::size_t shared, const int32_t* keys);
  void holdFaceKeys(int32_t q, bool inPlace);
  void cutHeldFaces();

  std::span<int32_t> ldpage;
  BuildModel& held;
  DrawnEdges* drawn;
  LoaderPages& pages;
  const int32_t nodes;
  const int32_t p;  // the page size
  // The lists of an element's nodes must fit in a work area of two page lengths.
  const int64_t workWords;
  const int64_t perNode;  // words of one node of an edge record
  // Words of an edge record of m nodes before its keys, m = 0..kEdgeNodes.
  const std::array<int32_t, ElShap::kEdgeNodes + 1> headWords;
  const int64_t longest;  // the longest record a page holds
  TypeShape shape;        // of the element in hand
  const std::size_t elements;
  // The keys of an edge's sharers: at most a whole list.
  const std::size_t most;
  SearchArea mine;
  FlatVector<int32_t> result;
  // Where the page answers its words as they are put (the short layout, no offsets) an
  // entry whose words all lie in LDPAGE is read and written in place.
  const bool plain;
  // A record offered to DRAWN that does not lie whole in the page being built.
  FlatVector<int32_t> offered;
  bool warned = false;
  std::size_t faceKeysUsed = 0;
  std::size_t elementsHeld = 0;
};

// The words of an edge record of m nodes before its keys, for m = 0..kEdgeNodes.
std::array<int32_t, ElShap::kEdgeNodes + 1> edgeHeadWords() {
  std::array<int32_t, ElShap::kEdgeNodes + 1> headWords{};
  for (int32_t m = 0; m <= ElShap::kEdgeNodes; ++m)
    headWords[static_cast<std::size_t>(m)] = EDGLEN(m);
  return headWords;
}

// The most elements in any node's list of HELD, at least 1.
std::size_t mostInAnyList(const BuildModel& held) {
  int32_t mostInList = 0;
  for (int32_t s = 1; static_cast<std::size_t>(s) < held.listFirst.size(); ++s) {
    mostInList = std::max(mostInList, held.listCapacity(s));
  }
  return static_cast<std::size_t>(std::max(mostInList, 1));
}

QuadPass::QuadPass(std::span<int32_t> ldpage, BuildModel& held, DrawnEdges* drawn,
                   LoaderPages& pages, int32_t nodes)
    : ldpage(ldpage),
      held(held),
      drawn(drawn),
      pages(pages),
      nodes(nodes),
      p(pages.pageSize()),
      workWords(
          std::min<int64_t>(2 * int64_t{p}, static_cast<int64_t>(ldpage.size()) - 2 * int64_t{p})),
      perNode(EDGLEN(1) - 3),
      headWords(edgeHeadWords()),
      longest(int64_t{p} - DBLEVL.pageHeaderWords),
      elements(held.elements()),
      most(mostInAnyList(held)),
      mine(elements, most),
      result(mostResultWords(most)),
      plain(sequencesReadAsPut()) {
  // The held face arrays are sized for the most an element can have and written in
  // place, element by element; they are cut to what was written at the end.
  held.faceKeys.clear();
  held.faceKeys.resize(ElShap::kMaxFaces * elements);
  held.enclosed.clear();
  held.enclosed.resize(elements);
  held.firstFace.clear();
  held.firstFace.resize(elements + 1);
  held.firstFace[0] = 0;
}

// Element E at the cursor's entry: the sequence numbers and face words into its entry,
// its edge records into dataset 9, its face keys held. FOUND is its result when a worker
// searched it, else null.
void QuadPass::writeElement(EntryCursor& cursor, std::size_t e, const int32_t* found) {
  const int32_t q = cursor.q();
  if (held.type[e] != shape.type) shape.select(held.type[e]);
  const int32_t n = shape.nodes;
  const std::span<const int32_t> seqs = held.nodesOf(e);
  // The entry's node words and face words, all in LDPAGE.
  const int64_t faceWordCount = std::max({shape.faces, shape.faceKeys, 0});
  const bool inPlace =
      plain && q >= 1 && int64_t{q} + shape.base >= 1 &&
      std::max(int64_t{q} + 2 * int64_t{n} + 6, int64_t{q} + shape.base + faceWordCount - 1) <=
          static_cast<int64_t>(ldpage.size());
  putNodeSequences(q, n, seqs, inPlace);
  cursor.markModified();
  if (found == nullptr) {
    searchElement(held, shape, e, nodes, workWords, mine, result.data(), result.size());
    found = result.data();
  }
  if (found[0] == kListsTooLong) {
    warnListsTooLong();
    holdFaceKeys(q, inPlace);
    return;
  }
  putFacesAndEdges(q, inPlace, seqs, found);
  holdFaceKeys(q, inPlace);
}

// The sequence numbers BLDTOP found for the N nodes of the entry at Q, as it put them in
// the page, unless the words it reads them back from are not the ones it put.
void QuadPass::putNodeSequences(int32_t q, int32_t n, std::span<const int32_t> seqs, bool inPlace) {
  if (inPlace) {
    // Node k's sequence number in word Q + 2k + 6.
    int32_t* words = &ldpage[static_cast<std::size_t>(q - 1)];
    const auto records = static_cast<int64_t>(held.nodeRecords);
    const std::size_t count = std::min(seqs.size(), static_cast<std::size_t>(n));
    for (std::size_t k = 1; k <= count; ++k) {
      const int32_t v = seqs[k - 1];
      if (v >= 1 && v <= records) words[2 * k + 6] = v;
    }
  } else if (plain) {
    SEQPUTS(ldpage, q, seqs.first(std::min(seqs.size(), static_cast<std::size_t>(n))),
            static_cast<int64_t>(held.nodeRecords));
  } else {
    putSequences(ldpage, q, n, held.nodeRecords);
  }
}

// The three lines on the message unit for an element whose lists do not fit the work
// area, the first time in the build.
void QuadPass::warnListsTooLong() {
  if (warned) return;
  messageUnitLine(" ");
  messageUnitLine(" ERROR : INSUFFICIENT SPACE FOR CONNECTIVITY DATA");
  messageUnitLine(" DATABASE WILL BE INCOMPLETELY BUILT");
  warned = true;
}

// Face j's word of the entry at Q and edge j's record, j by j, as the search FOUND them.
void QuadPass::putFacesAndEdges(int32_t q, bool inPlace, std::span<const int32_t> seqs,
                                const int32_t* found) {
  int32_t* faceWords = inPlace ? &ldpage[static_cast<std::size_t>(q + shape.base - 1)] : nullptr;
  const int32_t faceMarks = found[1];
  int32_t records = found[2];
  const int32_t* record = found + kResultHead + std::max(shape.faces, 0);
  for (int32_t j = 1; j <= shape.edges; ++j) {
    if (j <= shape.faces && (faceMarks & (1 << (j - 1))) != 0) {
      const int32_t across = found[kResultHead + static_cast<std::size_t>(j - 1)];
      if (inPlace) {
        faceWords[j - 1] = static_cast<int32_t>(2 * int64_t{across});
      } else {
        FACPUT(ldpage, q + shape.base, j, across);
      }
    }
    if (records > 0 && record[0] == j) {
      const auto shared = static_cast<std::size_t>(record[1]);
      putEdge(seqs, j, shared, record + 2);
      record += 2 + shared;
      --records;
    }
  }
}

// The edge record of edge J of the element of sequence numbers SEQS, with the SHARED
// keys KEYS, into dataset 9 (and offered to DRAWN).
void QuadPass::putEdge(std::span<const int32_t> seqs, int32_t j, std::size_t shared,
                       const int32_t* keys) {
  const std::span<const int32_t> locals = shape.locals(j);
  const auto m = static_cast<int32_t>(locals.size());
  const int32_t head = headWords[static_cast<std::size_t>(m)];
  const int64_t length = int64_t{head} + static_cast<int64_t>(shared);
  if (length > longest) return;  // no page holds it
  if (pages.lastUsed() + length > p) pages.startNewPage();
  const int32_t at = pages.store(static_cast<int32_t>(length));
  if (at >= 1 && int64_t{at} + length - 1 <= p) {
    int32_t* record = &pages.area()[static_cast<std::size_t>(at - 1)];
    // The words between the nodes' sequence numbers, in the long layout, are 0.
    if (perNode != 1) std::fill_n(record, head, 0);
    record[0] = m;
    record[1] = static_cast<int32_t>(length);
    record[2] = static_cast<int32_t>(shared);
    for (int32_t r = 0; r < m; ++r) {
      record[3 + r * perNode] =
          seqs[static_cast<std::size_t>(locals[static_cast<std::size_t>(r)] - 1)];
    }
    copyShortRun(keys, shared, record + head);
    if (drawn != nullptr)
      drawn->offer(std::span<const int32_t>(record, static_cast<std::size_t>(length)));
    return;
  }
  putEdgeWordByWord(seqs, locals, at, head, length, shared, keys);
}

// The edge record of putEdge stored at AT where it does not lie whole in the page being
// built: word by word, each word past the page thrown away.
void QuadPass::putEdgeWordByWord(std::span<const int32_t> seqs, std::span<const int32_t> locals,
                                 int32_t at, int32_t head, int64_t length, std::size_t shared,
                                 const int32_t* keys) {
  const auto m = static_cast<int32_t>(locals.size());
  for (int32_t w = 0; w < head && perNode != 1; ++w) pages.word(at + w) = 0;
  pages.word(at) = m;
  pages.word(at + 1) = static_cast<int32_t>(length);
  pages.word(at + 2) = static_cast<int32_t>(shared);
  for (int32_t r = 0; r < m; ++r) {
    pages.word(static_cast<int32_t>(at + 3 + r * perNode)) =
        seqs[static_cast<std::size_t>(locals[static_cast<std::size_t>(r)] - 1)];
  }
  for (std::size_t i = 0; i < shared; ++i)
    pages.word(head + at + static_cast<int32_t>(i)) = keys[i];
  if (drawn != nullptr) {
    offered.resize(static_cast<std::size_t>(length));
    for (int32_t w = 0; w < static_cast<int32_t>(length); ++w)
      offered[static_cast<std::size_t>(w)] = pages.word(at + w);
    drawn->offer(offered);
  }
}

// The face keys of the element at Q, of the type in hand, as TOPARR would read them.
void QuadPass::holdFaceKeys(int32_t q, bool inPlace) {
  bool enclosed = shape.solid && shape.faceKeys == ElShap::kMaxFaces;
  if (shape.faceKeys < 0) {
    held.faceKeys[faceKeysUsed++] = 0;
  } else {
    const int32_t* words =
        inPlace ? &ldpage[static_cast<std::size_t>(q + shape.base - 1)] : nullptr;
    for (int32_t j = 1; j <= shape.faceKeys; ++j) {
      const int32_t across = inPlace ? words[j - 1] / 2 : FACNGB(ldpage, q + shape.base, j);
      held.faceKeys[faceKeysUsed++] = across;
      enclosed = enclosed && across > 0;
    }
  }
  held.enclosed[elementsHeld] = enclosed ? 1 : 0;
  held.firstFace[++elementsHeld] = faceKeysUsed;
  if (drawn != nullptr) drawn->facesHeld(elementsHeld);
}

// The held face arrays cut to what the walk wrote.
void QuadPass::cutHeldFaces() {
  held.faceKeys.resize(faceKeysUsed);
  held.enclosed.resize(elementsHeld);
  held.firstFace.resize(elementsHeld + 1);
}

// Every element of the walk written by the calling thread alone, each searched as it
// comes.
void writeAlone(QuadPass& pass, EntryCursor& cursor) {
  for (std::size_t e = 0; cursor.atEntry() && e < pass.elements; cursor.next(), ++e) {
    pass.writeElement(cursor, e, nullptr);
  }
}

// The workers of BLDQDR's walk and what they search with: the shapes of every type of
// the model, an area per worker (made here, each cleared by the thread that uses it) and
// the results of two runs of elements, one written by the calling thread while the
// workers search the other.
struct SearchAhead {
  // Starts the workers, for a model large enough to pay for them, and makes what they
  // search with; false when the calling thread is to search alone.
  bool start(const QuadPass& pass);
  // The walk, run by run: the calling thread writes one run while the workers search the
  // next.
  void writeAll(QuadPass& pass, EntryCursor& cursor);
  void searchPart(QuadPass& pass, RunResults& run, std::size_t part, int32_t thread);
  void setRun(RunResults& run, std::size_t index, std::size_t elements) const;

  std::vector<TypeShape> shapes;
  std::vector<std::unique_ptr<SearchArea>> areas;
  std::array<bool, Workers::kMostThreads + 1> areaReady{};
  std::array<RunResults, 2> runs;
  std::optional<Workers> workers;
  std::size_t runElements = 0;
  std::size_t parts = 0;  // of a run: kPartsPerThread for each worker
};

bool SearchAhead::start(const QuadPass& pass) {
  const BuildModel& held = pass.held;
  const std::size_t elements = pass.elements;
  const bool small = shareSmallWork();
  if (elements >= kFewElements || small) workers.emplace(kBuildWorkers);
  int32_t threads = workers ? workers->threads() : 0;
  // A smaller model has shorter runs: their results' room is memory the build holds.
  runElements = small ? kTestRunElements
                      : std::clamp(elements / kRunsAtLeast, kRunElementsLeast, kRunElements);
  if (threads > 0) {
    try {
      // Selecting a type leaves its rows in the shape tables; the walk selects each type
      // again where it meets it, and the last rows written are those of its selections.
      for (std::size_t e = 0; e < elements; ++e) {
        const int32_t t = held.type[e];
        if (!shapes.empty() && shapes.back().type == t) continue;
        if (std::any_of(shapes.begin(), shapes.end(),
                        [t](const TypeShape& s) { return s.type == t; })) {
          continue;
        }
        shapes.emplace_back().select(t);
      }
      for (int32_t k = 0; k < threads; ++k) {
        areas.push_back(std::make_unique<SearchArea>(elements, pass.most, false));
      }
      for (RunResults& run : runs) {
        run.words.resize(runElements * (small ? kTestResultWordsEach : kResultWordsEach));
        run.at.resize(runElements);
      }
    } catch (const std::bad_alloc&) {
      // No memory for the workers' areas: the calling thread searches alone, as it
      // would have with no workers.
      areas.clear();
      workers.reset();
      threads = 0;
    }
  }
  parts = kPartsPerThread * static_cast<std::size_t>(threads);
  return threads > 0;
}

// Part PART of the elements of RUN, searched by THREAD into its share of the run's
// words; once the share is full the rest are left to the calling thread.
void SearchAhead::searchPart(QuadPass& pass, RunResults& run, std::size_t part, int32_t thread) {
  BuildModel& held = pass.held;
  const int32_t nodes = pass.nodes;
  const int64_t workWords = pass.workWords;
  SearchArea* area = &pass.mine;
  if (thread > 0) {
    area = areas[static_cast<std::size_t>(thread - 1)].get();
    if (!areaReady[static_cast<std::size_t>(thread)]) {
      area->lists.clear();
      areaReady[static_cast<std::size_t>(thread)] = true;
    }
  }
  const std::size_t each = (run.count + parts - 1) / parts;
  const std::size_t from = std::min(run.count, part * each);
  const std::size_t to = std::min(run.count, from + each);
  // The held face arrays of these elements, touched ahead of the calling thread that
  // writes them: element e's keys lie below kMaxFaces (e + 1), and the calling thread
  // writes no further than the run it is on, before this one.
  touchAhead(held.faceKeys, ElShap::kMaxFaces * (run.first + from),
             ElShap::kMaxFaces * (run.first + to));
  touchAhead(held.enclosed, run.first + from, run.first + to);
  touchAhead(held.firstFace, run.first + from + 1, run.first + to + 1);
  const std::size_t share = run.words.size() / parts;
  int32_t* out = run.words.data() + part * share;
  std::size_t used = 0;
  const TypeShape* s = nullptr;
  bool full = false;
  for (std::size_t i = from; i < to; ++i) {
    run.at[i] = kNotSearched;
    if (full) continue;
    const std::size_t e = run.first + i;
    const int32_t t = held.type[e];
    if (s == nullptr || s->type != t) {
      const auto it = std::find_if(shapes.begin(), shapes.end(),
                                   [t](const TypeShape& x) { return x.type == t; });
      if (it == shapes.end()) {
        full = true;
        continue;
      }
      s = &*it;
    }
    const std::size_t n =
        searchElement(held, *s, e, nodes, workWords, *area, out + used, share - used);
    if (n == 0) {
      full = true;
      continue;
    }
    run.at[i] = static_cast<uint32_t>(part * share + used);
    used += n;
  }
}

void SearchAhead::setRun(RunResults& run, std::size_t index, std::size_t elements) const {
  run.first = index * runElements;
  run.count = std::min(runElements, elements - run.first);
}

// The elements of RUN written in walk order; false when the walk ended first.
bool writeRun(QuadPass& pass, EntryCursor& cursor, const RunResults& run) {
  for (std::size_t i = 0; i < run.count; ++i) {
    if (!cursor.atEntry()) return false;
    const uint32_t at = run.at[i];
    pass.writeElement(cursor, run.first + i, at == kNotSearched ? nullptr : run.words.data() + at);
    cursor.next();
  }
  return true;
}

void SearchAhead::writeAll(QuadPass& pass, EntryCursor& cursor) {
  const std::size_t elements = pass.elements;
  const std::size_t runCount = (elements + runElements - 1) / runElements;
  setRun(runs[0], 0, elements);
  auto searchFirst = [&](std::size_t task, int32_t thread) {
    searchPart(pass, runs[0], task, thread);
  };
  workers->run(parts, searchFirst);
  for (std::size_t r = 0; r < runCount; ++r) {
    const RunResults& now = runs[r % 2];
    RunResults& next = runs[(r + 1) % 2];
    const bool more = r + 1 < runCount;
    if (more) setRun(next, r + 1, elements);
    bool walked = true;
    // Task 0, the writing, is the calling thread's; the others search the next run.
    auto step = [&](std::size_t task, int32_t thread) {
      if (task == 0) {
        walked = writeRun(pass, cursor, now);
      } else {
        searchPart(pass, next, task - 1, thread);
      }
    };
    workers->run(more ? 1 + parts : 1, step);
    if (!walked) break;
  }
}

}  // namespace

void BLDQDR(std::span<int32_t> ldpage, std::span<int32_t> ldscr, BuildModel& held,
            DrawnEdges* drawn) {
  const int32_t nodes = std::max(gDicnt.nodeCount, 0);
  LoaderPages pages(ldpage, ldscr, kQuickDrawDataset);
  // Each page of dataset 9 is composed where the run holds it for BLDD4.
  pages.composeInPlace();
  QuadPass pass(ldpage, held, drawn, pages, nodes);

  dropSlotClaim();
  EntryCursor cursor(ldpage, kElementDataset);
  // The element pages are whole once the face words are in: each is written as the walk
  // leaves it.
  cursor.lastReader();

  SearchAhead ahead;
  if (ahead.start(pass)) {
    ahead.writeAll(pass, cursor);
  } else {
    writeAlone(pass, cursor);
  }
  cursor.writeBack();
  dropSlotClaim();
  pass.cutHeldFaces();
  pages.finish();
  pages.record();
}

}  // namespace kvr
