// SPDX-License-Identifier: MIT
// Coordinate systems: the frames of the model's local coordinate systems and local
// directions at a point. UCSYS2 and UCOCYL (queries.h) answer the host; the routines here
// serve the load evaluation. The stored definition of a system and its defining points are
// the model database's (modeldb/syspts.h), the frame of three points and the local
// coordinates in it the geometry kernel's (geometry/frmaxn.h).
#pragma once

#include <cstdint>
#include <span>

#include "geometry/axes3.h"

namespace kvr {

// The frame of system NUMBER for the load evaluation: TYPE 1, FRAME the identity and
// FAILED 0 on entry; a NUMBER below 1 or a system without entry leaves them so. Otherwise
// TYPE is value 1, ORIGIN node 1's coordinates and FRAME the axes as columns (axis 3
// towards node 2, axis 2 normal to the plane of the nodes); FAILED 1, with the identity,
// for a degenerate direction or a defining node outside the model.
void LCSFRM(int32_t number, int32_t& type, std::span<float, 3> origin, ColumnAxes& frame,
            int32_t& failed);

// The local axes at POINT of the system of TYPE about ORIGIN with axes FRAME (columns),
// as the columns of AXES (computed in double): 1 the frame itself; 2 radial, tangential,
// meridional; 3 radial, tangential, axial; 4 as 3 with the axial and radial directions
// leaning by SLOPE. A point at the origin, or on the axis of types 3 and 4, gives the
// frame. Other types write nothing. STATUS is 0.
void LCSAXP(int32_t type, std::span<const float, 3> origin, const ColumnAxes& frame, float slope,
            std::span<const float, 3> point, ColumnAxes& axes, int32_t& status);

}  // namespace kvr
