// SPDX-License-Identifier: MIT
// The definition of a coordinate system as the model stores it, and the coordinates of
// its defining nodes.
//
// LCSREC, the attribute entry of type 8 of system number 1..USZVEC 16: value 1 the type (1
// Cartesian, 2 spherical, 3 cylindrical, 4 conical), values 2-4 the internal numbers of
// node 1 (the origin), node 2 (on the third axis) and node 3 (in the plane of the first
// and third axes, on the positive side of the first), each read as the integer part of
// value + 0.1. A defining node outside 1..USZVEC 6 makes the system unreadable: no
// coordinate is read for it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace kvr {

// The type and the three defining nodes of system NUMBER; false when it has no entry or a
// defining node lies outside the model or the store (TYPE untouched then).
bool systemDefinition(int32_t number, int32_t& type, std::array<int32_t, 3>& nodes);

// The coordinates of the three defining nodes of system NUMBER. STATUS 0; 1 when the
// system has no entry or a defining node lies outside the model, nothing written.
void systemPoints(int32_t number, std::span<float, 3> origin, std::span<float, 3> onAxis,
                  std::span<float, 3> inPlane, int32_t& status);

}  // namespace kvr
