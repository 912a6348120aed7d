// SPDX-License-Identifier: MIT
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// The query takes the text at the length the host is given.
static_assert(kvr::kUNAMG2NameLength == KVR_UNAMG2_NAME_LENGTH);

// A name that could not be read is answered as one of a kind without names.
extern "C" KVR_EXPORT void dll_unamg2(int32_t* kind, int32_t* number, char* name,
                                      int32_t* status) {
  kvr::forwardCall(
      [&] { kvr::UNAMG2(*kind, *number, kvr::FText(name, KVR_UNAMG2_NAME_LENGTH), *status); },
      [&](int32_t code = KVR_QUERY_OUT_OF_RANGE) { *status = code; }, kvr::kQueryRoad);
}
