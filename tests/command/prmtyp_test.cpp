// SPDX-License-Identifier: MIT
#include "command/prmtyp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cmdfixture.h"
#include "command/own/mnuctl.h"
#include "command/own/prmlst.h"
#include "runtime/iomode.h"
#include "runtime/own/iomode.h"

namespace kvr {
namespace {

using test::Lines;

// Each test builds or picks a menu, runs PRMTYP on it and compares the resulting prompt list item
// by item; messages() checks what was reported along the way.
class Prompts : public test::CommandFixture {
 protected:
  // One displayed prompt item. The defaulted equality lets EXPECT_EQ compare whole lists, and the
  // stream operator below prints a failing pair readably.
  struct Shown {
    int32_t code;
    std::string text;
    bool operator==(const Shown&) const = default;
  };
  friend std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "{" << s.code << ", \"" << s.text << "\"}";
  }
  // PRMLST as (code, trimmed text) pairs.
  static std::vector<Shown> displayed() {
    std::vector<Shown> all;
    // Items are numbered from 1 to count inclusive, so an empty list yields an empty vector.
    for (int32_t k = 1; k <= gPrmLst.count; ++k) all.push_back({gPrmLst.code(k), shown(k)});
    return all;
  }
  static int32_t prompt(int32_t index) {
    // Starts at -1 so a call that never sets it would show. The tests expect 0 for a built list
    // and 1 when a graph file item gives up.
    int32_t stop = -1;
    PRMTYP(index, {}, stop);
    return stop;
  }

