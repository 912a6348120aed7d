// SPDX-License-Identifier: MIT
// SYNSTA, the synonyms (command/synsta.h): the command interpreter's own.
#pragma once

#include "command/synsta.h"

namespace kvr {

inline SynSta gSynSta;

}  // namespace kvr
