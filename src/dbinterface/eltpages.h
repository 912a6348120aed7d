// SPDX-License-Identifier: MIT
// The element topology, dataset 6, kept as its elements, its pages composed when wanted.
// Where the run holds its pages, in the short layout with stored numbering, DIPET keeps
// each element it loads in the road's model (bldhold.h: id, type, attributes, ISYS and its
// node ids in the order of its entry) and lays the pages out without building them: the
// page layer asks for a page's words when it is read or must reach the file
// (modeldb/heldpages.h, composePages), and they are composed from the model word for word as
// DIPET would have built them. BLDTOP then takes the elements from the model instead of
// walking the pages, making their node ids sequence numbers in place; the pages are still
// composed with the node ids (from the node table), until BLDQDR or a failed build writes
// them whole. The model costs about half the pages it stands for, and the display build
// reads it as its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dbinterface/bldhold.h"

namespace kvr {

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

// Page PAGE of dataset 6 laid out: its head's words (the free-page head PGNEW answered,
// the next page, the last word used) and COUNT elements of the model from element FIRST.
// False where the page cannot be left to be composed: DIPET then writes it itself.
bool elementPageLaidOut(int32_t page, int32_t freeHead, int32_t next, int32_t lastUsed,
                        std::size_t first, std::size_t count);

// The model holds the elements as dataset 6 holds them: DIPET kept them, BLDTOP has not
// taken them yet, and no page composed from them was written since by another than the
// build. Where it does not, the pages left to compose are written, and the build reads
// the pages.
bool keptElementsStand();

// Composes page PAGE of dataset 6 into WORDS (the page size) from the model.
void composeElementPage(int32_t page, std::span<int32_t> words);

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
