// SPDX-License-Identifier: MIT
// The element of a point (PNTELM). The set member writers SETSRF and SETLIN are the model
// database's (modeldb/setsrf.h), and so is the chained list store FACSRC (modeldb/facsrc.h).
#pragma once

#include <cstdint>

namespace kvr {

// The element of point POINT (its record word 5, in absolute value): FIRST = LAST = that
// element and TYPE 20 (the point element shape) when it is at most the highest element
// number, 0 included; else all three 0, as for a number that is no point.
void PNTELM(int32_t point, int32_t& first, int32_t& last, int32_t& type);

}  // namespace kvr
