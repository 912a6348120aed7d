// SPDX-License-Identifier: MIT
// The command interpreter as the floors below it see it: the command echo switch, and the
// switch of its input back to the terminal.
//
// The echo switch is read by the command interpreter, the message catalogues and the
// display-switch save of the model database, so it is kept here, below all of them
// (runtime/own/cmdstate.h); they change it only through the runtime's operations: the
// command interpreter's start turns it on (below), and the switch save around command-file
// input silences it and gives it back with the other switches (switchsave.h). The return
// of the input to the terminal is the command interpreter's (INPSRC): it fills
// gCommandStateHooks in installCommandHooks(), and the model database asks through
// commandInputToTerminal(), never the slot itself. The slot left empty (nullptr) stands
// for a library without a command interpreter, whose input is at the terminal already.
#pragma once

#include <cstdint>
#include <span>

namespace kvr {

struct CommandStateHooks {
  // INPSRC, the command-input switch, with its arguments.
  void (*inputSource)(std::span<const int32_t> name, int32_t n) = nullptr;
};

// gCommandStateHooks is defined in cmdstate.cpp, which alone calls through it; the command
// interpreter fills it (command/own/hooks.h), and no other floor writes it.

// The command echo switch (1: the command line is echoed, synonym changes are reported,
// and the M messages of the meshing catalogue are written; 0 at load).
int32_t commandEcho();

// The echo switch on, as the command interpreter starts a session (CMDINI).
void startCommandEcho();

// Returns the command input from a command file to the terminal (INPSRC with no name).
void commandInputToTerminal();

}  // namespace kvr
