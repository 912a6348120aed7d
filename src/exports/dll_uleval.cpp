// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// An evaluation that could not be carried out is answered as a failure.
extern "C" KVR_EXPORT void dll_uleval(int32_t* mode, int32_t* variation, int32_t* distribution,
                                      int32_t* system, float* position, int32_t* kind,
                                      int32_t* entity, int32_t* applies, float* value,
                                      float* axes, int32_t* record, int32_t* size,
                                      int32_t* status) {
  // The fallback writes only STATUS and never touches VALUE, AXES or RECORD, so the host must
  // check STATUS before it trusts those outputs.
  kvr::forwardCall(
      [&] {
        // POSITION is read-only and exactly 3 floats, and AXES takes 9 floats. RECORD is bounded
        // by SIZE with negatives clamped to 0, and SIZE itself is also passed on by reference.
        kvr::ULEVAL(*mode, *variation, *distribution, *system,
                    std::span<const float, 3>(position, 3), *kind, *entity, *applies, *value,
                    std::span<float, 9>(axes, 9),
                    std::span<int32_t>(record, static_cast<size_t>(std::max(*size, 0))), *size,
                    *status);
      },
      [&](int32_t code = KVR_QUERY_OUT_OF_RANGE) { *status = code; }, kvr::kQueryRoad);
}
