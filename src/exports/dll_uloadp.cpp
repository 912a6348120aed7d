// SPDX-License-Identifier: MIT
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// A load that could not be read is answered as a missing one.
extern "C" KVR_EXPORT void dll_uloadp(int32_t* number, int32_t* kind, int32_t* entity,
                                      int32_t* status) {
  kvr::forwardCall([&] { kvr::ULOADP(*number, *kind, *entity, *status); },
                   [&](int32_t code = KVR_QUERY_MISSING) { *status = code; }, kvr::kQueryRoad);
}
