// SPDX-License-Identifier: MIT
// DICTL, DIUNIT, DISTAT and DIBLNK (dbinterface/diblocks.h): the writing road's own.
#pragma once

#include "dbinterface/diblocks.h"

namespace kvr {

inline Dictl gDictl;
inline Diunit gDiunit;
inline Distat gDistat;
inline int32_t gDiblnk = kBlankCode;

}  // namespace kvr
