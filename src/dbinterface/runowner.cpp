#include "dbinterface/runowner.h"

#include <thread>

#include "dbinterface/diblocks.h"
#include "dbinterface/dimsg.h"
#include "kvr7dbio.h"
#include "platform/procid.h"

namespace kvr {
namespace {

struct RunOwner {
  bool set = false;
  int32_t process = 0;
  std::thread::id thread;
};

// Trivially destroyed: the end of the run at the host's exit still reads it.
RunOwner gOwner;

bool runOpen() { return DISTAT.initialised == 1; }

}  // namespace

bool runOfThisProcess() { return gOwner.set && gOwner.process == os::processId(); }

bool runOfAnotherThread() {
  if (!runOpen() || !gOwner.set) return false;
  return !runOfThisProcess() || gOwner.thread != std::this_thread::get_id();
}

void settleRunOwner() {
  if (!runOpen()) {
    gOwner = {};
  } else if (!gOwner.set) {
    gOwner = {true, os::processId(), std::this_thread::get_id()};
  }
}

int32_t refuseOtherThread() {
  int32_t code = KVR_IERR_OTHER_THREAD;
  FixedText routnm(6);
  DIMSG(code, routnm, kDiNoValue, FText(), 0);
  return code;
}

}  // namespace kvr
