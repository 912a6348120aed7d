// SPDX-License-Identifier: MIT
#include "dbinterface/diresult.h"
#include "exports/hostcall.h"
#include "dbinterface/roadstop.h"
#include "kvr7dbio.h"

extern "C" KVR_EXPORT void dll_dirhb(char* compnm, int32_t* inmenu, int32_t* ctype, int32_t* index1,
                                     int32_t* index2, int32_t* iexist, char* ncalc, char* compn2,
                                     int32_t* ierr, int32_t* iunt) {
  // A record that could not be finished is refused.
  kvr::forwardCall(
      [&] {
        // COMPNM, NCALC and COMPN2 are each taken at their own fixed length from the header, so
        // each host buffer must be at least that long; the integers are dereferenced and passed
        // on.
        kvr::DIRHB(kvr::FText(compnm, KVR_DIRHB_COMPNM_LENGTH), *inmenu, *ctype, *index1,
                   *index2, *iexist, kvr::FText(ncalc, KVR_DIRHB_NCALC_LENGTH),
                   kvr::FText(compn2, KVR_DIRHB_COMPN2_LENGTH), *ierr, *iunt);
      },
      [&](int32_t code = KVR_IERR_UNIT_WRITE) { *ierr = code; }, kvr::kWritingRoad);
}
