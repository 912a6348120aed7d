/*
 * Exports DISET to the host. The set name and title are wrapped as 8- and 30-character texts, and
 * IDS as a span. If the call cannot finish, IERR gets 129 unless forwardCall passes another code.
 */
#include <algorithm>
#include <cstddef>

#include "dbinterface/dimodel.h"
#include "dbinterface/exports/hostcall.h"
#include "dbinterface/roadstop.h"
#include "kvr7dbio.h"

namespace {

constexpr int32_t kSetNameLength = 8;
constexpr int32_t kSetTitleLength = 30;

}  // namespace

extern "C" KVR_EXPORT void dll_diset(char* setnam, char* stitle, int32_t* ids, int32_t* nids,
                                     int32_t* ierr, int32_t* iunt) {
  // A record that could not be finished is refused.
  kvr::forwardCall(
      [&] {
        // A negative NIDS gives an empty span instead of a huge size, while DISET still receives
        // NIDS unchanged.
        const std::span<const int32_t> list(ids, static_cast<std::size_t>(std::max(*nids, 0)));
        kvr::DISET(kvr::FText(setnam, kSetNameLength), kvr::FText(stitle, kSetTitleLength), list,
                   *nids, *ierr, *iunt);
      },
      [&](int32_t code = 129) { *ierr = code; },
                   kvr::writingRoadStop);
}
