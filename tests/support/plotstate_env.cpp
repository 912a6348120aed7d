// The plot blocks as the tests of the floors below the plot output see them: the plot
// output's own state routines (compiled into these programs) in the runtime's plot-state
// table before the first test, so that the words a test sets in PLTDEV, PLTPAR, PLTCAP and
// PLTOPT are the ones the code under test reads.
#include <gtest/gtest.h>

#include "plot/pltsta.h"

namespace {

class PlotState : public ::testing::Environment {
 public:
  void SetUp() override { kvr::fillPlotStateHooks(); }
};

[[maybe_unused]] const ::testing::Environment* const gPlotState =
    ::testing::AddGlobalTestEnvironment(new PlotState);

}  // namespace
