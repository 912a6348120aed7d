// SPDX-License-Identifier: MIT
#include "dbinterface/runowner.h"

#include <cctype>
#include <thread>

#include "dbinterface/diblocks.h"
#include "dbinterface/dimsg.h"
#include "dbinterface/own/diblocks.h"
#include "kvr7dbio.h"
#include "platform/procid.h"

namespace kvr {

// The owner is told by its thread's token, never by a thread id: a thread that ends
// leaves its id to the next one made, which must not be taken for the owner.
RunOwner gRunOwner;

bool runOpen() { return gDistat.initialised == 1; }

bool runOwnerSettled() { return runOpen() && gRunOwner.set; }

bool runOfThisProcess() { return gRunOwner.set && gRunOwner.process == os::processId(); }

bool runOfAnotherThread() {
  if (!runOpen() || !gRunOwner.set) return false;
  // The thread's token first (one read of thread storage); a child of fork keeps its
  // parent's token, so the process is asked as well.
  return gRunOwner.thread != os::threadToken() || gRunOwner.process != os::processId();
}

void settleRunOwner() {
  if (!runOpen()) {
    gRunOwner = {};
  } else if (!gRunOwner.set) {
    gRunOwner = {true, os::processId(), os::threadToken()};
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
