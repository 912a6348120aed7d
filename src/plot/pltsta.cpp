// SPDX-License-Identifier: MIT
#include "plot/pltsta.h"

#include <span>

#include "plot/alpbox.h"
#include "plot/own/hooks.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltpar.h"
#include "plot/pltcap.h"
#include "plot/pltdev.h"
#include "plot/pltpar.h"
#include "runtime/codtxt.h"
#include "runtime/pltops.h"

namespace kvr {
namespace {

constexpr int32_t kOpMessageBox = 49;
constexpr int32_t kTitleCodes = 200;
constexpr int32_t kCapStatusRecords = 8;  // PLTCAP word that lets opcode 7 be sent

}  // namespace

int32_t messageBoxRequest(FText title, FText text, int32_t icon, int32_t buttons,
                          int32_t defaultButton) {
  // The title has room for 200 codes: the icon style, button set and default button
  // follow it in the same text.
  int32_t last = 0;
  TXTCOD(title, 1, std::span<int32_t>(PLTPAR.text.data(), kTitleCodes), last);
  PLTPAR.textCount = last;
  PLTPAR.text[kTitleCodes] = icon;
  PLTPAR.text[kTitleCodes + 1] = buttons;
  PLTPAR.text[kTitleCodes + 2] = defaultButton;
  TXTCOD(text, 1, PLTPAR.text2, last);
  PLTPAR.text2Count = last;
  PLTPAR.answer = 0;
  sendPlotRecord(kOpMessageBox);
  return PLTPAR.answer;
}

bool putRecordOperand(int32_t opcode, int32_t operand) {
  switch (opcode) {
    case kOpObjectKind: PLTPAR.objectKind = operand; break;
    case kOpColour: PLTPAR.colour = operand; break;
    case kOpStatus:
      if (PLTCAP.word(kCapStatusRecords) == 0) return false;
      PLTPAR.status = operand;
      break;
    default: break;
  }
  return true;
}

void fillConsoleHooks() {
  gConsoleHooks.messageBox = messageBoxRequest;
  gConsoleHooks.prompt = MENPRM;
}

}  // namespace kvr
