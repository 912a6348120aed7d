// SPDX-License-Identifier: MIT
#include "dbinterface/runowner.h"

#include <cctype>
#include <thread>

#include "dbinterface/diblocks.h"
#include "dbinterface/dimsg.h"
#include "kvr7dbio.h"
#include "platform/procid.h"

namespace kvr {
namespace {

// The owner is told by its thread's token, never by a thread id: a thread that ends
// leaves its id to the next one made, which must not be taken for the owner.
struct RunOwner {
  bool set = false;
  int32_t process = 0;
  uint64_t thread = 0;
};

// Trivially destroyed: the end of the run at the host's exit still reads it.
RunOwner gOwner;

}  // namespace

bool runOpen() { return DISTAT.initialised == 1; }

bool runOfThisProcess() { return gOwner.set && gOwner.process == os::processId(); }

bool runOfAnotherThread() {
  if (!runOpen() || !gOwner.set) return false;
  // The thread's token first (one read of thread storage); a child of fork keeps its
  // parent's token, so the process is asked as well.
  return gOwner.thread != os::threadToken() || gOwner.process != os::processId();
}

void settleRunOwner() {
  if (!runOpen()) {
    gOwner = {};
  } else if (!gOwner.set) {
    gOwner = {true, os::processId(), os::threadToken()};
  }
}

std::string routineOfExport(std::string_view exported) {
  constexpr std::string_view kPrefix = "dll_";
  constexpr std::size_t kNameLength = 6;
  if (exported.substr(0, kPrefix.size()) != kPrefix) return std::string(kNameLength, ' ');
  std::string name(exported.substr(kPrefix.size()));
  // The one export whose routine has another name.
  if (name == "diini2") name = "diini";
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  name.resize(kNameLength, ' ');
  return name;
}

int32_t refuseOtherThread(std::string_view exported) {
  int32_t code = KVR_IERR_OTHER_THREAD;
  FixedText routnm(6, routineOfExport(exported));
  DIMSG(code, routnm, kDiNoValue, FText(), 0);
  return code;
}

}  // namespace kvr
