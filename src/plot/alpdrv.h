// SPDX-License-Identifier: MIT
// The console device: the device of the console output mode, to which the plot
// dispatcher hands every opcode record. It keeps the device words of PLTDEV and PLTCAP as
// every device does, writes text output as console lines, reads a line for a prompt
// (opcode 21) and shows a message box (opcode 49) with the console dialogues of
// runtime/console.h. Lines go to the console output unit (PLTPAR word 1), replies come
// from the console input unit (PLTPAR word 2).
#pragma once

#include <cstdint>

#include "runtime/ftext.h"

namespace kvr {

// The console's page when no setting gives another.
inline constexpr int32_t kConsoleWidth = 679;
inline constexpr int32_t kConsoleHeight = 480;

// Acts on the opcode record OPCODE, its operands in PLTPAR: 1 open, 10 colour, 11 line
// attribute, 12 character size, 18 text inquiry, 21 read a line, 22 and 48 text output,
// 25 object kind, 31 and 33 transformations, 34 clear the operand word, 35 colour table,
// 49 message box. Every other opcode is ignored.
void ALPDRV(int32_t opcode);

// Reads the first LENGTH characters of TEXT as "<width>x<height>" (leading blanks
// skipped, "x" or "X"): digits only, both numbers in 1..32767. FAILED 0 with WIDTH and
// HEIGHT set, or FAILED 1 with both 0.
void ALPGEO(FText text, int32_t& width, int32_t& height, int32_t& failed, int32_t length);

// Reads the setting KEY of section "Alpha" (application "Quorin", program "*") into VALUE
// through the settings lookup, as a switch when DEFAULTFLAG is non-zero; STATUS as the
// lookup answers.
void ALPSET(FText key, FText value, int32_t defaultFlag, int32_t& status);

}  // namespace kvr
