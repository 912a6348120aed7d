// SPDX-License-Identifier: MIT
// The element range and element data of a point, line, surface or body (UELEMG), which the
// reading road exports and the connection chains (LNCHAN) and the owner search of UGELEM
// read.
#pragma once

#include <cstdint>

namespace kvr {

// The elements FIRST..LAST of entity NUMBER of KIND (1 point, 2 line, 3 surface, 4 body;
// 0 the whole model) in the host's numbering, their element type ELTYPE, the units part
// UNITS, the MATERIAL and PROPERTY and the GROUP. STATUS 0; 1 a KIND or NUMBER out of
// range; 2 no such entity; 3 a composite line; 4 not meshed (FIRST 0, LAST the stored
// last word; 0 for a point).
void UELEMG(const int32_t& kind, const int32_t& number, int32_t& first, int32_t& last,
            int32_t& eltype, int32_t& units, int32_t& material, int32_t& property,
            int32_t& group, int32_t& status);

// The entities of KIND (1 point .. 4 body) a walk over them may visit: their count, but
// never more than the store holds.
int32_t ownersToWalk(int32_t kind);

}  // namespace kvr
