// SPDX-License-Identifier: MIT
#include <csignal>

#include "platform/stop.h"
#include "runtime/interrupt.h"
#include "runtime/own/interrupt.h"
#include "runtime/startup.h"

namespace kvr {
namespace {

void install() {
  struct sigaction action{};
  action.sa_handler = SIGHND;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace

void SIGSET() {
  gIntrpt.flag = 0;
  // Inside a host's call the signals are the host's: its own handler stays, and only the
  // interrupt words are the library's.
  if (!insideGuestCall()) install();
}

// Runs asynchronously: it touches only the two volatile words and sigaction, which may be
// called from a signal handler.
void SIGHND(int) {
  gIntrpt.flag = 0;
  install();
  gIntrpt.flag = gIntrpt.value;
}

void resetInterrupt() {
  gIntrpt.flag = 0;
  gIntrpt.value = 0;
  gIntrpt.endedInput = 0;
}

bool takeInterrupt() {
  if (gIntrpt.flag == 0) return false;
  gIntrpt.flag = 0;
  gIntrpt.endedInput = 1;
  return true;
}

}  // namespace kvr