  // A graph file of COLUMNS columns C1, C2, ..., named by answer 4.
  void graphColumns(int32_t columns) {
    // Writes the graph header line and then one COL line per column, so 3 columns give C1, C2 and
    // C3. A failing ASSERT here leaves only this helper, not the calling test.
    std::string bytes = "KAVRO GRAPH FORMAT #2\n";
    for (int32_t k = 1; k <= columns; ++k) bytes += "COL, C" + std::to_string(k) + "\n";
    test::writeFile(dir.file("g.grf"), bytes);
    int32_t status = -1;
    P4ITEM(4, storeText(dir.file("g.grf"), 1), status);
    ASSERT_EQ(status, 0);
  }
};

TEST_F(Prompts, MenusOfTheBuiltTable) {
  struct Case {
    int32_t id;
    std::vector<Shown> list;
  };
  // Code 2 marks a keyword and 5 a quoted placeholder word. A negative code appears where the menu
  // entry asks for it, as with 'integer' in record 6001.
  const Case cases[] = {
      {6001, {{2, "ALL"}, {2, "NONE"}, {-5, "'integer'"}}},
      {4080, {{2, "ADD"}, {-2, "LIST"}, {2, "DELETE"}, {2, "SAVE"}, {2, "ON"}, {2, "OFF"}}},
      {58, {{2, "OFF"}, {5, "'file'"}}},
      {50, {{5, "'string'"}}},
      // The name kinds list their empty slots.
      {100,
       {{2, ""}, {2, ""}, {2, "AUXILIARY"}, {2, "FILE"}, {2, "ASSEMBLE"}, {2, "ANALYSE"},
        {2, "UTILITY"}, {2, "STOP"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(prompt(record(c.id)), 0) << c.id;
    EXPECT_EQ(displayed(), c.list) << c.id;
  }
  EXPECT_EQ(messages(), Lines{});
  // A record without a menu empties the list rather than keeping the previous one.
  prompt(kNoMenuRecord);
  EXPECT_EQ(PRMLST.count, 0);
}

TEST_F(Prompts, PlaceholderWordsOfTheTokenClasses) {
  // Entries 1 to 9 map to placeholder words, with 3 and 4 both giving 'ndc', and the 0 entry gives
  // 'string'. A -5 in the second slot makes the item's code negative.
  const int32_t menu = addMenu(1, {{keywordEntry(1), 0}, {keywordEntry(2), 0}, {keywordEntry(3), 0},
                                   {keywordEntry(4), 0}, {keywordEntry(5), 0}, {keywordEntry(6), -5},
                                   {keywordEntry(7), 0}, {keywordEntry(8), 0}, {keywordEntry(9), 0},
                                   {0, -5}});
  prompt(menu);
  EXPECT_EQ(displayed(), (std::vector<Shown>{{5, "'integer'"}, {5, "'real'"}, {5, "'ndc'"},
                                             {5, "'ndc'"}, {5, "'text'"}, {-5, "'file'"},
                                             {5, "'x-coord'"}, {5, "'y-coord'"}, {5, "'z-coord'"},
                                             {-5, "'string'"}}));
}

TEST_F(Prompts, TheTerminatorEndsTheListAtMenuLevelTwo) {
  const int32_t menu =
      addMenu(1, {{keywordEntry(51), 0}, {keywordEntry(52), 0}, {keywordEntry(26), 0},
                  {keywordEntry(97), 0}});
  prompt(menu);
  EXPECT_EQ(displayed(), (std::vector<Shown>{{2, "FILE"}, {2, "CLOSE"}}));
  // At the starting level entry 26 ends the list, so OFF (97) is never reached. At the expert
  // level 26 shows as an empty code-1 item and listing goes on.
  gMnuCtl.menuLevel = kExpertMenuLevel;
  prompt(menu);
  EXPECT_EQ(displayed(), (std::vector<Shown>{{2, "FILE"}, {2, "CLOSE"}, {1, ""}, {2, "OFF"}}));
}

TEST_F(Prompts, LongKeywordsAreCutAndPickKeywordsMarked) {
  const std::string longWord = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";  // 30 characters
  // The 30-character keyword is cut to its first 25. Keyword 22 with -5 gives -4 and 244 gives 4,
  // while 26 + 1000 lists as an ordinary keyword instead of ending the list.
  const int32_t menu = addMenu(1, {{addKeyword(600, longWord), 0}, {addKeyword(22, "NODE-PICK"), -5},
                                   {addKeyword(244, "CURSOR"), 0}, {addKeyword(26 + 1000, "X"), 0}});
  prompt(menu);
  EXPECT_EQ(displayed(), (std::vector<Shown>{{2, longWord.substr(0, 25)}, {-4, "NODE-PICK"},
                                             {4, "CURSOR"}, {2, "X"}}));
}

TEST_F(Prompts, AGraphFileOfManyColumnsIsTruncatedAtOneHundred) {
  // 120 columns overflow the limit: C1 to C99 fill 99 items, the 'header' placeholder takes item
  // 100, FILE is dropped and a single M804 is printed.
  graphColumns(120);
  const int32_t menu = addMenu(1, {{-203, 0}, {keywordEntry(51), 0}});
  EXPECT_EQ(prompt(menu), 0);
  ASSERT_EQ(PRMLST.count, 100);
  EXPECT_EQ(displayed()[0], (Shown{2, "C1"}));
  EXPECT_EQ(displayed()[98], (Shown{2, "C99"}));
  EXPECT_EQ(displayed()[99], (Shown{5, "'header'"}));
  EXPECT_EQ(messages(), Lines{" M804: Menu limited to < 100 > items.  Menu truncated"});
}

TEST_F(Prompts, AKeywordBeyondOneHundredEntriesIsReportedOnce) {
  // With 99 columns FILE becomes item 100, and CLOSE and OFF both overflow, yet M804 is printed
  // only once. The -5 turns every column code into -2.
  graphColumns(99);
  const int32_t menu =
      addMenu(1, {{-203, -5}, {keywordEntry(51), 0}, {keywordEntry(52), 0}, {keywordEntry(97), 0}});
  prompt(menu);
  ASSERT_EQ(PRMLST.count, 100);
  EXPECT_EQ(displayed()[0], (Shown{-2, "C1"}));
  EXPECT_EQ(displayed()[99], (Shown{2, "FILE"}));
  EXPECT_EQ(messages(), Lines{" M804: Menu limited to < 100 > items.  Menu truncated"});
}

TEST_F(Prompts, AGraphFileWithoutColumnsStopsThePrompt) {
  // Filling the list first lets the test see that a failed graph file leaves it unchanged.
  prompt(record(6001));
  test::writeFile(dir.file("empty.grf"), "KAVRO GRAPH FORMAT #2\n1 2 3\n");
  int32_t status = -1;
  P4ITEM(4, storeText(dir.file("empty.grf"), 1), status);
  const int32_t menu = addMenu(1, {{keywordEntry(51), 0}, {-203, 0}});
  // A file with no COL header lines stops the prompt with 1 and reports E3140.
  EXPECT_EQ(prompt(menu), 1);
  EXPECT_EQ(displayed(), (std::vector<Shown>{{2, "ALL"}, {2, "NONE"}, {-5, "'integer'"}}));
  EXPECT_EQ(messages(), Lines{" E3140: No header lines found in file"});
  // A file that fails otherwise leaves the list to the other items.
  P4ITEM(4, storeText(dir.file("absent.grf"), 1), status);
  // An absent file gets no such report: the prompt returns 0 and only FILE remains.
  EXPECT_EQ(prompt(menu), 0);
  EXPECT_EQ(displayed(), (std::vector<Shown>{{2, "FILE"}}));
}

TEST_F(Prompts, ValuesThatComeBackNegativeTurnTheCode) {
  // A name slot whose length word is negative gives a negative entry value.
  gIoMode.nameSlot(2).count = -3;
  // The negative length gives -2 when paired with 0 and 2 when paired with -5, so the two signs
  // cancel.
  const int32_t menu = addMenu(1, {{-201, 0}, {-201, -5}});
  prompt(menu);
  EXPECT_EQ(displayed(), (std::vector<Shown>{{-2, ""}, {2, ""}}));
}

TEST_F(Prompts, DisplayShowsAtMostTheValueOrTwentyFiveCharacters) {
  // Each append takes a code, a shown length and the text: length 3 shows ABC, 0 shows nothing,
  // and 40 is cut to the 25-character display limit.
  ValueList list(100, 80);
  list.append(2, 3, "ABCDEF");
  list.append(-5, 0, "GHI");
  list.append(4, 40, std::string(40, 'Z'));
  PRMDSP(list);
  EXPECT_EQ(displayed(), (std::vector<Shown>{{2, "ABC"}, {-5, ""}, {4, std::string(25, 'Z')}}));
}

TEST_F(Prompts, CodappAppendsWithinTheTarget) {
  const std::vector<int32_t> source{1, 2, 3, 4};
  std::vector<int32_t> target(5, 0);
  // Position counts the target slots already filled, so copying starts at slot 3. Only three of
  // the four values fit, and position becomes 5.
  int32_t position = 2;
  CODAPP(source, 4, target, position);
  EXPECT_EQ(target, (std::vector<int32_t>{0, 0, 1, 2, 3}));
  EXPECT_EQ(position, 5);
  // A full target takes nothing and keeps position 5, and the negative count at the next call
  // copies nothing either.
  CODAPP(source, 2, target, position);
  EXPECT_EQ(position, 5);
  position = 0;
  CODAPP(source, -1, target, position);
  EXPECT_EQ(position, 0);
}

}  // namespace
}  // namespace kvr
