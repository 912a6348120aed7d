// SPDX-License-Identifier: MIT
// The raw transfer of the database page layer (modeldb/pageio.h): a record of a unit read
// or written once, the operator dialogue of a failed transfer, RANDIO, and the page read
// observer. The pages (dbpage.cpp) and the held pages (heldpages.cpp) call it; it calls
// neither.

#include "modeldb/pageio.h"

#include <cstdint>
#include <string>
#include <utility>

#include "modeldb/own/pageio.h"
#include "platform/fmtedit.h"
#include "platform/lasting.h"
#include "platform/stop.h"
#include "platform/unitio.h"
#include "runtime/console.h"
#include "runtime/fileutil.h"
#include "runtime/ftext.h"
#include "runtime/iounit.h"

namespace kvr {
namespace {

// The transfer dialogue.
constexpr int32_t kTitleLength = 12;
constexpr int32_t kStatusTextLength = 80;
constexpr int32_t kBoxTextLength = 255;
constexpr int32_t kRetry = 2;
constexpr int32_t kCancel = 2;

int32_t transferOnce(std::span<int32_t> words, int64_t record, RecordIo direction, int32_t unit) {
  return direction == RecordIo::Read ? io::readDirect(unit, record, words)
                                     : io::writeDirect(unit, record, words);
}

// The default button of both boxes: Abort and OK on the console, Retry and Cancel on
// any other output.
int32_t defaultButton() { return CONSOLE.outputMode == kOutputConsole ? 1 : 2; }

}  // namespace

void transferFailed(int32_t status, int64_t record, int32_t size, RecordIo direction,
                    int32_t unit) {
  FixedText title(kTitleLength, direction == RecordIo::Read ? "Read Error" : "Write Error");
  FixedText message(kStatusTextLength);
  IOSMSG(status, message);
  io::writeRecord(IOUNIT.slot(kSlotLogFile),
                  fmt::format1("(' !RANDIO Error: LUN =',I5,' Page Number = ',I8,"
                               "' Page Size = ',I8,' Status Returned = ',I8)",
                               {unit, record, size, status}));
  if (insideGuestCall()) {
    // A host's run has no operator to retry: the failed transfer ends the call.
    noteStopCause(kTransferFailedCode,
                  std::string(direction == RecordIo::Read ? "PAGRD" : "PAGWR") + ": " +
                      message.trimmed() + " (file " + io::unitFileName(unit) + ", page " +
                      std::to_string(record) + ")");
    processStop(1, true);
  }
  // Appended to the literal: GCC 12 at -O3 warns of a false overlap in "literal" + temporary.
  FixedText text(kBoxTextLength, std::string("#").append(message.trimmed()));
  FixedText caution(kTitleLength, "Caution!");
  FixedText terminate(kBoxTextLength, "This will terminate KAVRO");
  bool retry = false;
  while (!retry) {
    if (MSGBOX(title, text, kIconQuestion, kButtonsAbortRetry, defaultButton()) == kRetry) {
      retry = true;
    } else if (MSGBOX(caution, terminate, kIconWarning, kButtonsOkCancel, defaultButton()) !=
               kCancel) {
      STOPRN(kAbortRun);
      // A failed transfer never returns to its caller.
      processStop(1, true);
    }
  }
}

int32_t transferRecord(std::span<int32_t> buffer, int64_t record, int32_t size, RecordIo direction,
                       int32_t unit) {
  const std::span<int32_t> words = firstWords(buffer, size);
  return withDialogue([&] { return transferOnce(words, record, direction, unit); }, record, size,
                      direction, unit);
}

int32_t RANDIO(std::span<int32_t> buffer, int32_t page, int32_t size, RecordIo direction,
               int32_t unit) {
  return transferRecord(buffer, page, size, direction, unit);
}

namespace {
PageReadObserver& pageReadObserver() {
  static PageReadObserver& observer = lasting<PageReadObserver>([] { return PageReadObserver(); });
  return observer;
}
}  // namespace

void notePageRead(int32_t cls, int32_t page) {
  if (const PageReadObserver& observer = pageReadObserver()) observer(cls, page);
}

void setPageReadObserver(PageReadObserver o) { pageReadObserver() = std::move(o); }

}  // namespace kvr
