// SPDX-License-Identifier: MIT
// The symbol set's reset.
#include "dbinterface/symset.h"

#include "dbinterface/own/symset.h"
#include "runtime/codtxt.h"

namespace kvr {

// Value-initialises SYMTAB, then blanks the descriptions, user shape names and attribute, sets
// each entry's size mode and the identity order, and for mode 1 switches entry 7 on with the
// all-values code.
void SYMINI(int32_t mode) {
  gSymTab = {};
  for (int32_t f = 1; f <= SymTab::kEntries; ++f) {
    SymbolEntry& e = gSymTab.entry(f);
    e.description.fill(kBlankCode);
    e.sizeMode = f <= SymTab::kBuiltInShapes ? 2 : 0;
    gSymTab.orderAt(f) = f;
  }
  gSymTab.userShapeNames.fill(kBlankCode);
  gSymTab.attribute.fill(kBlankCode);
  if (mode == 1) {
    gSymTab.entry(7).state = 1;
    gSymTab.entry(7).code = 909;
  }
}

}  // namespace kvr
