// SPDX-License-Identifier: MIT
// The statuses every query of the reading road shares, as its routines and the routines
// behind them answer them in their last argument. They are the host's KVR_QUERY_ values
// (kvr7dbio.h), named here as int32_t so that they mix with the routines' own further
// codes; a routine's own codes (3 and up, and 1 or 2 where it gives them another meaning)
// are named beside the routine.
#pragma once

#include <cstdint>

#include "kvr7dbio.h"

namespace kvr {

inline constexpr int32_t kQueryDone = KVR_QUERY_DONE;
// A number out of range, or an entity of another kind.
inline constexpr int32_t kQueryOutOfRange = KVR_QUERY_OUT_OF_RANGE;
// The entity does not exist.
inline constexpr int32_t kQueryMissing = KVR_QUERY_MISSING;
// The caller's array is too small.
inline constexpr int32_t kQueryTooSmall = KVR_QUERY_TOO_SMALL;

}  // namespace kvr
