// SPDX-License-Identifier: MIT
#include "runtime/msgarg.h"

#include <bit>

#include "platform/stop.h"
#include "runtime/codtxt.h"
#include "runtime/own/msgarg.h"

namespace kvr {

// Filled by the message catalogues and the model database alone (messages/own/hooks.h,
// modeldb/own/hooks.h).
CatalogueHooks gCatalogueHooks;
MessageDatabaseHooks gMessageDatabaseHooks;

namespace {

// Step 1 of every posting: the flags follow the signed number, suppressed or not.
void raiseFlags(int32_t m) {
  if (m > 1000) gMsgArg.warningFlag() = 1;
  if (m > 2000) gMsgArg.errorFlag() = 1;
}

// The composer of the catalogues, when there is one.
void compose() {
  if (gCatalogueHooks.compose != nullptr) gCatalogueHooks.compose();
}

void post(int32_t m, int32_t word, int32_t type) {
  raiseFlags(m);
  if (gMsgArg.suppress() == 1) return;
  if (m >= 0) gMsgArg.number() = m;
  int32_t k = gMsgArg.count() + 1;
  // An eleventh value would lie beyond the ten slots: it is dropped.
  if (k >= 1 && k <= MsgArg::kMaxValues) {
    gMsgArg.value(k) = word;
    gMsgArg.type(k) = type;
    gMsgArg.count() = k;
  }
  if (m > 0) compose();
}

}  // namespace

void MSGQIN(int32_t m, int32_t value) { post(m, value, MsgArg::kInteger); }

void MSGQRL(int32_t m, int32_t value) {
  post(m, std::bit_cast<int32_t>(static_cast<float>(value)), MsgArg::kReal);
}

void MSGQ0(int32_t m) {
  raiseFlags(m);
  if (gMsgArg.suppress() == 1) return;
  if (m > 0) {
    gMsgArg.number() = m;
    compose();
  }
}

namespace {
int64_t gInternalErrors = 0;
}  // namespace

int64_t internalErrorsPosted() { return gInternalErrors; }

void MSGQV4(int32_t a, int32_t b, int32_t c, int32_t d) {
  ++gInternalErrors;
  if (a >= 8 && a <= 16) dumpDatabase();
  MSGQRL(-3000, a);
  MSGQRL(-3000, b);
  MSGQRL(-3000, c);
  MSGQRL(3000, d);
}

void dumpDatabase() {
  // In a host's process the model in memory is the copy of a file that the host still has,
  // and the process goes on: a dump, named after that file, would only replace it.
  if (gMessageDatabaseHooks.dump != nullptr && !insideGuestCall()) gMessageDatabaseHooks.dump();
}

void emptyMessageQueue() { gMsgArg.count() = 0; }

void clearMessageError() { gMsgArg.errorFlag() = 0; }

void clearMessageFlags() {
  gMsgArg.errorFlag() = 0;
  gMsgArg.warningFlag() = 0;
}

}  // namespace kvr
