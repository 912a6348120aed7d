// SPDX-License-Identifier: MIT
#include "dbinterface/keptpages.h"

#include <algorithm>
#include <array>
#include <functional>
#include <new>
#include <unordered_map>
#include <utility>

#include "dbinterface/bldnix.h"
#include "dbinterface/dicnt.h"
#include "dbinterface/eltacc.h"
#include "dbinterface/ldframe.h"
#include "dbinterface/own/dicnt.h"
#include "dbinterface/topent.h"
#include "modeldb/dbfiles.h"
#include "modeldb/dblevl.h"
#include "modeldb/dbpage.h"
#include "modeldb/elttab.h"
#include "modeldb/heldpages.h"
#include "modeldb/recwords.h"
#include "modeldb/roadarr.h"
#include "platform/lasting.h"

namespace kvr {
namespace {

constexpr int32_t kElementsNumberedAsStored = 1;

// A page laid out only (LoaderPages::layOutOnly), by its number: its head's words and the
// entries it holds, COUNT of the loader's kept entries from entry FIRST (from 0).
struct LaidOutPage {
  int32_t freeHead = 0;
  int32_t next = 0;
  int32_t lastUsed = 0;
  std::size_t first = 0;
  std::size_t count = 0;
};
using LaidOutPages = std::unordered_map<int32_t, LaidOutPage>;

// Begins the composing of page PAGE of dataset TYPE into WORDS: every word 0, then its
// head as PAGES laid it out. Answers that page's layout, or null where PAGES has no PAGE
// (WORDS then stay 0); the composer lays its entries out from word H + 1.
const LaidOutPage* composePageHead(const LaidOutPages& pages, int32_t page, int32_t type,
                                   std::span<int32_t> words) {
  std::fill(words.begin(), words.end(), 0);
  const auto found = pages.find(page);
  if (found == pages.end()) return nullptr;
  const LaidOutPage& p = found->second;
  RECPK5(words, 1, page, type, p.lastUsed, p.next, p.freeHead);
  return &p;
}

// The pages a store laid out and left to compose, each with the entries it holds.
struct KeptPageTable {
  LaidOutPages pages;
  std::size_t laidOut = 0;  // the entries of the pages laid out

  void clear() {
    pages.clear();
    laidOut = 0;
  }

  // Page PAGE of DATASET laid out, holding the next COUNT entries kept: false where it
  // cannot be left to be composed.
  bool layOut(int32_t dataset, int32_t page, int32_t freeHead, int32_t next, int32_t lastUsed,
              std::size_t count) {
    pages[page] = {freeHead, next, lastUsed, laidOut, count};
    laidOut += count;
    return composeLater(page, dataset);
  }

  // The entries of page P composed on a page of SIZE words: from word H + 1 each entry it
  // holds of the KEPT the store has, LENGTHOF(I) words long (below 1: none can be written),
  // handed to EACH(I, Q, LENGTH) with its first word Q. The page ends at an entry it has
  // no room for. Answers the entries composed.
  template <class LengthOf, class Each>
  static std::size_t composeEntries(const LaidOutPage& p, int64_t size, std::size_t kept,
                                    LengthOf lengthOf, Each each) {
    int64_t q = DBLEVL.pageHeaderWords + 1;
    const std::size_t last = std::min(p.first + p.count, kept);
    std::size_t i = p.first;
    for (; i < last; ++i) {
      const int32_t length = lengthOf(i);
      if (length < 1 || q + length - 1 > size) break;
      each(i, q, length);
      q += length;
    }
    return i - p.first;
  }

  // Composes page PAGE of DATASET into WORDS: its head, then its entries (composeEntries),
  // each written by WRITE(I, ENTRY, LENGTH).
  template <class LengthOf, class Write>
  void compose(int32_t dataset, int32_t page, std::span<int32_t> words, std::size_t kept,
               LengthOf lengthOf, Write write) const {
    const LaidOutPage* head = composePageHead(pages, page, dataset, words);
    if (head == nullptr) return;
    composeEntries(*head, static_cast<int64_t>(words.size()), kept, lengthOf,
                   [&words, &write](std::size_t i, int64_t q, int32_t length) {
                     write(i, &words[static_cast<std::size_t>(q - 1)], length);
                   });
  }

