// SPDX-License-Identifier: MIT
#include "dbinterface/eltpages.h"

#include <algorithm>
#include <array>
#include <new>

#include "dbinterface/bldnix.h"
#include "dbinterface/dicnt.h"
#include "dbinterface/eltacc.h"
#include "dbinterface/ldframe.h"
#include "dbinterface/own/dicnt.h"
#include "dbinterface/topent.h"
#include "modeldb/dblevl.h"
#include "modeldb/dbpage.h"
#include "modeldb/elttab.h"
#include "modeldb/heldpages.h"
#include "modeldb/roadarr.h"
#include "platform/lasting.h"

namespace kvr {
namespace {

constexpr int32_t kElementsNumberedAsStored = 1;

// The layout of the pages left to compose.
struct ElementPages {
  LaidOutPages pages;
  bool inUse = false;  // the display build holds the model
};

ElementPages& elementPages() { return lasting<ElementPages>(); }

// The page layer has no page left to compose: the model goes, unless the build holds it.
void releaseModel() noexcept {
  ElementPages& e = elementPages();
  e.pages.clear();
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

}  // namespace

BuildModel& roadModel() { return lasting<BuildModel>(); }

bool keepElementsForPages(int64_t expected) {
  if (!sequencesReadAsPut() || DBLEVL.numberingMode != kElementsNumberedAsStored) return false;
  // The pages of an earlier model are written while it can still compose them.
  const bool composing = composePages(kElementDataset, composeElementPage, releaseModel);
  BuildModel& m = roadModel();
  if (!composing) {
    m.forget();
    elementPages().pages.clear();
    return false;
  }
  m = BuildModel{};
  elementPages().pages.clear();
  const auto n = static_cast<std::size_t>(std::max<int64_t>(expected, 0));
  try {
    for (FlatVector<int32_t>* v : {&m.id, &m.type, &m.ieatt1, &m.ieatt2}) v->reserve(n);
    m.firstNode.reserve(n + 1);
    m.seqs.reserve(n * 8);
  } catch (const std::bad_alloc&) {
    m = BuildModel{};
    return false;
  }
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

bool elementPageLaidOut(int32_t page, int32_t freeHead, int32_t next, int32_t lastUsed,
                        std::size_t first, std::size_t count) {
  elementPages().pages[page] = {freeHead, next, lastUsed, first, count};
  return composeLater(page, kElementDataset);
}

bool keptElementsStand() {
  const BuildModel& m = roadModel();
  if (!m.composed || m.sequences) return false;
  if (pagesToCompose(kElementDataset) == static_cast<int64_t>(elementPages().pages.size())) return true;
  writeComposedPages(kElementDataset);
  return false;
}

void composeElementPage(int32_t page, std::span<int32_t> words) {
  const LaidOutPage* laidOut = composePageHead(elementPages().pages, page, kElementDataset, words);
  if (laidOut == nullptr) return;
  const LaidOutPage& p = *laidOut;
  const BuildModel& m = roadModel();
  const auto size = static_cast<int64_t>(words.size());
  int64_t q = DBLEVL.pageHeaderWords + 1;
  const std::size_t last = std::min(p.first + p.count, m.type.size());
  for (std::size_t i = p.first; i < last; ++i) {
    const int32_t type = m.type[i];
    const int32_t length = RECCLS(ElementType{type});
    if (length < 1 || q + length - 1 > size) break;
    int32_t* entry = &words[static_cast<std::size_t>(q - 1)];
    writeElementEntry(entry, length,
                      {m.idOf(i), static_cast<int32_t>(i + 1), type, m.ieatt1[i], m.ieatt2[i],
                       m.isysOf(i), ELTCOR(ElementType{type})});
    const std::size_t from = m.firstNode[i];
    const std::size_t nodes = m.firstNode[i + 1] - from;
    for (std::size_t k = 1; k <= nodes; ++k) {
      const int32_t at = topologyNodeWord(static_cast<int32_t>(k)) - 1;
      if (at >= 0 && at < length) entry[at] = nodeIdOf(m, from + k - 1);
    }
    q += length;
  }
}

ModelInUse::ModelInUse() { elementPages().inUse = true; }

ModelInUse::~ModelInUse() {
  elementPages().inUse = false;
  BuildModel& m = roadModel();
  if (pagesToCompose(kElementDataset) == 0 || !m.composed) {
    m.forget();
    elementPages().pages.clear();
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
  elementPages().pages.clear();
}

}  // namespace kvr
