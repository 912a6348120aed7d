// SPDX-License-Identifier: MIT
#include "exports/hostcall.h"
#include "dbinterface/tlfiles.h"
#include "kvr7dbio.h"
#include "platform/stop.h"
#include "platform/unitio.h"

// The header names the codes of the IOSTAT table that a host tells apart.
static_assert(kvr::io::kIosNoMemory == KVR_IOSTAT_NO_MEMORY);
static_assert(kvr::io::kIosOpenError == KVR_IOSTAT_NAME_REFUSED);

extern "C" KVR_EXPORT void dll_opntldbf(int32_t* iunit, int32_t* imode, char* fname, int32_t* istat,
                                        int32_t* iform, int32_t* iacces, int32_t* irecl,
                                        int32_t* iostat) {
  // An open that memory running short gave up answers so, whatever the step that met it
  // made of it: the name may be sound. Any other open that could not be made is refused.
  kvr::forwardCall(
      [&] {
        kvr::OPNTLDBF(*iunit, *imode, kvr::FText(fname, KVR_OPNTLDBF_FNAME_LENGTH), *istat,
                      *iform, *iacces, *irecl, *iostat);
        if (*iostat != kvr::io::kIosOk && kvr::memoryRanShortInCall()) {
          *iostat = kvr::io::kIosNoMemory;
        }
      },
      [&] {
        *iostat = kvr::memoryRanShortInCall() ? kvr::io::kIosNoMemory : kvr::io::kIosOpenError;
      });
}
