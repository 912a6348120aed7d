// SPDX-License-Identifier: MIT
// LDPAGE and LDSCR, the loaders' buffers (dbinterface/ldframe.h): the writing road's own.
#pragma once

#include "dbinterface/ldframe.h"

namespace kvr {

inline LoaderPageBuffer gLdPage;
inline LoaderScratchBuffer gLdScr;

}  // namespace kvr
