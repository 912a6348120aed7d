/*
 * Exports DIHED2 to the host. The pointed-to values are passed through, and NAME, HTITLE and HTEXT
 * are wrapped as fixed-width texts. forwardCall runs the call; if it cannot finish, IERR is set to
 * 129 unless another code is passed, and a stop goes to writingRoadStop.
 */
#include "dbinterface/dihed2.h"
#include "dbinterface/exports/hostcall.h"
#include "dbinterface/roadstop.h"
#include "kvr7dbio.h"

namespace {

// These widths are the host buffers' fixed lengths in characters, so no terminator is looked for.
constexpr int32_t kNameLength = 20;
constexpr int32_t kTitleLength = 20;
constexpr int32_t kTextLength = 10;

}  // namespace

extern "C" KVR_EXPORT void dll_dihed2(int32_t* ikey, int32_t* iopcod, char* name, float* hvalue,
                                      int32_t* hnumbr, char* htitle, int32_t* hflag, char* htext,
                                      int32_t* ierr, int32_t* iunt) {
  // A header that could not be finished is refused.
  kvr::forwardCall(
      [&] {
        kvr::DIHED2(*ikey, *iopcod, kvr::FText(name, kNameLength), *hvalue, *hnumbr,
                    kvr::FText(htitle, kTitleLength), *hflag, kvr::FText(htext, kTextLength), *ierr,
                    *iunt);
      },
      [&](int32_t code = 129) { *ierr = code; },
                   kvr::writingRoadStop);
}
