// SPDX-License-Identifier: MIT
#include "runtime/gridmd.h"

#include <gtest/gtest.h>

#include "runtime/own/gridmd.h"

namespace {

TEST(Gridmd, GridVocabularyOnlyWhileTheModeWordIs7) {
  EXPECT_EQ(kvr::gAppMod, 0);  // nothing in the library sets it
  EXPECT_EQ(kvr::GRIDMD(), 0);
  kvr::gAppMod = 6;
  EXPECT_EQ(kvr::GRIDMD(), 0);
  kvr::gAppMod = kvr::kGridVocabularyMode;
  EXPECT_EQ(kvr::GRIDMD(), 1);
  kvr::gAppMod = 0;
}

}  // namespace
