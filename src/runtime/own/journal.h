// SPDX-License-Identifier: MIT
// The object of JRNFLG (runtime/journal.h), which the runtime's code writes.
#pragma once

#include "runtime/journal.h"

namespace kvr {

inline JrnFlg gJrnFlg;

}  // namespace kvr
