// SPDX-License-Identifier: MIT
#include "command/dumnam.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cmdfixture.h"
#include "command/own/mnuctl.h"
#include "runtime/gridmd.h"
#include "runtime/own/gridmd.h"

namespace kvr {
namespace {

// Runs the placeholder checks on a line read from position 3, with the answer fields preset to
// values the checks are not expected to produce.
class Placeholders : public test::CommandFixture {
 protected:
  // Restores the vocabulary mode that GridVocabularyKeywords changes.
  void TearDown() override {
    gAppMod = 0;
    test::CommandFixture::TearDown();
  }

  struct Result {
    ArgumentCheck check;
    std::vector<int32_t> text;
  };

  // Checks TOKEN (from position 3 of a line) as special KIND or, with OBJECT, object type
  // KIND; ROOM codes are left in the answer text store.
  static Result check(int32_t kind, const std::string& token, bool object = false,
                      size_t room = 255) {
    Result r;
    // The text store is blanked to ROOM codes, which bounds how long a written name may be.
    r.text.assign(room, kBlankCode);
    // Two leading blanks put the token at position 3, and LAST ends at its last character: a
    // 10-character token gives LAST 12, so the trailing X lies past it.
    std::vector<int32_t> line = codes("  " + token + " X");
    r.check.text = r.text;
    // The preset values let the tests see which fields each check writes and which it passes
    // through.
    r.check.nextMenu = 77;
    r.check.sign = -1;
    r.check.valueCode = -9;
    r.check.oper = -9;
    r.check.listValue = -9;
    r.check.real = 5.0f;
    const auto last = static_cast<int32_t>(token.size()) + 2;
    if (object) {
      DUMOLD(kind, line, 3, last, r.check);
    } else {
      DUMNAM(kind, line, 3, last, r.check);
    }
    return r;
  }
  static std::string text(const Result& r) {
    // Reads the written name back over its listValue length.
    return chars(r.text, 1, r.check.listValue);
  }
};

// A new-object kind writes its 8-character placeholder name with valueCode 0, oper 1 and real 0,
// and leaves nextMenu and sign as they came.
TEST_F(Placeholders, NewObjectKindsTakeTheirName) {
  const Result r = check(22, "'LINE-NEW'");
  EXPECT_EQ(r.check.status, 0);
  EXPECT_EQ(r.check.valueCode, 0);
  EXPECT_EQ(r.check.listValue, 8);
  EXPECT_EQ(text(r), "DUMMYLIN");
  EXPECT_EQ(r.check.oper, 1);
  EXPECT_EQ(r.check.real, 0.0f);
  EXPECT_EQ(r.check.nextMenu, 77);  // passed through
  EXPECT_EQ(r.check.sign, -1);

  const struct {
    int32_t kind;
    std::string name;
  } names[] = {{21, "DUMMYPNT"}, {30, "DUMMYCYS"}, {31, "DUMMYLOD"}, {39, "DUMMYLOD"},
               {45, "DUMMYPNT"}, {52, "DUMMYNAM"}, {70, "DUMMYTCD"}, {77, "DUMMYRES"},
               {79, "DUMMYPNT"}};
  for (const auto& n : names) EXPECT_EQ(text(check(n.kind, "'X'")), n.name) << n.kind;
}

// With room for 3 codes the name is cut to "DUM" and listValue to 3.
TEST_F(Placeholders, TheNameIsCutToTheRoomLeft) {
  const Result r = check(22, "'LINE-NEW'", false, 3);
  EXPECT_EQ(r.check.status, 0);
  EXPECT_EQ(r.check.listValue, 3);
  EXPECT_EQ(chars(r.text, 1, 3), "DUM");
}

// An existing-object kind needs its quoted keyword exactly: an extra letter inside the quotes or a
// missing closing quote gives -1, while text after the quote is accepted. Kinds 34 and 35 take any
// token, and each success sets valueCode and listValue to 1.
TEST_F(Placeholders, ExistingObjectKindsNeedTheirKeyword) {
  const struct {
    int32_t kind;
    std::string token;
    int32_t status;
  } cases[] = {
      {2, "'LINE-OLD'", 0},      {2, "'LINE-OLDX'", -1},  {2, "'LINE-OLD'X", 0},
      {2, "'LINE-OL", -1},       {1, "'POINT-OLD'", 0},   {11, "'LOAD-OLD'", 0},
      {11, "'BOUND-OLD'", -1},   {14, "'NODE-OLD'", 0},   {62, "'LMDEF-OLD'", 0},
      {66, "'PMOD-OLD'", 0},     {78, "'POINT-OLD'", 0},  {100, "'POINT-OLD'", 0},
      {34, "ANYTHING", 0},       {35, "'X'", 0},
  };
  for (const auto& c : cases) {
    const Result r = check(c.kind, c.token);
    EXPECT_EQ(r.check.status, c.status) << c.kind << " " << c.token;
    if (c.status == 0) {
      EXPECT_EQ(r.check.valueCode, 1) << c.kind;
      EXPECT_EQ(r.check.listValue, 1) << c.kind;
    }
  }
}

// These kinds, including those outside the table, return -1 whatever the token.
TEST_F(Placeholders, KindsWithoutPlaceholderRefuse) {
  for (int32_t kind : {8, 9, 17, 18, 19, 51, 60, 61, 64, 0, 101, -3}) {
    EXPECT_EQ(check(kind, "'POINT-OLD'").check.status, -1) << kind;
  }
}

TEST_F(Placeholders, GridVocabularyKeywords) {
  // In grid vocabulary mode, kinds 14, 15, 11 and 62 take their grid keywords and the old
  // 'NODE-OLD' keyword is refused.
  gAppMod = kGridVocabularyMode;
  EXPECT_EQ(check(14, "'NODE-OLD'").check.status, -1);
  const Result r = check(14, "'VERTEX-OLD'");
  EXPECT_EQ(r.check.status, 0);
  EXPECT_EQ(r.check.listValue, 1);
  EXPECT_EQ(check(15, "'CELL-OLD'").check.status, 0);
  EXPECT_EQ(check(11, "'BOUND-OLD'").check.status, 0);
  EXPECT_EQ(check(62, "'BCMDEF-OLD'").check.status, 0);
  EXPECT_EQ(check(2, "'LINE-OLD'").check.status, 0);  // no grid form of its own
}

// With three answers, kinds 67 to 69 refuse when answer 3 is 432, 434, -8 or -9, and kind 68
// accepts with 433.
TEST_F(Placeholders, DefinitionKindsFollowAnswer3) {
  EXPECT_EQ(check(67, "'POINT-OLD'").check.status, 0);  // fewer than three answers
  gMnuCtl.answerCount = 3;
  int32_t status = -1;
  for (int32_t a3 : {432, 434, -8, -9}) {
    P4ITEM(3, a3, status);
    for (int32_t kind : {67, 68, 69}) {
      EXPECT_EQ(check(kind, "'POINT-OLD'").check.status, -1) << kind << " " << a3;
    }
  }
  P4ITEM(3, 433, status);
  EXPECT_EQ(check(68, "'POINT-OLD'").check.status, 0);
}

// DUMOLD gives object types their own names and keywords: type 31 takes only 'SYM-SET-OLD', and
// types 1, 11, 25, 33 and 38 refuse 'SET-OLD'.
TEST_F(Placeholders, ObjectTypes) {
  EXPECT_EQ(text(check(26, "'LINE-NEW'", true)), "DUMMYLIN");
  EXPECT_EQ(text(check(28, "'CSYS-NEW'", true)), "DUMMYSYS");
  EXPECT_EQ(text(check(34, "'X'", true)), "DUMMYMON");
  EXPECT_EQ(check(12, "'SET-OLD'", true).check.status, 0);
  EXPECT_EQ(check(31, "'SYM-SET-OLD'", true).check.status, 0);
  EXPECT_EQ(check(31, "'SYM-SET-NEW'", true).check.status, -1);
  EXPECT_EQ(check(36, "'NODE-OLD'", true).check.listValue, 1);
  for (int32_t type : {1, 11, 25, 33, 38}) {
    EXPECT_EQ(check(type, "'SET-OLD'", true).check.status, -1) << type;
  }
}

}  // namespace
}  // namespace kvr
