// SPDX-License-Identifier: MIT
#include "dbinterface/diresult.h"
#include "exports/hostcall.h"
#include "dbinterface/roadstop.h"
#include "kvr7dbio.h"

extern "C" KVR_EXPORT void dll_diegh(int32_t* ielem, int32_t* itype, int32_t* ieatt1, int32_t* ivar,
                                     int32_t* npoint, int32_t* nlayer, int32_t* ilocal,
                                     int32_t* igflag, int32_t* ierr, int32_t* iunt) {
  // A record that could not be finished is refused.
  kvr::forwardCall(
      [&] {
        // All ten pointers are dereferenced, so none may be null; a call that fails leaves IERR at
        // the code given to the fallback, KVR_IERR_UNIT_WRITE by default.
        kvr::DIEGH(*ielem, *itype, *ieatt1, *ivar, *npoint, *nlayer, *ilocal, *igflag, *ierr,
                   *iunt);
      },
      [&](int32_t code = KVR_IERR_UNIT_WRITE) { *ierr = code; }, kvr::kWritingRoad);
}
