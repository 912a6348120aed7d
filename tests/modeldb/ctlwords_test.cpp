// SPDX-License-Identifier: MIT
#include "modeldb/ctlwords.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "modeldb/ctlrec.h"
#include "modeldb/dbopen.h"
#include "modeldb/idxlay.h"
#include "modeldb/install.h"
#include "modeldb/own/ctlrec.h"
#include "modeldb/own/idxlay.h"
#include "runtime/iounit.h"
#include "runtime/own/iounit.h"
#include "runtime/startup.h"

namespace kvr {
namespace {

// Each test starts from cleared control records, index layout and I/O units, with the
// model-database hooks installed and SETDEF run before the layout reset; teardown clears the same
// globals.
class CtlWords : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    installModelDbHooks();
    SETDEF();
    resetIndexLayout();
  }
  void TearDown() override { reset(); }
  static void reset() {
    gCtlRec = {};
    gIdxLay = {};
    gIoUnit = {};
  }
  // Consecutive values from FIRST, e.g. run(100, 3) gives 100, 101, 102.
  static std::vector<int32_t> run(int32_t first, int32_t n) {
    std::vector<int32_t> v;
    for (int32_t k = 0; k < n; ++k) v.push_back(first + k);
    return v;
  }
};

TEST_F(CtlWords, RealsOfTheLoadCaseAreKeptBitForBit) {
  // The reals are stored as raw bits: 1.5f is 0x3FC00000, and -0.0f is the sign bit alone, which
  // signbit confirms survives the round trip.
  S104WB(3, 12, 1.5f, -0.0f);
  EXPECT_EQ(CTLREC.word(kLoadCaseClass, 11), 3);
  EXPECT_EQ(CTLREC.word(kLoadCaseClass, 12), 12);
  EXPECT_EQ(CTLREC.word(kLoadCaseClass, 13), 0x3FC00000);
  EXPECT_EQ(CTLREC.word(kLoadCaseClass, 14), static_cast<int32_t>(0x80000000u));
  int32_t type = 0, number = 0;
  float a = 0.0f, b = 0.0f;
  G104WB(type, number, a, b);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(a, 1.5f);
  EXPECT_TRUE(std::signbit(b));
}

TEST_F(CtlWords, ListsAndNamesLandInTheirWords) {
  // Twenty values fill words 15..34 and the next ten fill 35..44, so the two lists sit back to
  // back.
  S104L1(run(100, 20));
  S104L2(run(200, 10));
  for (int32_t k = 0; k < 20; ++k) EXPECT_EQ(CTLREC.word(kLoadCaseClass, 15 + k), 100 + k);
  for (int32_t k = 0; k < 10; ++k) EXPECT_EQ(CTLREC.word(kLoadCaseClass, 35 + k), 200 + k);

  S103LS(run(1, 20));
  S103WS(5, 3, 2024, 14, 30);
  // Twenty list values fill words 19..38 and leave 39 at zero; the five scalars start at word 44,
  // so 30 lands in 48.
  EXPECT_EQ(CTLREC.word(kModelClass, 19), 1);
  EXPECT_EQ(CTLREC.word(kModelClass, 38), 20);
  EXPECT_EQ(CTLREC.word(kModelClass, 39), 0);
  EXPECT_EQ(CTLREC.word(kModelClass, 44), 5);
  EXPECT_EQ(CTLREC.word(kModelClass, 48), 30);

  // Name copies move six words, and never more than the caller's array holds.
  S102W2(run(11, 8));
  // Of eight values only six are stored, in words 2..7 (11..16), so word 8 stays 0.
  EXPECT_EQ(CTLREC.word(kProjectLevelClass, 7), 16);
  EXPECT_EQ(CTLREC.word(kProjectLevelClass, 8), 0);
  std::array<int32_t, 4> shortName{};
  G102W2(shortName);
  EXPECT_EQ(shortName, (std::array<int32_t, 4>{11, 12, 13, 14}));

  for (int32_t k = 1; k <= 12; ++k) gCtlRec.word(kResultsClass, k) = k;
  std::vector<int32_t> attribute(10, -1);
  R6GW3N(attribute);
  // Words 3..10 fill the first eight entries; the last two keep their -1.
  EXPECT_EQ(attribute, (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9, 10, -1, -1}));
  int32_t type = 0;
  R6GW2(type);
  EXPECT_EQ(type, 2);
  R6PW1(99);
  EXPECT_EQ(CTLREC.word(kResultsClass, 1), 99);

  S102W9(1, 2, 3);
  // The third argument lands in word 11.
  EXPECT_EQ(CTLREC.word(kProjectLevelClass, 11), 3);
}

}  // namespace
}  // namespace kvr
