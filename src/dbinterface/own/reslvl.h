// SPDX-License-Identifier: MIT
// RESWLK (dbinterface/reslvl.h): the writing road's own.
#pragma once

#include "dbinterface/reslvl.h"

namespace kvr {

inline ResWlk gResWlk;

}  // namespace kvr
