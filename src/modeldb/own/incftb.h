// SPDX-License-Identifier: MIT
// INCFTB, the registries saved with the window slots (modeldb/incftb.h): the model
// database's own.
#pragma once

#include "modeldb/incftb.h"

namespace kvr {

inline SlotRegistryTable gIncFtb;

}  // namespace kvr
