// SPDX-License-Identifier: MIT
// The switches that the display-switch save around command-file input (DSPSAV of the
// model database) clears while a command file is read silently and gives back as that
// reading ends: the four DSPTAB switch words, the command echo switch (cmdstate.h), the
// enable words of both journals (journal.h), the three window default words of DSPSTA and
// the UNDO switch of WINSTA (displaystate.h). They are all the runtime's; the save asks for
// them to be silenced, keeps what they held, and hands that back to be restored.
#pragma once

#include <array>
#include <cstdint>

namespace kvr {

// What the switches held when they were silenced.
struct HeldSwitches {
  std::array<int32_t, 4> displayTable{};    // DSPTAB's switch words 1-4
  int32_t commandEcho = 0;                  // the command echo switch
  int32_t journal1 = 0;                     // JRNFLG: the enable word of channel 1
  int32_t journal2 = 0;                     //         and of channel 2
  std::array<int32_t, 3> windowDefaults{};  // DSPSTA's window default words 1-3
  int32_t undo = 0;                         // WINSTA's UNDO switch

  bool operator==(const HeldSwitches&) const = default;
};

// Every one of the switches becomes 0; answers the values they held.
HeldSwitches silenceSwitches();

// The switches take back the values HELD.
void restoreSwitches(const HeldSwitches& held);

}  // namespace kvr
