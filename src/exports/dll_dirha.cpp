// SPDX-License-Identifier: MIT
#include "dbinterface/diresult.h"
#include "exports/hostcall.h"
#include "dbinterface/roadstop.h"
#include "kvr7dbio.h"

extern "C" KVR_EXPORT void dll_dirha(char* attnam, int32_t* ncomps, int32_t* irtype,
                                     int32_t* numvar, int32_t* ierr, int32_t* iunt) {
  // A record that could not be finished is refused.
  kvr::forwardCall(
      [&] {
        // ATTNAM is taken at the fixed length KVR_DIRHA_ATTNAM_LENGTH, so the host's buffer must
        // hold at least that many characters; the other arguments are read through their pointers.
        kvr::DIRHA(kvr::FText(attnam, KVR_DIRHA_ATTNAM_LENGTH), *ncomps, *irtype, *numvar, *ierr,
                   *iunt);
      },
      [&](int32_t code = KVR_IERR_UNIT_WRITE) { *ierr = code; }, kvr::kWritingRoad);
}
