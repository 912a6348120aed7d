// SPDX-License-Identifier: MIT
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// The query takes the text at the length the host is given.
static_assert(kvr::kUBDRY3NameLength == KVR_UBDRY3_NAME_LENGTH);

// A condition that could not be read is answered as a missing one.
extern "C" KVR_EXPORT void dll_ubdry3(int32_t* number, char* name, int32_t* type, int32_t* code1,
                                      int32_t* flags1, int32_t* code2, int32_t* flags2,
                                      float* value, int32_t* status) {
  kvr::forwardCall(
      [&] {
        kvr::UBDRY3(*number, kvr::FText(name, KVR_UBDRY3_NAME_LENGTH), *type, *code1,
                    std::span<int32_t, 16>(flags1, 16), *code2, std::span<int32_t, 16>(flags2, 16),
                    *value, *status);
      },
      [&](int32_t code = KVR_QUERY_MISSING) { *status = code; }, kvr::kQueryRoad);
}
