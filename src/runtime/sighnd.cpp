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
  INTRPT.flag = 0;
  // Inside a host's call the signals are the host's: its own handler stays, and only the
  // interrupt words are the library's.
  if (!insideGuestCall()) install();
}

// Runs asynchronously: it touches only the two volatile words and sigaction, which may be
// called from a signal handler.
void SIGHND(int) {
  INTRPT.flag = 0;
  install();
  INTRPT.flag = INTRPT.value;
}

void resetInterrupt() {
  INTRPT.flag = 0;
  INTRPT.value = 0;
  INTRPT.endedInput = 0;
}

bool takeInterrupt() {
  if (INTRPT.flag == 0) return false;
  INTRPT.flag = 0;
  INTRPT.endedInput = 1;
  return true;
}

}  // namespace kvr
