// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// The query takes its texts at the lengths the host is given.
static_assert(kvr::kUMAT3Name2Length == KVR_UMAT3_NAME2_LENGTH);
static_assert(kvr::kUMAT3NameLength == KVR_UMAT3_NAME_LENGTH);

// A material that could not be read is answered as a missing one.
extern "C" KVR_EXPORT void dll_umat3(int32_t* number, char* name, char* name2, int32_t* word,
                                     int32_t* count, float* values, int32_t* size,
                                     int32_t* status) {
  kvr::forwardCall(
      [&] {
        kvr::UMAT3(*number, kvr::FText(name, KVR_UMAT3_NAME_LENGTH),
                   kvr::FText(name2, KVR_UMAT3_NAME2_LENGTH), *word, *count,
                   std::span<float>(values, static_cast<size_t>(std::max(*size, 0))), *size,
                   *status);
      },
      [&](int32_t code = KVR_QUERY_MISSING) { *status = code; }, kvr::kQueryRoad);
}
