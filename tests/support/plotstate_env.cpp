// SPDX-License-Identifier: MIT
// The plot blocks as the tests of the floors below the plot output see them: the plot
// output's own console routines (compiled into these programs) in the runtime's console
// table, and its operand words behind the record slot of the dispatcher table, before the
// first test; so that the words a test sets in PLTDEV, PLTPAR and PLTCAP are the ones the
// code under test reads, and the operands of the records it sends land in PLTPAR. No
// device takes the records.
#include <gtest/gtest.h>

#include "plot/own/hooks.h"
#include "plot/pltsta.h"
#include "runtime/pltops.h"

namespace {

class PlotState : public ::testing::Environment {
 public:
  void SetUp() override {
    kvr::fillConsoleHooks();
    kvr::gDispatcherHooks.record = [](int32_t opcode, int32_t operand) {
      kvr::putRecordOperand(opcode, operand);
    };
  }
};

[[maybe_unused]] const ::testing::Environment* const gPlotState =
    ::testing::AddGlobalTestEnvironment(new PlotState);

}  // namespace
