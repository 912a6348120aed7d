// The console as the floors below the plot output reach it: the plot output's words they
// read, the message box and the menu prompt; and the run's end and the driver stops.
//
// The console itself (the framed box, the prompt-and-read, the output and input units in
// PLTPAR) belongs to the plot output, which stands above these floors: they reach it
// through gConsoleHooks, which the plot output fills in installPlotHooks, and only through
// the routines below, never the slots themselves. A slot left empty (nullptr) stands for
// a library without plot output: the words read as they stand before anything sets them
// (0, no output mode), a message box answers 0, and a prompt meets the end of input.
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

// The words of the plot output that the floors below read, as they stand at the call.
struct ConsoleState {
  int32_t outputUnit = 0;           // the console output unit (PLTPAR word 1)
  int32_t outputMode = kOutputNone;  // the output mode (PLTDEV)
  int32_t device = 0;               // the device number
  int32_t rasterFormat = 0;         // the hard-copy raster format: 1 bitmaps, else PNG
  int32_t objectKind = 0;           // the object kind of the last opcode 25
  int32_t recordCount = 0;          // the graphics record count
};

struct ConsoleHooks {
  ConsoleState (*state)() = nullptr;
  // The message-box request: built in PLTPAR and sent as opcode 49; answers the answer
  // word.
  int32_t (*messageBox)(FText title, FText text, int32_t icon, int32_t buttons,
                        int32_t defaultButton) = nullptr;
  // MENPRM (plot/alpbox.h), with its arguments.
  int32_t (*prompt)(int32_t noList, FText title, FText prompt) = nullptr;
};

inline ConsoleHooks gConsoleHooks;

// The words of the plot output through gConsoleHooks (all 0 without it).
ConsoleState consoleState();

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
