// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// A system that could not be read is answered as a missing one.
extern "C" KVR_EXPORT void dll_ucsys2(int32_t* number, int32_t* type, float* axes,
                                      int32_t* node1, int32_t* node2, int32_t* node3,
                                      int32_t* count, int32_t* nodes, int32_t* size,
                                      int32_t* status) {
  // The second lambda handles a call that is not completed. Its code defaults to
  // KVR_QUERY_MISSING, so when it is called without an argument it writes only STATUS and leaves
  // TYPE, AXES and the node outputs unchanged.
  kvr::forwardCall(
      [&] {
        // Clamping SIZE at 0 turns a negative SIZE into an empty NODES span; a cast of -1 straight
        // to size_t would wrap to a huge length. AXES is always taken as 6 floats.
        kvr::UCSYS2(*number, *type, std::span<float, 6>(axes, 6), *node1, *node2, *node3,
                    *count, std::span<int32_t>(nodes, static_cast<size_t>(std::max(*size, 0))),
                    *size, *status);
      },
      [&](int32_t code = KVR_QUERY_MISSING) { *status = code; }, kvr::kQueryRoad);
}
