// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstddef>

#include "dbinterface/diresult.h"
#include "exports/hostcall.h"
#include "dbinterface/roadstop.h"
#include "kvr7dbio.h"

extern "C" KVR_EXPORT void dll_diegr(int32_t* id, float* x, float* y, float* z, float* values,
                                     int32_t* numres, int32_t* ierr, int32_t* iunt) {
  // A record that could not be finished is refused.
  kvr::forwardCall(
      [&] {
        // A negative NUMRES gives an empty list rather than a huge size, while NUMRES goes on
        // unchanged: -3 gives a list of 0 values and a count of -3.
        const std::span<const float> list(values, static_cast<std::size_t>(std::max(*numres, 0)));
        kvr::DIEGR(*id, *x, *y, *z, list, *numres, *ierr, *iunt);
      },
      [&](int32_t code = KVR_IERR_UNIT_WRITE) { *ierr = code; }, kvr::kWritingRoad);
}
