// SPDX-License-Identifier: MIT
// The object of PRMLST (command/prmlst.h), which the command interpreter's code writes, and
// PCKLAB, its own.
#pragma once

#include "command/prmlst.h"

namespace kvr {

inline PrmLst gPrmLst;
inline PickLabel gPckLab;

}  // namespace kvr
