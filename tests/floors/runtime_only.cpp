// SPDX-License-Identifier: MIT
// A program that calls one routine of the runtime: posting a message. It is linked with
// the runtime's library alone, so it must link from the platform's and the runtime's
// objects; without the catalogues above, the message stays queued.
#include "runtime/msgarg.h"

int main() {
  kvr::MSGQIN(13, 3);
  return kvr::MSGARG.number() == 13 && kvr::MSGARG.count() == 1 ? 0 : 1;
}
