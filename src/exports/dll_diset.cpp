// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstddef>

#include "dbinterface/dimodel.h"
#include "exports/hostcall.h"
#include "dbinterface/roadstop.h"
#include "kvr7dbio.h"

extern "C" KVR_EXPORT void dll_diset(char* setnam, char* stitle, int32_t* ids, int32_t* nids,
                                     int32_t* ierr, int32_t* iunt) {
  // A record that could not be finished is refused.
  kvr::forwardCall(
      [&] {
        // A negative NIDS is read as an empty list, so no id is read from IDS; NIDS itself goes on
        // unchanged, and DISET sees both the list and the count the host gave.
        const std::span<const int32_t> list(ids, static_cast<std::size_t>(std::max(*nids, 0)));
        kvr::DISET(kvr::FText(setnam, KVR_DISET_SETNAM_LENGTH),
                   kvr::FText(stitle, KVR_DISET_STITLE_LENGTH), list, *nids, *ierr, *iunt);
      },
      [&](int32_t code = KVR_IERR_UNIT_WRITE) { *ierr = code; }, kvr::kWritingRoad);
}