  // Page PAGE as COMPOSE would compose it on a page of SIZE words, for a walk that reads
  // its entries where they are kept (KeptPage).
  template <class LengthOf>
  KeptPage walked(int32_t page, int64_t size, std::size_t kept, LengthOf lengthOf) const {
    const auto found = pages.find(page);
    // A page of no layout is composed all 0: no entry, and no page after it.
    if (found == pages.end()) return {};
    const LaidOutPage& p = found->second;
    return {p.next, p.lastUsed, p.first,
            composeEntries(p, size, kept, lengthOf, [](std::size_t, int64_t, int32_t) {})};
  }
};

// A store's start: the pages composed from its earlier load written first (COMPOSER and
// RELEASE given to the page layer for the load to come) and the store emptied (FORGET);
// true where the run holds pages to compose and RESERVE made room for the entries to come.
template <class Forget, class Reserve>
bool startKeeping(int32_t dataset, PageComposer composer, std::function<void()> release,
                  Forget forget, Reserve reserve) {
  const bool composing = composePages(dataset, std::move(composer), std::move(release));
  forget();
  return composing && reserve();
}

// The first word not 0 of a list of keepSparseWord: a 0 for each of the BEFORE items
// before it, room made for CAPACITY items. Out of line: it runs once a list.
[[gnu::noinline]] inline void startSparseWords(FlatVector<int32_t>& words, std::size_t before,
                                               std::size_t capacity) {
  words.reserve(std::max(capacity, before + 1));
  words.assign(before, 0);
}

// Keeps WORD, the word of the item that follows the BEFORE kept, in WORDS, a list that
// stays empty while every word is 0: the first word not 0 brings a 0 for each item before
// it (room made for CAPACITY items), and every word after it is kept. Inline: it runs for
// every node and element loaded.
inline void keepSparseWord(FlatVector<int32_t>& words, std::size_t before, int32_t word,
                           std::size_t capacity) {
  if (words.empty()) {
    if (word == 0) return;
    startSparseWords(words, before, capacity);
  }
  words.push_back(word);
}

// The nodes DIPNC kept, and the pages laid out for them.
struct NodeStore : KeptNodes {
  KeptPageTable table;

