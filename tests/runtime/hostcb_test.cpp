// SPDX-License-Identifier: MIT
#include "runtime/hostcb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cmdline.h"

namespace kvr {
namespace {

class CommandLine : public ::testing::Test {
 protected:
  // The override stands in for the process command line for ARGNUM and ARGGET. Clearing it lets
  // the next test see the real one.
  void TearDown() override { clearCommandLineOverride(); }
};

TEST_F(CommandLine, ArgumentsAfterTheProgramAreCountedAndFetched) {
  setCommandLineOverride({"prog", "-NoBells", "x"});
  // Only arguments after the program name count: three entries give 2.
  EXPECT_EQ(ARGNUM(), 2);
  FixedText text(6, "junk");
  // Index 0 fetches the program name. Each result is blank-padded or cut to the text's 6
  // characters.
  ARGGET(0, text);
  EXPECT_EQ(text.view(), "prog  ");
  ARGGET(1, text);
  EXPECT_EQ(text.view(), "-NoBel");  // cut at the text's length
  // An index past the last argument, or below 0, blanks the whole text.
  ARGGET(3, text);
  EXPECT_EQ(text.view(), "      ");
  ARGGET(-1, text);
  EXPECT_EQ(text.view(), "      ");
}

TEST_F(CommandLine, TheProcessCommandLineIsReadWithoutOverride) {
  // The test program itself was started with at least its own name.
  ASSERT_FALSE(commandLine().empty());
  // The name is matched as a substring because the full path it was started with can vary.
  EXPECT_NE(commandLine()[0].find("runtime_tests"), std::string::npos);
  EXPECT_EQ(ARGNUM(), static_cast<int32_t>(commandLine().size()) - 1);
}

TEST(HostCallbacks, ResourceReaderFindsNothing) {
  int32_t a = 1, b = 2, word = 3, status = 0;
  FixedText value(255, "default");
  // No resource is found: status is 1 and the value keeps its default text.
  RESHST(a, b, FixedText(25, "Alpha"), FixedText(25, "Geometry"), value, word, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(value.trimmed(), "default");
}

TEST(HostCallbacks, ProgramNameIsNeutral) {
  FixedText a(10, "xxxxxxxxxx");
  FixedText b(4, "yyyy");
  int32_t i[5] = {1, 2, 3, 4, 5};
  int32_t flag = 9;
  // PRGNAM returns 1, writes NEUTRAL into the first text, blanks the second and zeroes all five
  // integers.
  EXPECT_EQ(PRGNAM(a, b, i[0], i[1], i[2], i[3], i[4], flag), 1);
  EXPECT_EQ(a.view(), "NEUTRAL   ");
  EXPECT_EQ(b.view(), "    ");
  for (int32_t v : i) EXPECT_EQ(v, 0);
}

struct SeenCall {
  HostCommand callback;
  int32_t position;
  int32_t code;
  std::string first;
  std::string second;
  std::string third;
  // Defaulted equality lets the whole list of seen calls be compared at once.
  bool operator==(const SeenCall&) const = default;
};
std::vector<SeenCall> gSeen;

TEST(HostCallbacks, CommandCallbacksAreEmptyButObserved) {
  gSeen.clear();
  // The observer gets each callback's kind, position, code and three texts. Callbacks that pass
  // fewer texts show the rest as empty strings after trimming.
  setHostCommandObserver([](HostCommand callback, int32_t position, int32_t code, FText first,
                            FText second, FText third) {
    gSeen.push_back({callback, position, code, first.trimmed(), second.trimmed(), third.trimmed()});
  });
  FixedText command(255, "FILE OPEN");
  FixedText rest(255, "X");
  FixedText pick(30, "pick node");
  HCCMD1(command);
  HCCMD2(command);
  HCCMD3(command, 6, rest);
  HCDLG(2, 8, command, rest, pick);
  setHostCommandObserver(nullptr);
  // With the observer removed this call is not recorded, so gSeen keeps four entries.
  HCCMD1(command);
  EXPECT_EQ(gSeen, (std::vector<SeenCall>{
                       {HostCommand::HCCMD1, 0, 0, "FILE OPEN", "", ""},
                       {HostCommand::HCCMD2, 0, 0, "FILE OPEN", "", ""},
                       {HostCommand::HCCMD3, 6, 0, "FILE OPEN", "X", ""},
                       {HostCommand::HCDLG, 2, 8, "FILE OPEN", "X", "pick node"},
                   }));
  // The callbacks themselves change nothing.
  EXPECT_EQ(command.trimmed(), "FILE OPEN");
  EXPECT_EQ(pick.trimmed(), "pick node");
}

}  // namespace
}  // namespace kvr
