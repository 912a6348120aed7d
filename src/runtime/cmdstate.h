// The command interpreter as the floors below it see it: its echo switch, and the switch
// of its input back to the terminal. The command interpreter stands above them and fills
// gCommandStateHooks in installCommandHooks(); the message catalogues and the model
// database ask through the routines below, never the table's slots themselves.
//
// A slot left empty (nullptr) stands for a library without a command interpreter, and the
// routines answer as its state would stand: the echo switch off (a change to it is
// dropped), and the input at the terminal already.
#pragma once

#include <cstdint>
#include <span>

#include "runtime/ftext.h"

namespace kvr {

struct CommandStateHooks {
  // The command echo switch of SYNSTA, read and set.
  int32_t (*echo)() = nullptr;
  void (*setEcho)(int32_t value) = nullptr;
  // INPSRC, the command-input switch, with its arguments.
  void (*inputSource)(std::span<const int32_t> name, int32_t n) = nullptr;
};

inline CommandStateHooks gCommandStateHooks;

// The command echo switch (1: the command line is echoed and the M messages of the meshing
// catalogue are written), and its writer.
int32_t commandEcho();
void setCommandEcho(int32_t value);

// Returns the command input from a command file to the terminal (INPSRC with no name).
void commandInputToTerminal();

}  // namespace kvr
