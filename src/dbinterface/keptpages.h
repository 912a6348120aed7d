// SPDX-License-Identifier: MIT
// The nodes of dataset 5 and the elements of dataset 6 kept as the loaders load them, their
// pages composed when wanted. Where the run holds its pages, DIPNC keeps each node (id,
// ISYS and the 3w coordinate words, about half the words of its entry) and DIPET, in the
// short layout with stored numbering, each element in the road's model (bldhold.h: id,
// type, attributes, ISYS and its node ids in the order of its entry). Both lay their pages
// out without building them: the page layer asks for a page's words when it is read or
// must reach the file (modeldb/heldpages.h, composePages), and they are composed from what
// was kept word for word as the loader would have built them. Every walk over the nodes
// then reads them from here, also past the limit of the pages held, until the display
// build writes each page whole; a walk that reads no more than the words of the entries
// (EntryCursor::Reads::Accessors: the loaders that match records to nodes or elements)
// reads those words here and has no page composed (keptPage). BLDTOP takes the elements
// from the model instead of walking the pages, making their node ids sequence numbers in
// place; the pages are still composed with the node ids (from the node table), until
// BLDQDR or a failed build writes them whole. The model costs about half the pages it
// stands for, and the display build reads it as its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "dbinterface/bldhold.h"
#include "dbinterface/topent.h"

namespace kvr {

// The nodes DIPNC kept, the pages of dataset 5 composed from them: node I (from 0) has the
// entry that writeNodeEntry lays out from headOf(I) and coordsOf(I).
struct KeptNodes {
  int32_t wordsPerReal = 1;
  int32_t firstId = -1;  // with consecutive ids, the first, and IDS is empty
  FlatVector<int32_t> ids;
  // The ISYS words of the nodes up to the last loaded, once one is not 0: empty while
  // every ISYS is 0.
  FlatVector<int32_t> isys;
  FlatVector<int32_t> coords;  // 3w words a node

  std::size_t coordWords() const { return static_cast<std::size_t>(3 * wordsPerReal); }
  std::size_t count() const { return coords.size() / coordWords(); }
  int32_t idOf(std::size_t i) const {
    return firstId != -1 ? static_cast<int32_t>(firstId + static_cast<int64_t>(i)) : ids[i];
  }
  int32_t isysOf(std::size_t i) const { return i < isys.size() ? isys[i] : 0; }
  NodeEntryHead headOf(std::size_t i) const {
    return {idOf(i), static_cast<int32_t>(i + 1), isysOf(i)};
  }
  std::span<const int32_t> coordsOf(std::size_t i) const {
    return std::span(coords).subspan(i * coordWords(), coordWords());
  }
};

// DIPNC's start: true when the nodes are to be kept for pages composed from them (the
// pages composed from an earlier load written first, room made for the EXPECTED nodes
// entered, of WORDSPERREAL words a real); false where the run holds no pages.
bool keepNodesForPages(int32_t wordsPerReal, int32_t expected);
// The next node of dataset 5 kept: its id, ISYS and 3w coordinate words.
void keepNode(int32_t id, int32_t isys, std::span<const int32_t> coords);
// The nodes are loaded: with FIRSTID not -1 their ids are consecutive from it, and none is
// kept.
void keptNodesLoaded(int32_t firstId);
// Page PAGE of dataset 5 laid out: its head's words (the free-page head PGNEW answered,
// the next page, the last word used), the nodes it holds those after the pages before.
// False where the page cannot be left to be composed: DIPNC then writes it itself.
bool nodePageLaidOut(int32_t page, int32_t freeHead, int32_t next, int32_t lastUsed);
// Composes page PAGE of dataset 5 into WORDS (the page size) from the nodes kept.
void composeNodePage(int32_t page, std::span<int32_t> words);
// Once no page is left to compose from them, the nodes' memory goes.
void forgetKeptNodes();

// The model of the writing road: the elements DIPET kept, then the display build's.
BuildModel& roadModel();

// DIPET's start: true when the elements of the dataset are to be kept for pages composed
// from them (the model emptied and sized for EXPECTED elements; the pages composed from
// an earlier model written first, and dataset 6's pages held no more); false, and DIPET
// builds the pages itself, where the run holds no pages, the layout or the numbering is
// another, or no memory can be had.
bool keepElementsForPages(int64_t expected);

// The next element of dataset 6 kept (its nodes follow in the model's SEQS and FIRSTNODE).
void keepElement(int32_t id, int32_t type, int32_t ieatt1, int32_t ieatt2, int32_t isys);
// The elements are loaded: with FIRSTID not -1 their ids are consecutive from it, and the
// model keeps none of them.
void keptElementsLoaded(int32_t firstId);

// Page PAGE of dataset 6 laid out: its head's words (as for the nodes) and the elements
// kept since the page before. False where the page cannot be left to be composed: DIPET
// then writes it itself.
bool elementPageLaidOut(int32_t page, int32_t freeHead, int32_t next, int32_t lastUsed);

// The model holds the elements as dataset 6 holds them: DIPET kept them, BLDTOP has not
// taken them yet, and no page composed from them was written since by another than the
// build. Where it does not, the pages left to compose are written, and the build reads
// the pages.
bool keptElementsStand();

// Composes page PAGE of dataset 6 into WORDS (the page size) from the model.
void composeElementPage(int32_t page, std::span<int32_t> words);

// A page of dataset 5 or 6 left to be composed, as a walk over its entries reads it
// (EntryCursor): the words of its head that the walk reads, and the entries composed on it.
struct KeptPage {
  int32_t next = 0;       // the next page (word 4 of its head)
  int32_t lastUsed = 0;   // the last word used (word 5)
  std::size_t first = 0;  // its first entry among those kept, from 0
  std::size_t count = 0;  // the entries composed on it from FIRST; the words after are 0
  // Of dataset 5, the nodes its entries are composed from (keptNodeWord); of dataset 6,
  // null: the elements of the road's model (keptElement).
  const KeptNodes* nodes = nullptr;
};

// An element of the road's model as its entry is composed: the words before its nodes,
// its length (RECCLS of its type) and its node count.
struct KeptElement {
  ElementEntryHead head;
  int32_t length = 0;
  int32_t nodes = 0;
};

// Where a read of page PAGE of dataset TYPE would be answered by composing it from what the
// road keeps (modeldb/heldpages.h, pageToCompose), that page as it would be composed, and
// true: a walk that reads no more of an entry than its words reads them here, and the
// page is not composed for it. False where the page is read.
bool keptPage(int32_t type, int32_t page, KeptPage& kept);
// Word K (from 1) of entry I (from 0, one a KeptPage holds) as the page composed holds it;
// 0 outside the entry.
inline int32_t keptNodeWord(const KeptNodes& nodes, std::size_t i, int32_t k) {
  return nodeEntryWord(k, nodes.headOf(i), nodes.coordsOf(i));
}
// Entry I of dataset 6 (one a KeptPage holds), and the id of its node K (from 1): word K of
// the entry is elementEntryWord(K, its length, its head, its nodes, keptElementNode).
KeptElement keptElement(std::size_t i);
int32_t keptElementNode(std::size_t i, int32_t k);

// The display build holds the model while it lives; at its end the model's memory goes,
// but what the pages left to compose need (until they are written).
class ModelInUse {
 public:
  ModelInUse();
  ~ModelInUse();
  ModelInUse(const ModelInUse&) = delete;
  ModelInUse& operator=(const ModelInUse&) = delete;
};

// The model forgotten, its memory given back: the end of a run.
void dropRoadModel();

}  // namespace kvr
