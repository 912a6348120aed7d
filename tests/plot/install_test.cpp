// SPDX-License-Identifier: MIT
// The install routines of the floors both roads share fill every slot of the tables that
// the floors below declare for reaching up to them.
#include <gtest/gtest.h>

#include "command/own/hooks.h"
#include "messages/catalog.h"
#include "messages/own/hooks.h"
#include "modeldb/own/hooks.h"
#include "modeldb/parser.h"
#include "plot/own/hooks.h"
#include "plot/shared.h"
#include "runtime/cmdstate.h"
#include "runtime/console.h"
#include "runtime/msgarg.h"
#include "runtime/pltops.h"
#include "runtime/startup.h"

namespace kvr {
namespace {

TEST(Install, TheSharedFloorsFillEveryTableBelowThem) {
  gDispatcherHooks = {};
  gConsoleHooks = {};
  gCommandStateHooks = {};
  gCatalogueHooks = {};
  gRunHooks = {};
  gMessageDatabaseHooks = {};
  gParserHooks = {};
  installSharedHooks();
  EXPECT_NE(gDispatcherHooks.record, nullptr);
  EXPECT_NE(gDispatcherHooks.console, nullptr);
  EXPECT_NE(gDispatcherHooks.graphics, nullptr);
  EXPECT_NE(gConsoleHooks.messageBox, nullptr);
  EXPECT_NE(gConsoleHooks.prompt, nullptr);
  EXPECT_NE(gCommandStateHooks.inputSource, nullptr);
  EXPECT_NE(gCatalogueHooks.compose, nullptr);
  EXPECT_NE(gRunHooks.endDatabase, nullptr);
  EXPECT_NE(gMessageDatabaseHooks.dump, nullptr);
  EXPECT_NE(gParserHooks.answer, nullptr);
}

}  // namespace
}  // namespace kvr
