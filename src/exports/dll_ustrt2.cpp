#include <algorithm>
#include <cstdint>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modelquery/queries.h"
#include "modelquery/session.h"

// The query takes the text at the length the host is given.
static_assert(kvr::kUSTRT2NameLength == KVR_USTRT2_NAME_LENGTH);

// A session start that could not be carried through reports that no store could be set
// up; one given up at a stop answers the code of the road's clean-up.
extern "C" KVR_EXPORT void dll_ustrt2(char* name, int32_t* work, int32_t* size, int32_t* status) {
  kvr::forwardCall(
      [&] {
        kvr::USTRT2(kvr::FText(name, KVR_USTRT2_NAME_LENGTH),
                    std::span<int32_t>(work, static_cast<size_t>(std::max(*size, 0))), *size,
                    *status);
      },
      [&](int32_t code = KVR_USTRT2_NO_STORE) { *status = code; }, kvr::endStoppedStart);
}
