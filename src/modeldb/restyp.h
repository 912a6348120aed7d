// SPDX-License-Identifier: MIT
// The results types (IRTYPE) of a results attribute: how the records that follow the
// attribute carry its values, in the dataset stream and the neutral file, and the type
// word of the attribute's record 106 in the model database (ctlwords.h), by which the
// command interpreter offers the attributes. They are the host's KVR_RESULTS_ values
// (kvr7dbio.h), named as the host names them.
#pragma once

#include <cstdint>

#include "kvr7dbio.h"

namespace kvr {

// One record per node (DINIA).
inline constexpr int32_t kResultsNodal = KVR_RESULTS_NODAL;
// Per node a header, then layers x points records; no record routine sends its values.
inline constexpr int32_t kResultsType2 = KVR_RESULTS_TYPE_2;
// Per element node and layer (DIENH, DIENR).
inline constexpr int32_t kResultsElementNodes = KVR_RESULTS_ELEMENT_NODES;
// Per element point and layer, each value record with its point record (DIEGH, DIEGR).
inline constexpr int32_t kResultsPoints = KVR_RESULTS_POINTS;
// Per element layer (DIECH, DIECR).
inline constexpr int32_t kResultsLayers = KVR_RESULTS_LAYERS;
// The highest results type; every type lies in kResultsNodal..kResultsLast.
inline constexpr int32_t kResultsLast = KVR_RESULTS_LAYERS;

}  // namespace kvr
