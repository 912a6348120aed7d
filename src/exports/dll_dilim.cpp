// SPDX-License-Identifier: MIT
#include "dbinterface/dilim.h"
#include "exports/hostcall.h"
#include "dbinterface/roadstop.h"
#include "kvr7dbio.h"

extern "C" KVR_EXPORT void dll_dilim(int32_t* ierr, int32_t* iunt) {
  // A dataset that could not be finished is no success.
  kvr::forwardCall([&] { kvr::DILIM(*ierr, *iunt); },
                   [&](int32_t code = KVR_IERR_NOT_DETECTED) { *ierr = code; }, kvr::kWritingRoad);
}
