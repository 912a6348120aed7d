// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>

#include "dbinterface/runowner.h"
#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"
#include "modelquery/sessionowner.h"

// The query takes the text at the length the host is given.
static_assert(kvr::kUSTRT2NameLength == KVR_USTRT2_NAME_LENGTH);

// A session start that could not be carried through reports that no store could be set
// up; one given up at a stop answers the code of the road's clean-up; one given up as
// memory ran short answers 5. Either way no session is left.
//
// The two roads share one in-memory store: while a run of the writing road is open in
// the process (whichever thread's), the start is refused and the run's store untouched.
// A session is its thread's (modelquery/sessionowner.h): another thread's start is
// refused while the session's thread lives, as the writing road refuses another thread's
// start while a run is open.
extern "C" KVR_EXPORT void dll_ustrt2(char* name, int32_t* work, int32_t* size, int32_t* status) {
  kvr::forwardCall(
      [&] {
        if (kvr::runOpen()) {
          *status = KVR_USTRT2_RUN_OPEN;
          return;
        }
        if (kvr::sessionHeldByAnotherThread()) {
          *status = KVR_QUERY_NOT_OWNER;
          return;
        }
        kvr::USTRT2(kvr::FText(name, KVR_USTRT2_NAME_LENGTH),
                    std::span<int32_t>(work, static_cast<size_t>(std::max(*size, 0))), *size,
                    *status);
        // A load given up because memory ran short is no fault of the file.
        if ((*status == KVR_USTRT2_OPEN_FAILED || *status == KVR_USTRT2_NOT_A_MODEL) &&
            kvr::memoryRanShortInCall()) {
          *status = KVR_USTRT2_NO_STORE;
        }
        kvr::settleSessionOwner(*status == KVR_USTRT2_READY || *status == KVR_USTRT2_KEYWORD_TABLE ||
                                *status == KVR_USTRT2_WORK_TOO_SMALL);
      },
      [&](int32_t code = KVR_USTRT2_NO_STORE) {
        *status = code;
        // A load given up because memory ran short is no fault of the file.
        if ((*status == KVR_USTRT2_OPEN_FAILED || *status == KVR_USTRT2_NOT_A_MODEL) &&
            kvr::memoryRanShortInCall()) {
          *status = KVR_USTRT2_NO_STORE;
        }
        kvr::settleSessionOwner(false);
      },
      kvr::kQueryStart);
}