  void forget() {
    FlatVector<int32_t>().swap(ids);
    FlatVector<int32_t>().swap(isys);
    FlatVector<int32_t>().swap(coords);
    table.clear();
    firstId = -1;
  }
  // The words of each entry composed: none where the entry would not hold the words kept.
  auto entryLength() const {
    const int32_t entryWords = DBLEVL.nodeEntryWords;
    const auto length = entryWords < 4 + static_cast<int32_t>(coordWords()) ? 0 : entryWords;
    return [length](std::size_t) { return length; };
  }
};

NodeStore& keptNodes() {
  return lasting<NodeStore>([] { return NodeStore(); });
}

// The layout of the element pages left to compose.
struct ElementPages {
  KeptPageTable table;
  bool inUse = false;  // the display build holds the model
};

ElementPages& elementPages() {
  return lasting<ElementPages>([] { return ElementPages(); });
}

// The page layer has no page left to compose: the model goes, unless the build holds it.
void releaseModel() noexcept {
  ElementPages& e = elementPages();
  e.table.clear();
  if (!e.inUse) roadModel().forget();
}

// The node id of word I of the model's SEQS: itself until BLDTOP, else that of the node
// of the sequence number there (one BLDTOP found no node for is kept aside).
int32_t nodeIdOf(const BuildModel& m, std::size_t i) {
  const int32_t v = m.seqs[i];
  if (!m.sequences) return v;
  if (v >= 1) {
    if (gDicnt.firstNodeId != -1 && v <= gDicnt.nodeCount) return gDicnt.firstNodeId + v - 1;
    const auto s = static_cast<std::size_t>(v);
    if (s <= m.nodeTable.size()) return m.nodeTable[s - 1][1];
    std::array<int32_t, 3> record{};
    if (RoadArray(kNodeTableHandle).get(v, 1, record)) return record[1];
  }
  const auto found = std::lower_bound(m.missingIds.begin(), m.missingIds.end(),
                                      std::pair<std::size_t, int32_t>{i, INT32_MIN});
  return found != m.missingIds.end() && found->first == i ? found->second : 0;
}

// The words of the entry of element I, as a function of I: RECCLS of its type.
auto elementLength(const BuildModel& m) {
  return [&m](std::size_t i) { return RECCLS(ElementType{m.type[i]}); };
}

// The words of element I's entry before its nodes.
[[gnu::always_inline]] inline ElementEntryHead elementHead(const BuildModel& m, std::size_t i) {
  const int32_t type = m.type[i];
  const auto sequence = static_cast<int32_t>(i + 1);
  return {
      m.idOf(i), sequence, type, m.ieatt1[i], m.ieatt2[i], m.isysOf(i), ELTCOR(ElementType{type})};
}

}  // namespace

bool keepNodesForPages(int32_t wordsPerReal, int32_t expected) {
  NodeStore& n = keptNodes();
  return startKeeping(
      kNodeDataset, composeNodePage, [] { keptNodes().forget(); },
      [&n, wordsPerReal] {
        n.forget();
        n.wordsPerReal = wordsPerReal;
      },
      [&n, expected] {
        const auto count = static_cast<std::size_t>(std::max(expected, 0));
        try {
          n.ids.reserve(count);
          n.coords.reserve(count * n.coordWords());
        } catch (const std::bad_alloc&) {
          // The arrays grow as the nodes come.
        }
        return true;
      });
}

void keepNode(int32_t id, int32_t isys, std::span<const int32_t> coords) {
  NodeStore& n = keptNodes();
  // Sized by the nodes before this one, so that the first node's ISYS is kept too.
  keepSparseWord(n.isys, n.ids.size(), isys, n.ids.capacity());
  n.ids.push_back(id);
  n.coords.insert(n.coords.end(), coords.begin(), coords.end());
}

void keptNodesLoaded(int32_t firstId) {
  NodeStore& n = keptNodes();
  if (firstId == -1) return;
  n.firstId = firstId;
  FlatVector<int32_t>().swap(n.ids);
}

bool nodePageLaidOut(int32_t page, int32_t freeHead, int32_t next, int32_t lastUsed) {
  const int32_t entryWords = DBLEVL.nodeEntryWords;
  const std::size_t count =
      entryWords > 0
          ? static_cast<std::size_t>(std::max(lastUsed - DBLEVL.pageHeaderWords, 0) / entryWords)
          : 0;
  return keptNodes().table.layOut(kNodeDataset, page, freeHead, next, lastUsed, count);
}

// Page PAGE of dataset 5 as DIPNC would have built it.
void composeNodePage(int32_t page, std::span<int32_t> words) {
  const NodeStore& n = keptNodes();
  n.table.compose(kNodeDataset, page, words, n.count(), n.entryLength(),
                  [&n](std::size_t i, int32_t* entry, int32_t) {
                    writeNodeEntry(entry, n.headOf(i), n.coordsOf(i));
                  });
}

void forgetKeptNodes() {
  if (pagesToCompose(kNodeDataset) == 0) keptNodes().forget();
}

BuildModel& roadModel() {
  return lasting<BuildModel>([] { return BuildModel(); });
}

bool keepElementsForPages(int64_t expected) {
  if (!sequencesReadAsPut() || DBLEVL.numberingMode != kElementsNumberedAsStored) return false;
  BuildModel& m = roadModel();
  const bool kept = startKeeping(
      kElementDataset, composeElementPage, releaseModel,
      [&m] {
        m.forget();
        elementPages().table.clear();
      },
      [&m, expected] {
        m = BuildModel{};
        const auto n = static_cast<std::size_t>(std::max<int64_t>(expected, 0));
        try {
          for (FlatVector<int32_t>* v : {&m.id, &m.type, &m.ieatt1, &m.ieatt2}) v->reserve(n);
          m.firstNode.reserve(n + 1);
          m.seqs.reserve(n * 8);
        } catch (const std::bad_alloc&) {
          m = BuildModel{};
          return false;
        }
        return true;
      });
  if (!kept) return false;
  m.composed = true;
  m.sequences = false;
  // Nothing reads the pages built from the model again but as composed.
  stopHoldingClass(kElementDataset);
  return true;
}

void keepElement(int32_t id, int32_t type, int32_t ieatt1, int32_t ieatt2, int32_t isys) {
  BuildModel& m = roadModel();
  m.id.push_back(id);
  m.type.push_back(type);
  m.ieatt1.push_back(ieatt1);
  m.ieatt2.push_back(ieatt2);
  keepSparseWord(m.isys, m.type.size() - 1, isys, m.type.capacity());
}

void keptElementsLoaded(int32_t firstId) {
  BuildModel& m = roadModel();
  if (firstId == -1 || m.id.empty()) return;
  m.firstId = firstId;
  BuildModel::forgetArray(m.id);
}

bool elementPageLaidOut(int32_t page, int32_t freeHead, int32_t next, int32_t lastUsed) {
  KeptPageTable& table = elementPages().table;
  return table.layOut(kElementDataset, page, freeHead, next, lastUsed,
                      roadModel().type.size() - table.laidOut);
}

bool keptElementsStand() {
  const BuildModel& m = roadModel();
  if (!m.composed || m.sequences) return false;
  if (pagesToCompose(kElementDataset) == static_cast<int64_t>(elementPages().table.pages.size()))
    return true;
  writeComposedPages(kElementDataset);
  return false;
}

// What it calls is taken in line (nodeIdOf among them): it runs for every node of every
// element composed.
[[gnu::flatten]] void composeElementPage(int32_t page, std::span<int32_t> words) {
  const BuildModel& m = roadModel();
  elementPages().table.compose(
      kElementDataset, page, words, m.type.size(), elementLength(m),
      [&m](std::size_t i, int32_t* entry, int32_t length) {
        writeElementEntry(entry, length, elementHead(m, i));
        const std::size_t from = m.firstNode[i];
        const std::size_t nodes = m.firstNode[i + 1] - from;
        for (std::size_t k = 1; k <= nodes; ++k) {
          const int32_t at = topologyNodeWord(static_cast<int32_t>(k)) - 1;
          if (at >= 0 && at < length) entry[at] = nodeIdOf(m, from + k - 1);
        }
      });
}

bool keptPage(int32_t type, int32_t page, KeptPage& kept) {
  if ((type != kNodeDataset && type != kElementDataset) || !pageToCompose(type, page)) {
    return false;
  }
  // The words the page layer composes the page into.
  const int64_t size = DBFILES.slot(kDataFileSlot).pageSize;
  if (type == kNodeDataset) {
    const NodeStore& n = keptNodes();
    kept = n.table.walked(page, size, n.count(), n.entryLength());
    kept.nodes = &n;
  } else {
    const BuildModel& m = roadModel();
    kept = elementPages().table.walked(page, size, m.type.size(), elementLength(m));
  }
  return true;
}

KeptElement keptElement(std::size_t i) {
  const BuildModel& m = roadModel();
  return {elementHead(m, i), elementLength(m)(i),
          static_cast<int32_t>(m.firstNode[i + 1] - m.firstNode[i])};
}

int32_t keptElementNode(std::size_t i, int32_t k) {
  const BuildModel& m = roadModel();
  return nodeIdOf(m, m.firstNode[i] + static_cast<std::size_t>(k) - 1);
}

ModelInUse::ModelInUse() { elementPages().inUse = true; }

ModelInUse::~ModelInUse() {
  elementPages().inUse = false;
  BuildModel& m = roadModel();
  if (pagesToCompose(kElementDataset) == 0 || !m.composed) {
    m.forget();
    elementPages().table.clear();
    return;
  }
  // The pages left are composed from the elements' words and the node table: the rest
  // goes.
  BuildModel::forgetArray(m.key);
  BuildModel::forgetArray(m.listKey);
  BuildModel::forgetArray(m.firstFace);
  BuildModel::forgetArray(m.faceKeys);
  BuildModel::forgetArray(m.enclosed);
  BuildModel::forgetArray(m.listFirst);
  BuildModel::forgetArray(m.listFilled);
  BuildModel::forgetArray(m.listEntries);
}

void dropRoadModel() {
  roadModel().forget();
  elementPages().table.clear();
}

}  // namespace kvr
