// SPDX-License-Identifier: MIT
// The plot close request of the database routines' console, as the dispatcher takes it.
#include <gtest/gtest.h>

#include "../modeldb/dbopenfixture.h"
#include "platform/stop.h"
#include "plot/pltdev.h"
#include "runtime/own/console.h"
#include "runtime/pltops.h"

namespace kvr {
namespace {

using DbOpen = test::DbOpenFixture;

TEST_F(DbOpen, PlotCloseRequest) {
  // A record reaching the console while the graphics record count is set stops the
  // run: that shows whether the close request was sent.
  ASSERT_EQ(CONSOLE.outputMode, kOutputConsole);
  gConsole.recordCount = 1;
  EXPECT_NO_THROW(GFXRQ2(2));
  EXPECT_THROW(GFXRQ2(1), test::StopCalled);
  EXPECT_THROW(GFXCLS(1), test::StopCalled);
}

}  // namespace
}  // namespace kvr
