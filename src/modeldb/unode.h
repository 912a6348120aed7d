// SPDX-License-Identifier: MIT
// The coordinates of a node and of a point, by their internal numbers: the reads behind
// the host's node and point queries (UNODE, UPNT2, which shift and name them) and the
// geometry kernel's.
#pragma once

#include <cstdint>
#include <span>

namespace kvr {

// The coordinates of internal node NODE (any number: one outside 1..the highest node, or
// whose record the store does not hold, is none). STATUS 0; 1 with XYZ unwritten.
void nodeCoordinates(int64_t node, std::span<float, 3> xyz, int32_t& status);

// The coordinates of point POINT. STATUS 0; 1 outside 1..the point count or not held, 2 a
// deleted point, XYZ unwritten on either.
void pointCoordinates(int32_t point, std::span<float, 3> xyz, int32_t& status);

}  // namespace kvr
