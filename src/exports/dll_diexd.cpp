// SPDX-License-Identifier: MIT
#include "dbinterface/diresult.h"
#include "exports/hostcall.h"
#include "dbinterface/roadstop.h"
#include "kvr7dbio.h"

extern "C" KVR_EXPORT void dll_diexd(int32_t* id, float* axes, int32_t* ierr, int32_t* iunt) {
  // A record that could not be finished is refused.
  kvr::forwardCall(
      [&] {
        kvr::DIEXD(*id, std::span<const float, kvr::kAxesReals>(axes, kvr::kAxesReals), *ierr,
                   *iunt);
      },
      [&](int32_t code = KVR_IERR_UNIT_WRITE) { *ierr = code; }, kvr::kWritingRoad);
}
