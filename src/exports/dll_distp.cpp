// SPDX-License-Identifier: MIT
#include "dbinterface/distp.h"
#include "exports/hostcall.h"
#include "dbinterface/roadstop.h"
#include "kvr7dbio.h"

extern "C" KVR_EXPORT void dll_distp(int32_t* ierr) {
  // A stop that could not be finished is no success.
  kvr::forwardCall([&] { kvr::DISTP(*ierr); },
                   [&](int32_t code = KVR_IERR_NOT_DETECTED) { *ierr = code; },
                   kvr::kWritingRoadEnd);
}
