// SPDX-License-Identifier: MIT
// PRPSEQ and DOFNAM (command/prpseq.h): the command interpreter's own.
#pragma once

#include "command/prpseq.h"

namespace kvr {

inline PrpSeq gPrpSeq;
inline DofNam gDofNam;

}  // namespace kvr
