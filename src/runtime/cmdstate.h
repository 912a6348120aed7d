// SPDX-License-Identifier: MIT
// The command interpreter as the floors below it see it: the command echo switch, and the
// switch of its input back to the terminal.
//
// The echo switch is read by the command interpreter, the message catalogues and the
// display-switch save of the model database, so it is kept here, below all of them; its
// writer is the one routine below. The return of the input to the terminal is the command
// interpreter's (INPSRC): it fills gCommandStateHooks in installCommandHooks(), and the
// model database asks through commandInputToTerminal(), never the slot itself. The slot
// left empty (nullptr) stands for a library without a command interpreter, whose input is
// at the terminal already.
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
// and the M messages of the meshing catalogue are written; 0 at load), and its writer.
int32_t commandEcho();
void setCommandEcho(int32_t value);

// Returns the command input from a command file to the terminal (INPSRC with no name).
void commandInputToTerminal();

}  // namespace kvr
