// SPDX-License-Identifier: MIT
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// The query takes the text at the length the host is given.
static_assert(kvr::kUPRESCNameLength == KVR_UPRESC_NAME_LENGTH);

// A condition that could not be read is answered as a missing one.
extern "C" KVR_EXPORT void dll_upresc(int32_t* number, char* name, int32_t* kind,
                                      int32_t* entity, int32_t* dof, float* value,
                                      int32_t* ivalue, int32_t* status) {
  kvr::forwardCall(
      [&] {
        kvr::UPRESC(*number, kvr::FText(name, KVR_UPRESC_NAME_LENGTH), *kind, *entity, *dof,
                    *value, *ivalue, *status);
      },
      [&](int32_t code = KVR_QUERY_OUT_OF_RANGE) { *status = code; }, kvr::kQueryRoad);
}
