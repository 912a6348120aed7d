// SPDX-License-Identifier: MIT
// SYMTAB (dbinterface/symset.h): the writing road's own.
#pragma once

#include "dbinterface/symset.h"

namespace kvr {

inline SymTab gSymTab;

}  // namespace kvr
