// SPDX-License-Identifier: MIT
// DICTL, DIUNIT, DISTAT and DIBLNK (dbinterface/diblocks.h): the writing road's own.
#pragma once

#include "dbinterface/diblocks.h"

namespace kvr {

inline Dictl DICTL;
inline Diunit DIUNIT;
inline Distat DISTAT;
inline int32_t DIBLNK = kBlankCode;

}  // namespace kvr
