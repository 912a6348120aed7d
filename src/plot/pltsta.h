// SPDX-License-Identifier: MIT
// The plot output's side of the runtime's console table (runtime/console.h) and of the
// operands of the records that the floors below send (runtime/pltops.h): the routines
// through which they read the device words (PLTDEV) and the console units (PLTPAR), ask
// for a message box, and set the operand word of a record.
#pragma once

#include <cstdint>

#include "runtime/console.h"
#include "runtime/ftext.h"

namespace kvr {

// The message-box request (MBXREQ): the title cut at 200 codes and followed by the icon
// style, the button set and the default button, the text in the second text; the answer
// word cleared, so that without a device to answer no earlier box's answer is taken for
// this one's; then opcode 49 through the dispatcher. Answers the answer word.
int32_t messageBoxRequest(FText title, FText text, int32_t icon, int32_t buttons,
                          int32_t defaultButton);

// A message line of MSGWRT, written by the line writer the object kind of the last opcode 25
// chooses: 1 WRTLN1 (with flag 1), 8 WRTLN8, any other WRTLIN, both with FLAG.
void writeMessageLineByObjectKind(int32_t flag, FText text);

// Puts OPERAND into the operand word of OPCODE in PLTPAR: the object kind of 25, the
// colour index of 10, the status code of 7; other opcodes carry none. Answers whether the
// record goes to the device: a status record goes only to a device whose description
// (PLTCAP word 8) takes them.
bool putRecordOperand(int32_t opcode, int32_t operand);

// Puts the message box, the message line writer and the menu prompt (MENPRM) into
// gConsoleHooks (installPlotHooks runs it; so do the tests of the floors below, which have
// the plot blocks but not the plot devices).
void fillConsoleHooks();

}  // namespace kvr
