// SPDX-License-Identifier: MIT
// The console words' writers, the message box's checks, and the console's routines through
// gConsoleHooks.
#include "runtime/console.h"

#include "platform/stop.h"
#include "runtime/hostcb.h"
#include "runtime/iomode.h"
#include "runtime/own/console.h"
#include "runtime/own/iomode.h"
#include "runtime/own/replyb.h"
#include "runtime/replyb.h"

namespace kvr {

// Filled by the plot output alone (plot/own/hooks.h).
ConsoleHooks gConsoleHooks;

namespace {

// The refusal of each button set (OK, Cancel, No, Abort, Cancel): the answer of a box
// shown while the library is a guest in a host's process, where nobody sits at the
// console and the host's own input must not be read.
constexpr int32_t kRefusal[] = {1, 2, 2, 1, 3};

}  // namespace

void setConsoleOutput(int32_t mode, int32_t unit) {
  gConsole.outputMode = mode;
  gConsole.outputUnit = unit;
}

void resetConsoleOutput(int32_t device) {
  gConsole.outputMode = kOutputNone;
  gConsole.device = device;
}

void resetPlotRecordCount() { gConsole.recordCount = 0; }

int32_t MSGBOX(FText title, FText text, int32_t icon, int32_t buttons, int32_t defaultButton) {
  if (buttons == kButtonsOk && defaultButton > 1) return kBadDefault;
  if (defaultButton < 0 || defaultButton > 3) return kBadDefault;
  if (buttons < kButtonsOk || buttons > kButtonsYesNoCancel) return kBadButtons;
  if (icon < kIconError || icon > kIconWarning) return kBadIcon;
  if (insideGuestCall()) return kRefusal[buttons - 1];

  if (gConsoleHooks.messageBox == nullptr) return 0;
  return gConsoleHooks.messageBox(title, text, icon, buttons, defaultButton);
}

int32_t consolePrompt(int32_t noList, FText title, FText prompt) {
  if (gConsoleHooks.prompt != nullptr) return gConsoleHooks.prompt(noList, title, prompt);
  clearConsoleReply();
  gIoMode.endOfInput = 1;
  return 0;
}

void writeMessageLine(int32_t flag, FText text) {
  if (gConsoleHooks.messageLine != nullptr) {
    gConsoleHooks.messageLine(flag, text);
  } else {
    WRTLIN(flag, text);
  }
}

void setConsoleReply(std::string_view line) { gReplyB.replyText().assign(line); }

void clearConsoleReply() { gReplyB.replyText().fill(' '); }

}  // namespace kvr
