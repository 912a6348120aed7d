// SPDX-License-Identifier: MIT
// The command interpreter's state as a test of a floor below it sets it: a stand-in of the
// command-input switch in the runtime's command-state table, so that the return of the
// input to the terminal is seen without the command interpreter; the grid vocabulary
// switched through the runtime's application mode word; the echo switch off. The table is
// emptied, and both words put back to 0, when the stub goes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "command/own/hooks.h"
#include "runtime/cmdstate.h"
#include "runtime/gridmd.h"
#include "runtime/iomode.h"
#include "runtime/iounit.h"
#include "runtime/own/cmdstate.h"
#include "runtime/own/gridmd.h"

namespace kvr::test {

class CommandStateStub {
 public:
  CommandStateStub() {
    words() = {};
    gCommandEcho = 0;
    // As the command-input switch does: no name sends the input back to the terminal.
    gCommandStateHooks.inputSource = [](std::span<const int32_t>, int32_t n) {
      if (n > 0) return;
      ++words().terminalReturns;
      setCommandInput(IOUNIT.slot(kSlotTerminalInput), kInputTerminal);
    };
  }
  ~CommandStateStub() {
    gCommandStateHooks = {};
    gCommandEcho = 0;
    gAppMod = 0;
    words() = {};
  }
  CommandStateStub(const CommandStateStub&) = delete;
  CommandStateStub& operator=(const CommandStateStub&) = delete;

  // The grid vocabulary on or off (the application mode word of the runtime, which the
  // stub puts back to 0 when it goes).
  void grid(bool on) { gAppMod = on ? kGridVocabularyMode : 0; }
  // How often the input was sent back to the terminal.
  int32_t terminalReturns() const { return words().terminalReturns; }

 private:
  struct Words {
    int32_t terminalReturns = 0;
  };
  static Words& words() {
    static Words w;
    return w;
  }
};

}  // namespace kvr::test
