// SPDX-License-Identifier: MIT
#include "runtime/flsunt.h"

#include "platform/unitio.h"
#include "runtime/iomode.h"
#include "runtime/iounit.h"
#include "runtime/own/iomode.h"
#include "runtime/own/iounit.h"

namespace kvr {

void FLSUNT(int32_t unit) {
  // The flush-forcing flag makes the command-file switch govern the flush even when commands come
  // from elsewhere; with the chosen switch at 0 nothing is flushed.
  const bool commandFile = gIoMode.inputMode == kInputCommandFile || gIoUnit.forceFlush != 0;
  const int32_t flush = commandFile ? gIoUnit.flushCommandFile : gIoUnit.flushOtherInput;
  if (flush != 0) io::unitFlush(unit);
}

}  // namespace kvr
