// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// The query takes the text at the length the host is given.
static_assert(kvr::kUSET2NameLength == KVR_USET2_NAME_LENGTH);

// A set that could not be read is answered as a missing one.
extern "C" KVR_EXPORT void dll_uset2(int32_t* set, int32_t* kind, char* name, int32_t* members,
                                     int32_t* size, int32_t* count, int32_t* status) {
  kvr::forwardCall(
      [&] {
        kvr::USET2(*set, *kind, kvr::FText(name, KVR_USET2_NAME_LENGTH),
                   std::span<int32_t>(members, static_cast<size_t>(std::max(*size, 0))), *size,
                   *count, *status);
      },
      [&](int32_t code = KVR_QUERY_MISSING) {
        *count = 0;
        *status = code;
      },
      kvr::kQueryRoad);
}
