// SPDX-License-Identifier: MIT
#include "command/numsfx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/chrset.h"
#include "runtime/codtxt.h"
#include "runtime/nxttkn.h"

namespace kvr {
namespace {

class NumberSuffix : public ::testing::Test {
 protected:
  void SetUp() override { CHRSET(); }
};

TEST_F(NumberSuffix, TakesTheNumberWhenItsLastTwoDigitsAreTheKind) {
  struct Case {
    std::string text;
    int32_t kind;
    int32_t want;
  };
  // The kind must equal the number's last two digits, and the answer is the digits before them:
  // "1260" with kind 60 gives 12, while "01", "7", "12A1" and an empty text give 0.
  for (const Case& c : {Case{"1201", 1, 12}, Case{"1201", 2, 0}, Case{"1260", 60, 12},
                        Case{"101", 1, 1}, Case{"01", 1, 0}, Case{"7", 7, 0}, Case{"NEW", 22, 0},
                        Case{"12A1", 1, 0}, Case{"", 1, 0}}) {
    std::vector<int32_t> line;
    for (char ch : c.text) line.push_back(codeOf(ch));
    // The line is padded with blank codes to 20, and the length argument marks where the number
    // ends.
    line.resize(20, kBlankCode);
    // Starting from -9 shows that the call writes the result even when it answers 0.
    int32_t result = -9;
    NUMSFX(line, static_cast<int32_t>(c.text.size()), c.kind, result);
    EXPECT_EQ(result, c.want) << '"' << c.text << "\" kind " << c.kind;
  }
}

}  // namespace
}  // namespace kvr
