// SPDX-License-Identifier: MIT
// SESCNT (modelquery/session.h): the query road's own.
#pragma once

#include "modelquery/session.h"

namespace kvr {

inline SesCnt gSesCnt;

}  // namespace kvr
