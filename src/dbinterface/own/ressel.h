// SPDX-License-Identifier: MIT
// RESSEL, CMPCHO and SECSEL (dbinterface/ressel.h): the writing road's own.
#pragma once

#include "dbinterface/ressel.h"

namespace kvr {

inline ResultsSelection gResSel;
inline ComponentChoice gCmpCho;
inline SecondSelection gSecSel;

}  // namespace kvr
