// SPDX-License-Identifier: MIT
// The symbol set's reset.
#include "dbinterface/symset.h"

#include "dbinterface/own/symset.h"
#include "runtime/codtxt.h"

namespace kvr {

void SYMINI(int32_t mode) {
  SYMTAB = {};
  for (int32_t f = 1; f <= SymTab::kEntries; ++f) {
    SymbolEntry& e = SYMTAB.entry(f);
    e.description.fill(kBlankCode);
    e.sizeMode = f <= SymTab::kBuiltInShapes ? 2 : 0;
    SYMTAB.orderAt(f) = f;
  }
  SYMTAB.userShapeNames.fill(kBlankCode);
  SYMTAB.attribute.fill(kBlankCode);
  if (mode == 1) {
    SYMTAB.entry(7).state = 1;
    SYMTAB.entry(7).code = 909;
  }
}

}  // namespace kvr
