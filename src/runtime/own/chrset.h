// SPDX-License-Identifier: MIT
// The character tables (runtime/chrset.h): the objects of CHRTAB and LEXSPC, and LEXCOD,
// the runtime's own.
#pragma once

#include "runtime/chrset.h"

namespace kvr {

inline CodeTable<16> gLexCod;
inline CodeTable<51> gChrTab;
inline CodeTable<14> gLexSpc;

}  // namespace kvr
