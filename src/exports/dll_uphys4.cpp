// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// The query takes its texts at the lengths the host is given.
static_assert(kvr::kUPHYS4Name2Length == KVR_UPHYS4_NAME2_LENGTH);
static_assert(kvr::kUPHYS4NameLength == KVR_UPHYS4_NAME_LENGTH);

// A property that could not be read is answered as a missing one.
extern "C" KVR_EXPORT void dll_uphys4(int32_t* number, char* name, char* name2, int32_t* w4,
                                      int32_t* w2, int32_t* w3, int32_t* count, float* values,
                                      int32_t* size, int32_t* status) {
  kvr::forwardCall(
      [&] {
        kvr::UPHYS4(*number, kvr::FText(name, KVR_UPHYS4_NAME_LENGTH),
                    kvr::FText(name2, KVR_UPHYS4_NAME2_LENGTH), *w4, *w2, *w3, *count,
                    std::span<float>(values, static_cast<size_t>(std::max(*size, 0))), *size,
                    *status);
      },
      [&](int32_t code = KVR_QUERY_MISSING) { *status = code; }, kvr::kQueryRoad);
}
