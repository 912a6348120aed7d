// SPDX-License-Identifier: MIT
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// A record that could not be read is answered as record 0.
extern "C" KVR_EXPORT void dll_ulode2(int32_t* record, int32_t* kind, int32_t* entity,
                                      int32_t* kind2, int32_t* entity2, int32_t* relation,
                                      int32_t* apart) {
  // This routine has no status argument, so a failure can only be signalled through the outputs.
  // The fallback zeroes all six of them, which means the host cannot tell a failed read from a
  // record that really reads as all zeros.
  kvr::forwardCall(
      [&] { kvr::ULODE2(*record, *kind, *entity, *kind2, *entity2, *relation, *apart); },
      [&] {
        *kind = 0;
        *entity = 0;
        *kind2 = 0;
        *entity2 = 0;
        *relation = 0;
        *apart = 0;
      },
      kvr::kQueryRoad);
}
