// SPDX-License-Identifier: MIT
#include "plot/pltsta.h"

#include <span>

#include "plot/alpbox.h"
#include "plot/own/hooks.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltdev.h"
#include "plot/own/pltpar.h"
#include "plot/pltcap.h"
#include "plot/pltdev.h"
#include "plot/pltpar.h"
#include "runtime/codtxt.h"
#include "runtime/hostcb.h"
#include "runtime/pltops.h"

namespace kvr {
namespace {

constexpr int32_t kOpMessageBox = 49;
constexpr int32_t kTitleCodes = 200;
constexpr int32_t kCapStatusRecords = 8;  // PLTCAP word that lets opcode 7 be sent

// Object kinds that choose a message line writer of their own.
constexpr int32_t kObjectKindLn1 = 1;
constexpr int32_t kObjectKindLn8 = 8;

}  // namespace

int32_t messageBoxRequest(FText title, FText text, int32_t icon, int32_t buttons,
                          int32_t defaultButton) {
  // The title has room for 200 codes: the icon style, button set and default button
  // follow it in the same text.
  int32_t last = 0;
  TXTCOD(title, 1, std::span<int32_t>(gPltPar.text.data(), kTitleCodes), last);
  gPltPar.textCount = last;
  gPltPar.text[kTitleCodes] = icon;
  gPltPar.text[kTitleCodes + 1] = buttons;
  gPltPar.text[kTitleCodes + 2] = defaultButton;
  TXTCOD(text, 1, gPltPar.text2, last);
  gPltPar.text2Count = last;
  gPltPar.answer = 0;
  sendPlotRecord(kOpMessageBox);
  return gPltPar.answer;
}

void writeMessageLineByObjectKind(int32_t flag, FText text) {
  switch (gPltDev.objectKind) {
    case kObjectKindLn1: WRTLN1(1, text); break;
    case kObjectKindLn8: WRTLN8(flag, text); break;
    default: WRTLIN(flag, text); break;
  }
}

bool putRecordOperand(int32_t opcode, int32_t operand) {
  switch (opcode) {
    case kOpObjectKind: gPltPar.objectKind = operand; break;
    case kOpColour: gPltPar.colour = operand; break;
    case kOpStatus:
      if (gPltCap.word(kCapStatusRecords) == 0) return false;
      gPltPar.status = operand;
      break;
    default: break;
  }
  return true;
}

void fillConsoleHooks() {
  gConsoleHooks.messageBox = messageBoxRequest;
  gConsoleHooks.prompt = MENPRM;
  gConsoleHooks.messageLine = writeMessageLineByObjectKind;
}

}  // namespace kvr
