// SPDX-License-Identifier: MIT
#include "exports/hostcall.h"
#include "dbinterface/tlfiles.h"
#include "kvr7dbio.h"
#include "platform/unitio.h"

extern "C" KVR_EXPORT void dll_clstldbf(int32_t* iunit, int32_t* iostat) {
  // When the close cannot be finished, the host's IOSTAT is set to the write-error code.
  kvr::forwardCall([&] { kvr::CLSTLDBF(*iunit, *iostat); },
                   [&] { *iostat = kvr::io::kIosWriteError; });
}
