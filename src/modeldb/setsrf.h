// SPDX-License-Identifier: MIT
// The writers of a set's surface or line members into the search work array (SETSRF,
// SETLIN), which the face and adjacency searches and the surface topology read back word
// by word (NAWORD).
#pragma once

#include <cstdint>

#include "modeldb/arrayno.h"

namespace kvr {

// The work array of the face and adjacency searches.
inline constexpr ArrayNo kArrSearchWork{21};

// Writes the surface (SETSRF) or line (SETLIN) members of stored set |SET| into the
// search work array from POSITION on; POSITION returns as the last position written, or
// the given position less 1 when nothing was. A set whose members carry their kinds
// (types 0, 1, 2, 6) gives each member of the kind, times the sign of SET; a set of
// another type gives its members only when its member kind is the writer's, each times
// the sign of SET and the sign of its first word (SETSRF) or the whole first word
// (SETLIN). SETLIN passes over composite lines and takes a SET of 0 as negative. For a
// negative SET the words written are then reversed in place. A set that does not exist
// writes nothing; a POSITION below 1 writes nothing and is left as it was.
void SETSRF(int32_t set, int32_t& position);
void SETLIN(int32_t set, int32_t& position);

}  // namespace kvr
