// SPDX-License-Identifier: MIT
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// The query takes the text at the length the host is given.
static_assert(kvr::kUSURF2NameLength == KVR_USURF2_NAME_LENGTH);

// A surface that could not be read is answered as a missing one.
extern "C" KVR_EXPORT void dll_usurf2(int32_t* number, char* name, int32_t* desc,
                                      int32_t* status) {
  kvr::forwardCall(
      [&] {
        kvr::USURF2(*number, kvr::FText(name, KVR_USURF2_NAME_LENGTH),
                    std::span<int32_t, 16>(desc, 16), *status);
      },
      [&](int32_t code = KVR_QUERY_MISSING) { *status = code; }, kvr::kQueryRoad);
}
