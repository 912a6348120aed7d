// SPDX-License-Identifier: MIT
#include "dbinterface/dihed2.h"
#include "exports/hostcall.h"
#include "dbinterface/roadstop.h"
#include "kvr7dbio.h"

extern "C" KVR_EXPORT void dll_dihed2(int32_t* ikey, int32_t* iopcod, char* name, float* hvalue,
                                      int32_t* hnumbr, char* htitle, int32_t* hflag, char* htext,
                                      int32_t* ierr, int32_t* iunt) {
  // A header that could not be finished is refused.
  kvr::forwardCall(
      [&] {
        // The three character buffers are taken at the fixed lengths the header names, so each
        // host buffer must hold at least that many characters; the numbers are passed on through
        // their pointers.
        kvr::DIHED2(*ikey, *iopcod, kvr::FText(name, KVR_DIHED2_NAME_LENGTH), *hvalue, *hnumbr,
                    kvr::FText(htitle, KVR_DIHED2_HTITLE_LENGTH), *hflag,
                    kvr::FText(htext, KVR_DIHED2_HTEXT_LENGTH), *ierr, *iunt);
      },
      [&](int32_t code = KVR_IERR_UNIT_WRITE) { *ierr = code; }, kvr::kWritingRoad);
}
