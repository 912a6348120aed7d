// SPDX-License-Identifier: MIT
// The objects of PGCUR and CTLREC (modeldb/ctlrec.h), which the model database's code
// writes.
#pragma once

#include "modeldb/ctlrec.h"

namespace kvr {

inline PgCur gPgCur;
inline CtlRec gCtlRec;

}  // namespace kvr
