// SPDX-License-Identifier: MIT
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// The query takes the text at the length the host is given.
static_assert(kvr::kUPNT2NameLength == KVR_UPNT2_NAME_LENGTH);

// A point that could not be read is answered as one out of range.
extern "C" KVR_EXPORT void dll_upnt2(int32_t* number, char* name, float* xyz, int32_t* status) {
  kvr::forwardCall(
      [&] {
        kvr::UPNT2(*number, kvr::FText(name, KVR_UPNT2_NAME_LENGTH), std::span<float, 3>(xyz, 3),
                   *status);
      },
      [&](int32_t code = KVR_QUERY_OUT_OF_RANGE) { *status = code; }, kvr::kQueryRoad);
}
