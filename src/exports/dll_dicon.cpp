// SPDX-License-Identifier: MIT
#include "dbinterface/dimodel.h"
#include "exports/hostcall.h"
#include "dbinterface/roadstop.h"
#include "kvr7dbio.h"

extern "C" KVR_EXPORT void dll_dicon(int32_t* node, int32_t* idof, int32_t* isys, int32_t* iedof,
                                     int32_t* ierr, int32_t* iunt) {
  // A record that could not be finished is refused.
  kvr::forwardCall([&] { kvr::DICON(*node, *idof, *isys, *iedof, *ierr, *iunt); },
                   [&](int32_t code = KVR_IERR_UNIT_WRITE) { *ierr = code; }, kvr::kWritingRoad);
}
