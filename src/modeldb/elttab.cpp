// SPDX-License-Identifier: MIT
// The element-type table ELTTAB: its build from ELTPRP for the record layout of the
// database in use, and the one-word readers that the topology loaders, the control
// records and the element accessors use.

#include <cstddef>

#include "modeldb/elttab.h"
#include "modeldb/own/elttab.h"

namespace kvr {

namespace {

// Integer words per REAL (one 32-bit word holds a REAL bit for bit).
constexpr int32_t kWordsPerReal = 1;

// The element types whose entry length has one word more than their faces give.
constexpr bool hasExtraEntryWord(int32_t t) { return t == 13 || t == 15; }

}  // namespace

void EltTab::set(int32_t t, int32_t k, int32_t value) {
  if (t < 1 || t > kElementTypes || k < 1 || k > kWords) return;
  entries_[static_cast<size_t>(t - 1)][static_cast<size_t>(k - 1)] = value;
}

void ELTBLD(int32_t recordLayout) {
  gEltTab.clear();
  const int32_t a = recordLayout == kLongEntryLayout ? 3 * kWordsPerReal + 7 : 7;
  for (int32_t t = 1; t <= kElementTypes; ++t) {
    const EltProps& p = ELTPRP(ElementType{t});
    // A row without nodes is no element type; filling it would give it base length a.
    if (p.nodes == 0) continue;
    const int32_t base = a + (a - 5) * p.nodes;
    int32_t entry = p.dimension == 1 ? base : base + p.faces;
    if (hasExtraEntryWord(t)) ++entry;
    gEltTab.set(t, EltTab::kNodes, p.nodes);
    gEltTab.set(t, EltTab::kEdges, p.edges);
    gEltTab.set(t, EltTab::kEntryLength, entry);
    gEltTab.set(t, EltTab::kFaces, p.faces);
    gEltTab.set(t, EltTab::kCorners, p.corners);
    gEltTab.set(t, EltTab::kBaseLength, base);
    gEltTab.set(t, EltTab::kOrder, p.order);
    gEltTab.set(t, EltTab::kInterior, p.interior);
    gEltTab.set(t, EltTab::kDimension, p.dimension);
  }
}

// Each reader goes through EltTab::word, which answers 0 outside 1..61: a type read
// from stored topology data must not index past the table.
int32_t RECCLS(ElementType t) { return gEltTab.word(number(t), EltTab::kEntryLength); }
int32_t ELTCOR(ElementType t) { return gEltTab.word(number(t), EltTab::kCorners); }
int32_t ELTEDG(ElementType t) { return gEltTab.word(number(t), EltTab::kEdges); }
int32_t ELTFAC(ElementType t) { return gEltTab.word(number(t), EltTab::kFaces); }
int32_t ELTBLN(ElementType t) { return gEltTab.word(number(t), EltTab::kBaseLength); }

}  // namespace kvr
