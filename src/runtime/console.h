// SPDX-License-Identifier: MIT
// The console as the floors below the plot output reach it: the console words they read,
// the message box and the menu prompt; and the run's end and the driver stops.
//
// The console itself (the framed box, the prompt-and-read, the input unit in PLTPAR)
// belongs to the plot output, which stands above these floors: they reach its box and
// prompt through gConsoleHooks, which the plot output fills in installPlotHooks, and only
// through the routines below, never the slots themselves. A slot left empty (nullptr)
// stands for a library without plot output: a message box answers 0, and a prompt meets
// the end of input.
//
// The driver stops end the process with a failure status through the process stop.
#pragma once

#include <cstdint>

#include "runtime/ftext.h"

namespace kvr {

// Output modes.
inline constexpr int32_t kOutputNone = 0;
inline constexpr int32_t kOutputConsole = 1;
inline constexpr int32_t kOutputGraphics = 2;

// The console words: the words of the plot output's console and device that every floor
// reads, the floors below the plot output among them. The runtime holds them (the rest
// of the device description is the plot output's PLTDEV, plot/pltdev.h, and PLTPAR word
// 1 is kept there for the block's layout only); the plot output changes them through the
// operations below.
struct ConsoleWords {
  int32_t outputUnit = 0;            // the console output (or plot file) unit: PLTPAR word 1
  int32_t outputMode = kOutputNone;  // the output mode
  int32_t device = 0;                // the device number 1 to 13
  int32_t rasterFormat = 0;          // the hard-copy raster format: 1 bitmaps, else PNG
  int32_t recordCount = 0;           // the graphics record count; 1 or more stops the console
};

// CONSOLE, read-only: the runtime writes the block through its object
// (runtime/own/console.h), at the plot output's call of the operations below.
extern const ConsoleWords& CONSOLE;

// The operations of the plot output on CONSOLE.

// The console routed to output MODE and its UNIT: the console's terminal output (PLTALP)
// or the plot file's unit (PLTGRA).
void setConsoleOutput(int32_t mode, int32_t unit);

// The console words as the plot output's defaults leave them: no output mode, the unit
// kept, and DEVICE the device (that of the plotter format).
void resetConsoleOutput(int32_t device);

// The graphics record count back to 0, as both roads start.
void resetPlotRecordCount();

struct ConsoleHooks {
  // The message-box request: built in PLTPAR and sent as opcode 49; answers the answer
  // word.
  int32_t (*messageBox)(FText title, FText text, int32_t icon, int32_t buttons,
                        int32_t defaultButton) = nullptr;
  // MENPRM (plot/alpbox.h), with its arguments.
  int32_t (*prompt)(int32_t noList, FText title, FText prompt) = nullptr;
  // A message line of MSGWRT with its FLAG: the plot output writes it with the line writer
  // the object kind of its last opcode 25 chooses.
  void (*messageLine)(int32_t flag, FText text) = nullptr;
};

// gConsoleHooks is defined in console.cpp, which alone calls through it; the plot output
// fills it (plot/own/hooks.h), and no other floor writes it.

// Message-box icon styles, button sets and answers.
inline constexpr int32_t kIconError = 1;
inline constexpr int32_t kIconInformation = 2;
inline constexpr int32_t kIconQuestion = 3;
inline constexpr int32_t kIconMessage = 4;
inline constexpr int32_t kIconWorking = 5;
inline constexpr int32_t kIconWarning = 6;
inline constexpr int32_t kButtonsOk = 1;
inline constexpr int32_t kButtonsOkCancel = 2;
inline constexpr int32_t kButtonsYesNo = 3;
inline constexpr int32_t kButtonsAbortRetry = 4;
inline constexpr int32_t kButtonsYesNoCancel = 5;
inline constexpr int32_t kBadIcon = -1;
inline constexpr int32_t kBadButtons = -2;
inline constexpr int32_t kBadDefault = -3;

// The message box: the request goes to the plot output (gConsoleHooks), whose console
// device shows it framed on the console (plot/alpbox.h); answers the pressed button. A
// request out of range answers -3 (a default button outside 0..3, or above 1 with the OK
// set), -2 (button set outside 1..5) or -1 (icon style outside 1..6), in this order, and
// nothing is sent. Inside a call of an exported routine nobody sits at the console: the
// box answers the refusal of its button set (OK, Cancel, No, Abort, Cancel) unshown.
int32_t MSGBOX(FText title, FText text, int32_t icon, int32_t buttons, int32_t defaultButton);

// The menu prompt of the console (MENPRM, plot/alpbox.h) through gConsoleHooks; without
// the plot output the reply buffer is blank, the end-of-input word set, and the answer 0.
int32_t consolePrompt(int32_t noList, FText title, FText prompt);

// A message line of MSGWRT through gConsoleHooks: the plot output writes it with the
// writer its last object kind chooses; without the plot output WRTLIN writes it with FLAG.
void writeMessageLine(int32_t flag, FText text);

// Ends the run: closes the database and every file, then, when ABORTFLAG is non-zero,
// aborts the process with "That's it- I'm outta here"; otherwise returns.
void STOPRN(int32_t abortFlag);

// Called by STOPRN before the end; does nothing.
void STPEMP();

// Writes the device-driver failure line for CODE to the terminal output unit and ends
// the process with status 1.
[[noreturn]] void DRVSTP(int32_t code);

// The driver stops of the plot dispatcher: a record for device 13, and a console record
// while the graphics record count is set.
[[noreturn]] void STPN13();
[[noreturn]] void STPN45();

// Fills TEXT with blanks.
void TXTBLK(FText text);

}  // namespace kvr
