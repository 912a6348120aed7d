// SPDX-License-Identifier: MIT
// The object of MACHCN (runtime/machcn.h), which start-up writes.
#pragma once

#include "runtime/machcn.h"

namespace kvr {

inline MachCn gMachCn;

}  // namespace kvr
