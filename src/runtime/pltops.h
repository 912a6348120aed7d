// SPDX-License-Identifier: MIT
// The plot call protocol as the floors below the plot output use it: every picture
// element and every console request is one opcode record (one word, the opcode; the
// operands in PLTPAR) sent to the device dispatcher of the plot output. The floors below
// give the one operand of the records they send (an object kind, a colour index, a
// status code) with the record, and the plot output puts it into its word of PLTPAR.
//
// The dispatcher stands above every floor that sends records to it, so they reach it
// through gDispatcherHooks, which the plot output fills in installPlotHooks.
#pragma once

#include <cstdint>

namespace kvr {

// Opcodes that the dispatcher, the console, the shared driver step and the drivers send
// or treat specially.
inline constexpr int32_t kOpOpen = 1;
inline constexpr int32_t kOpClose = 2;
inline constexpr int32_t kOpStatus = 7;
inline constexpr int32_t kOpNewPage = 8;
inline constexpr int32_t kOpColour = 10;
inline constexpr int32_t kOpLineAttribute = 11;
inline constexpr int32_t kOpCharacterSize = 12;
inline constexpr int32_t kOpMove = 14;
inline constexpr int32_t kOpDraw = 15;
inline constexpr int32_t kOpFill = 16;
inline constexpr int32_t kOpText = 18;
inline constexpr int32_t kOpMarker = 19;
inline constexpr int32_t kOpTextOutput = 22;
inline constexpr int32_t kOpObjectKind = 25;
inline constexpr int32_t kOpDeviceMatrix = 27;
inline constexpr int32_t kOpPolyline = 29;
inline constexpr int32_t kOpSelectTransform = 31;
inline constexpr int32_t kOpDefineTransform = 33;
inline constexpr int32_t kOpColourTable = 35;
inline constexpr int32_t kOpTextOutput2 = 48;

// gDispatcherHooks: the entries of the device dispatcher. A slot left empty (nullptr) stands for
// a library without plot output: the call does nothing.
struct DispatcherHooks {
  // PLTDSP: sends one opcode record to the output device, OPERAND first put into the
  // operand word of the opcode (the object kind of 25, the colour index of 10, the status
  // code of 7, which goes only to a device that takes status records; other opcodes carry
  // none). Empty: the record is dropped, operand and all, as the dispatcher drops one for
  // a device without a driver.
  void (*record)(int32_t opcode, int32_t operand) = nullptr;
  // PLTALP: enters the console output mode. Empty: the mode words stay as they are.
  void (*console)() = nullptr;
  // PLTGRA: enters the graphics output mode. Empty: the mode words stay as they are.
  void (*graphics)() = nullptr;
};

// gDispatcherHooks is defined in pltops.cpp, which alone calls through it; the plot output
// fills it (plot/own/hooks.h), and no other floor writes it.

// Sends opcode record OPCODE with OPERAND through gDispatcherHooks (PLTDSP).
void sendPlotRecord(int32_t opcode, int32_t operand = 0);

// Enters the console output mode (PLTALP) and the graphics output mode (PLTGRA) through
// gDispatcherHooks; without the plot output the mode words stay as they are.
void enterConsoleMode();
void enterGraphicsMode();

// Records object kind KIND (opcode 25) and colour index INDEX (opcode 10).
void PLTOBJ(int32_t kind);
void PLTCOL(int32_t index);

// GFXCLS(X) is GFXRQ2(X): sends the plot close request (opcode 2) to the dispatcher,
// except when the output mode is the console and X is 2.
void GFXCLS(int32_t x);
void GFXRQ2(int32_t x);

}  // namespace kvr
