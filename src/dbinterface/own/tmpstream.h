// SPDX-License-Identifier: MIT
// TMPBUF (dbinterface/tmpstream.h): the writing road's own.
#pragma once

#include "dbinterface/tmpstream.h"

namespace kvr {

inline TmpBuf gTmpBuf;

}  // namespace kvr
