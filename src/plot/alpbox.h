// SPDX-License-Identifier: MIT
// The console dialogues of the plot output: the framed message box, and the
// prompt-and-read of one line.
//
// Replies are read from the console input unit (PLTPAR word 2) and everything is written
// to the console output unit (PLTPAR word 1), each line behind one blank. The floors below
// reach the box and the menu prompt through the runtime's console table
// (runtime/console.h): a message box as a request to the console device (alpdrv.h), which
// shows it with ALPBOX, the menu prompt directly.
//
// End of input is a reply of its own: a read that meets it leaves the reply blank and
// sets the end-of-input word of IOMODE, which the next successful read clears. A box
// whose default would repeat an action (Retry of Abort/Retry) answers Abort there, so
// that no dialogue waits for ever.
#pragma once

#include <cstdint>

#include "runtime/ftext.h"

namespace kvr {

// The console message box: TITLE and TEXT ("#" separates its lines) framed with "=",
// then a prompt naming the choices of button set BUTTONS and the default button, read
// until the reply names a button. Answers the button (1..3), the default for an empty
// reply, 1 for the OK set whatever the reply, or -3, -2, -1 for a default, button set or
// icon style out of range (then nothing is shown).
int32_t ALPBOX(FText title, FText text, int32_t icon, int32_t buttons, int32_t defaultButton);

// The host's dialogue entry: here the console box.
int32_t HCMBOX(FText title, FText text, int32_t icon, int32_t buttons, int32_t defaultButton);

// Prompts with the first N characters of PROMPT (at most its length and 255) behind one
// blank, without a new line, and reads one line from INUNIT into REPLY, which is blank
// first. A read error is retried, the prompt shown again in the first 10 attempts, up to
// 1000 attempts. End of input, or no input after 1000 attempts, leaves the reply blank
// and sets the end-of-input word.
void PRMRDL(FText prompt, int32_t n, int32_t inUnit, int32_t outUnit, FText reply);

// The menu prompt: unless NOLIST is set, every entry of the value list PRMLST as a line
// (trimmed, at least one character); then PROMPT, trimmed, without a new line; then one
// reply from the console input unit into REPLYB. Answers 1, or 0 at the end of input, on
// a read error, or for a reply that is a "/" or "//" standing alone (followed by a blank
// or nothing); a reply that begins with a path ("/tmp/x") is taken. TITLE is not used.
int32_t MENPRM(int32_t noList, FText title, FText prompt);

}  // namespace kvr
