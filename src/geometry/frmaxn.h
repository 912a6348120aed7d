// SPDX-License-Identifier: MIT
// The frame of three points (FRMAXN) and the local coordinates of a point in such a frame
// (LCSCRD): the arithmetic of the coordinate systems, which the surface intersections and
// the load evaluation share.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/axes3.h"

namespace kvr {

// The types of coordinate system.
inline constexpr int32_t kCartesian = 1;
inline constexpr int32_t kSpherical = 2;
inline constexpr int32_t kCylindrical = 3;
inline constexpr int32_t kConical = 4;

// The frame of ORIGIN, POINT1 and POINT2 with the axes as rows: axis I towards POINT1,
// axis J normal to the plane of the three points, the third axis in that plane on
// POINT2's side, right-handed in either order (computed in double). STATUS 0; 1 with the
// identity when I = J, an axis number lies outside 1..3, a point equals ORIGIN or the
// points are collinear.
void FRMAXN(std::span<const float, 3> origin, int32_t i, std::span<const float, 3> point1,
            int32_t j, std::span<const float, 3> point2, RowAxes& frame, int32_t& status);

// The local coordinates of POINT about ORIGIN in FRAME (axes as rows) by TYPE: 1
// Cartesian; 2 spherical (radius, polar angle 0..180, azimuth -180..180); 3 and 4
// cylindrical (radius, angle 0..360, axial coordinate). Angles in degrees, those below
// 0.001 degree in magnitude 0. STATUS 0; 1 for another TYPE, LOCAL unwritten.
void LCSCRD(int32_t type, std::span<const float, 3> origin, const RowAxes& frame,
            std::span<const float, 3> point, std::span<float, 3> local, int32_t& status);

}  // namespace kvr
