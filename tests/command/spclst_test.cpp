// SPDX-License-Identifier: MIT
// The special kinds: the value lists and checks of kinds 1 to 100 over names in the full
// model registry, the name sequences, the synonyms and the root menu, the "#" answers of a
// command file with and without name translation, and the expected-answer sequences that
// materials, properties, loads and their definitions set up.
#include "command/spclst.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "atrfixture.h"
#include "command/own/inpsrc.h"
#include "command/own/mnuctl.h"
#include "command/own/prpseq.h"
#include "command/own/synsta.h"
#include "command/own/xltsta.h"
#include "command/synsta.h"
#include "modeldb/own/modcnt.h"
#include "modeldb/own/reghed.h"
#include "modeldb/own/seqtab.h"
#include "modeldb/seqtab.h"
#include "spcfixture.h"

namespace kvr {
namespace {

// The expected result of one check. Only the status is compared when it is non-zero, and the text
// only when the value code is 0. In these tests a free name's list value is its length: "P7" gives
// 2 and "LONGNAME" gives 8.
struct Outcome {
  int32_t status, valueCode, listValue;
  std::string text;
};

// Every test here runs over the SpecialFixture model. SetUp also calls DEFCOD(2) once the parent's
// registry and name map are in place.
class SpecialKinds : public test::SpecialFixture {
 protected:
  void SetUp() override {
    SpecialFixture::SetUp();
    DEFCOD(2);
  }

  // Lists the values of KIND through SPCLST. At most MAXIMUM entries are kept; a shorter maximum
  // gives status 2 when more would fit, as the list of two materials with maximum 1 shows.
  static Listed list(int32_t kind, int32_t maximum = 100) { return listWith(SPCLST, kind, maximum); }
  // Checks TOKEN as an answer of KIND through SPCCHK. ROOM is the size of the text store the
  // accepted name is copied into, so a room of 1 keeps only "P" of "P7".
  static Checked check(int32_t kind, const std::string& token, int32_t inputMode = 1,
                       size_t room = 255) {
    return checkWith(
        [kind, inputMode](std::span<const int32_t> line, int32_t f, int32_t l, ArgumentCheck& c) {
          SPCCHK(kind, line, f, l, inputMode, c);
        },
        token, room);
  }
  // A non-zero value turns on name translation for the command file. Numbers, "#" names and typed
  // names then pass through the node and element bases, the sequences and the name map.
  static void translation(int32_t on) { gCmdFil.translation = on; }
  // Reads back the translated answer that SPCCHK leaves in the translation block, as characters
  // with trailing blanks dropped.
  static std::string translated() {
    std::string s;
    for (int32_t c : gXltSta.text) s.push_back(charOf(c));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // Looks TYPED up in the name map as an eight-character blank-padded key. The value is prefilled
  // with '?' so a lookup that writes nothing cannot pass. A zero entry means no mapping and gives
  // "-".
  static std::string mapped(const std::string& typed) {
    std::string key = typed, value(8, '?');
    key.resize(8, ' ');
    int32_t entry = 0;
    NameMapLookup(FText(key), FText(value), entry);
    if (entry == 0) return "-";
    while (!value.empty() && value.back() == ' ') value.pop_back();
    return value;
  }
  // Stops at the status when a failure is expected, since the other fields are then not part of
  // the outcome.
  static void expectOutcome(const Checked& c, const Outcome& want, const std::string& what) {
    EXPECT_EQ(c.check.status, want.status) << what;
    if (want.status != 0) return;
    EXPECT_EQ(c.check.valueCode, want.valueCode) << what;
    EXPECT_EQ(c.check.listValue, want.listValue) << what;
    if (want.valueCode == 0) {
      EXPECT_EQ(c.text(), want.text) << what;
    }
  }
  // Makes WORD the only active synonym, at search number LEVEL. The name is blank-filled first so
  // codes of a longer earlier word cannot remain after the new one.
  static void synonym(const std::string& word, int32_t level) {
    gSynSta.active = 1;
    gSynSta.count = 1;
    std::fill(gSynSta.name(1).begin(), gSynSta.name(1).end(), kBlankCode);
    for (size_t k = 0; k < word.size(); ++k) gSynSta.name(1)[k] = codeOf(word[k]);
    gSynSta.searchNumber(1) = level;
  }
};

// Kind 21 is a new point name. The further-before word of sequence slot 1 is the highest point
// number, 7 here. A name free of that number is accepted, one naming point 7 is taken as that
// point, and one used by a line is refused. Names over eight characters or starting with a digit
// are refused.
TEST_F(SpecialKinds, NewNamesAreFreeTakenByTheirOwnClassOrRefused) {
  gVwDflt.word(kSeqFurtherBefore + 1) = 7;
  struct Case {
    std::vector<std::string_view> points, lines;
    const char* token;
    Outcome want;
  } cases[] = {
      {{}, {}, "P7", {0, 0, 2, "P7"}},
      {{"", "", "", "", "", "", "P7"}, {}, "P7", {0, 1, 7, ""}},
      {{}, {"P7"}, "P7", {-1, 0, 0, ""}},
      {{}, {}, "P8", {0, 0, 2, "P8"}},  // above the highest: free without a lookup
      {{}, {"P8"}, "P8", {0, 0, 2, "P8"}},
      {{}, {}, "LONGNAME", {0, 0, 8, "LONGNAME"}},
      {{}, {}, "LONGNAMES", {-1, 0, 0, ""}},
      {{}, {}, "7UP", {-1, 0, 0, ""}},
  };
  // Each case replaces the point and line counts, so records written by an earlier case are no
  // longer counted.
  for (const Case& k : cases) {
    points(k.points);
    names(3, kCntLines, k.lines);
    // Set again before every case so each check starts from the same highest number.
    gVwDflt.word(kSeqFurtherBefore + 1) = 7;
    expectOutcome(check(21, k.token), k.want, k.token);
  }
  // The copy stops at the room left in the text store.
  points({});
  names(3, kCntLines, {});
  // A room of one character still accepts the name but copies only its first letter, and the list
  // value follows the copied length.
  const Checked c = check(21, "P7", 1, 1);
  EXPECT_EQ(c.check.status, 0);
  EXPECT_EQ(c.check.listValue, 1);
  EXPECT_EQ(c.text(), "P");
  // A typed name at the next number moves the sequence on.
  gVwDflt.word(kSeqNumberBefore + 1) = 8;
  check(21, "P8");
  EXPECT_EQ(seqNext(1), 9);
  EXPECT_EQ(seqHighest(1), 8);
}

// Only the first eight characters of a new definition's name count, for its sequence as
// for its answer: "MD12345678" of kind 37 (sequence slot 16, MD) is noted as MD123456,
// as the "#" name is.
TEST_F(SpecialKinds, ANewDefinitionNameNotesItsFirstEightCharacters) {
  // Both the plain and the "#" form are checked with the same sequence words reset, so each starts
  // alike.
  for (const char* token : {"MD12345678", "#MD12345678"}) {
    gVwDflt.word(kSeqFurtherBefore + 16) = 7;
    gVwDflt.word(kSeqNumberBefore + 16) = 8;
    const Checked c = check(37, token);
    EXPECT_EQ(c.check.status, 0) << token;
    EXPECT_EQ(c.text(), "MD123456") << token;
    // The number noted is that of the eight characters kept, 123456, not the 12345678 typed.
    EXPECT_EQ(seqHighest(16), 123456) << token;
  }
}

// Points P3, UTI, FIL and STEPS exist. Among these cases, "FILE", "UTIL", "UTILITY" and "STOP" are
// refused as command words. The three-letter "UTI", "FIL" and "STO" pass, as existing points or as
// a new name.
TEST_F(SpecialKinds, NamesMustNotBeCommandWordsOrSynonyms) {
  points({"P3", "UTI", "FIL", "STEPS"});
  gVwDflt.word(kSeqFurtherBefore + 1) = 3;
  struct Case {
    int32_t kind;
    const char* token;
    Outcome want;
    // The operator the check reports: a leading "+" gives 2, "-" gives 3, and "*" or no sign gives
    // 1.
    int32_t oper;
  } cases[] = {
      {1, "FILE", {-1, 0, 0, ""}, 1},      {1, "UTIL", {-1, 0, 0, ""}, 1},
      {1, "UTILITY", {-1, 0, 0, ""}, 1},   {1, "UTI", {0, 1, 2, ""}, 1},
      {1, "FIL", {0, 1, 3, ""}, 1},        {1, "ABCDEFGHI", {-1, 0, 0, ""}, 1},
      {1, "+P3", {0, 1, 1, ""}, 2},        {1, "-P3", {0, 1, 1, ""}, 3},
      {1, "*P3", {0, 1, 1, ""}, 1},        {1, "P2", {-1, 0, 0, ""}, 1},
      {21, "STOP", {-1, 0, 0, ""}, 1},     {21, "STO", {0, 0, 3, "STO"}, 1},
  };
  for (const Case& k : cases) {
    const Checked c = check(k.kind, k.token);
    expectOutcome(c, k.want, k.token);
    EXPECT_EQ(c.check.oper, k.oper) << k.token;
  }
  // A definition kind is not tested against the command words.
  attribute(-3, 1, "FILE", {1, 1});
  gModCnt.word(kCntKind36) = 1;
  expectOutcome(check(17, "FILE"), {0, 1, 1, ""}, "definition FILE");

  // With STEP as an active synonym, "ST" and "STEP" are refused while "S" and "STEPS" pass. Once
  // the synonym table is inactive, "STEP" is accepted again.
  synonym("STEP", 2);
  struct Synonym {
    const char* token;
    int32_t status;
  } synonyms[] = {{"ST", -1}, {"STEP", -1}, {"S", 0}, {"STEPS", 0}};
  for (const Synonym& s : synonyms) EXPECT_EQ(check(21, s.token).check.status, s.status) << s.token;
  gSynSta.active = 0;
  EXPECT_EQ(check(21, "STEP").check.status, 0);
}

TEST_F(SpecialKinds, PlaceholderAnswersInTheirInputModes) {
  Checked c = check(22, "'LINE-NEW'", 2);
  EXPECT_EQ(c.check.status, 0);
  EXPECT_EQ(c.text(), "DUMMYLIN");
  c = check(2, "'LINE-OLD'", 3);
  EXPECT_EQ(c.check.status, 0);
  EXPECT_EQ(c.check.valueCode, 1);
  EXPECT_EQ(c.check.listValue, 1);
  // Typed at a prompt the keyword is no name.
  EXPECT_EQ(check(22, "'LINE-NEW'", 4).check.status, -1);
}

// Highest node 20, highest element 5 and element offset 100. Kind 14 takes N1 to N20 with or
// without the N. Kind 15 takes E101 to E105 only, so E100 and E106 fail. Kinds 34 and 35 accept
// numbers beyond the highest, and 0 too.
TEST_F(SpecialKinds, NodeAndElementNumbers) {
  gModCnt.word(kCntHighestNode) = 20;
  gModCnt.word(kCntHighestElement) = 5;
  gModCnt.word(kCntElementOffset) = 100;
  struct Case {
    int32_t kind;
    const char* token;
    Outcome want;
  } cases[] = {
      {14, "N12", {0, 1, 12, ""}}, {14, "12", {0, 1, 12, ""}},  {14, "N21", {-1, 0, 0, ""}},
      {14, "N0", {-1, 0, 0, ""}},  {14, "N", {-1, 0, 0, ""}},   {14, "N1X", {-1, 0, 0, ""}},
      {14, "E3", {-1, 0, 0, ""}},  {34, "0", {0, 1, 0, ""}},    {34, "N99999", {0, 1, 99999, ""}},
      {15, "E103", {0, 1, 103, ""}}, {15, "E100", {-1, 0, 0, ""}}, {15, "E106", {-1, 0, 0, ""}},
      {35, "E7", {0, 1, 7, ""}},
  };
  for (const Case& k : cases) expectOutcome(check(k.kind, k.token), k.want, k.token);
}

// "#nnkk" names value nn for kind kk: "#1201" is 12 for kind 1, and kind 2 needs "#1202".
// References with nothing before the two kind digits are refused. "#" names are free names of the
// new-name kinds, cut to eight characters.
TEST_F(SpecialKinds, HashReferencesAndHashNames) {
  struct Case {
    int32_t kind;
    const char* token;
    Outcome want;
  } cases[] = {
      {1, "#1201", {0, 1, 12, ""}},   {2, "#1201", {-1, 0, 0, ""}},   {2, "#1202", {0, 1, 12, ""}},
      {60, "#1260", {0, 1, 12, ""}},  {1, "#01", {-1, 0, 0, ""}},     {1, "#0001", {-1, 0, 0, ""}},
      {22, "#NEW", {0, 0, 3, "NEW"}}, {2, "#NEW", {-1, 0, 0, ""}},    {41, "#ANY", {0, 0, 3, "ANY"}},
      {37, "#DEFINITION", {0, 0, 8, "DEFINITI"}}, {22, "#", {-1, 0, 0, ""}},
  };
  for (const Case& k : cases) expectOutcome(check(k.kind, k.token), k.want, k.token);
  // A "#" name is noted against the sequences.
  check(22, "#L5");
  EXPECT_EQ(seqHighest(2), 5);
}

// Kind 40 takes "ALL" or an abbreviation of it, but no longer or different word. It always answers
// value 1, and here the next menu stays 64.
TEST_F(SpecialKinds, AllAndTheNextMenuOfADefinition) {
  struct Case {
    const char* token;
    int32_t status;
  } cases[] = {{"ALL", 0}, {"AL", 0}, {"A", 0}, {"AX", -1}, {"ALLX", -1}};
  for (const Case& k : cases) {
    const Checked c = check(40, k.token);
    EXPECT_EQ(c.check.status, k.status) << k.token;
    if (k.status == 0) {
      EXPECT_EQ(c.check.valueCode, 1);
      EXPECT_EQ(c.check.listValue, 1);
      EXPECT_EQ(c.check.nextMenu, 64);
    }
  }
  // Five answers name a material's definition: without a header answer it cannot go on.
  answers({{118}, {283}, {-8, 1}, {7}}, true);
  EXPECT_EQ(check(40, "ALL").check.status, -1010);
  answers({{1}, {2}, {-9, 1}, {7}}, true);
  EXPECT_EQ(check(40, "ALL").check.status, -1010);
  // With a header answer the reference scan decides; a definition that refers to nothing
  // leaves the menu.
  answers({{1}, {2}, {-9, 1}, {-69, 21}}, true);
  const Checked c = check(40, "ALL");
  EXPECT_EQ(c.check.status, 0);
  EXPECT_EQ(c.check.nextMenu, 64);
  // Fewer answers, or others, ask for nothing.
  answers({{118}, {283}, {-8, 1}}, true);
  EXPECT_EQ(check(40, "ALL").check.status, 0);
  answers({{118}, {284}, {-8, 1}, {7}}, true);
  EXPECT_EQ(check(40, "ALL").check.status, 0);
}

// Kind 51 takes any existing name and reports its class as a negative value code with the record
// or id. Line EDGE gives -2 with 2, and material STEEL gives -8 with 2. Kind 52 wants a name
// nothing uses.
TEST_F(SpecialKinds, AnyExistingAndAnyFreeName) {
  names(3, kCntLines, {"L1", "EDGE"});
  attribute(4, 2, "STEEL", {}, {1.0f});
  gModCnt.word(kCntMaterials) = 2;
  attribute(7, 3, "ODD", {});
  struct Case {
    int32_t kind;
    const char* token;
    Outcome want;
  } cases[] = {
      {51, "EDGE", {0, -2, 2, ""}}, {51, "STEEL", {0, -8, 2, ""}}, {51, "NONE", {-1, 0, 0, ""}},
      {51, "ALL", {-1, 0, 0, ""}},  {51, "ODD", {-1, 0, 0, ""}},   {52, "EDGE", {-1, 0, 0, ""}},
      {52, "ALL", {-1, 0, 0, ""}},  {52, "NEW", {0, 0, 3, "NEW"}},
  };
  for (const Case& k : cases) expectOutcome(check(k.kind, k.token), k.want, k.token);
}

// One existing object of several lookups: a point, lines, a set (array 18), an RS name (array 35)
// and attribute entries. The further-before words give each slot's highest number, so L3 above the
// highest 2 is not found.
TEST_F(SpecialKinds, ExistingObjectsOfEveryLookup) {
  points({"P1"});
  names(3, kCntLines, {"L1", "L2", "L3"});
  names(18, kCntSets, {"", "SE1"});
  names(35, kCntKind46, {"", "RS1"});
  attribute(2, 4, "TR4", {}, {1.0f});
  attribute(-7, 2, "TC2", {0});
  gModCnt.word(kCntKind5) = 4;
  gModCnt.word(kCntCurves) = 2;
  gVwDflt.word(kSeqFurtherBefore + 1) = 1;
  gVwDflt.word(kSeqFurtherBefore + 2) = 2;
  gVwDflt.word(kSeqFurtherBefore + 5) = 1;
  gVwDflt.word(kSeqFurtherBefore + 24) = 1;
  gVwDflt.word(kSeqFurtherBefore + 7) = 4;
  gVwDflt.word(kSeqFurtherBefore + 19) = 2;
  struct Case {
    int32_t kind;
    const char* token;
    Outcome want;
  } cases[] = {
      {2, "L2", {0, 1, 2, ""}},  {2, "L3", {-1, 0, 0, ""}},  // above the highest: not looked up
      {5, "SE1", {0, 1, 2, ""}}, {20, "RS1", {0, 1, 2, ""}}, {7, "TR4", {0, 1, 4, ""}},
      {60, "TC2", {0, 1, 2, ""}}, {61, "TC2", {-1, 0, 0, ""}}, {85, "P1", {0, 1, 1, ""}},
      {2, "EDGE", {-1, 0, 0, ""}},
  };
  for (const Case& k : cases) expectOutcome(check(k.kind, k.token), k.want, k.token);
  // The search starts at the name's number and wraps round.
  names(3, kCntLines, {"L2", "X"});
  expectOutcome(check(2, "L2"), {0, 1, 1, ""}, "wrapped");
}

// Keyword entries carry their text length, 11 for 'point-new', while names carry 8. Kind 45 lists
// a single empty entry.
TEST_F(SpecialKinds, ValueListsByKind) {
  EXPECT_EQ(list(21).entries, (Entries{{5, 11, "'point-new'"}}));
  EXPECT_EQ(list(40).entries, (Entries{{-40, 3, "ALL"}}));
  EXPECT_EQ(list(14).entries, (Entries{{5, 10, "'node-old'"}}));
  EXPECT_EQ(list(45).entries, (Entries{{5, 0, ""}}));
  EXPECT_EQ(list(17).entries, (Entries{{5, 11, "'matdf-old'"}}));
  EXPECT_EQ(list(19).entries, (Entries{{5, 11, "'lodef-old'"}}));
  // No live material lists nothing.
  EXPECT_EQ(list(8).entries, Entries{});

  attribute(4, 1, "STEEL", {}, {1.0f});
  attribute(4, 3, "IRON", {}, {1.0f});
  gModCnt.word(kCntMaterials) = 3;
  // Materials 1 and 3 are named and material 2 is not, so only two entries are listed.
  EXPECT_EQ(list(8).entries, (Entries{{-8, 8, "STEEL"}, {-8, 8, "IRON"}}));
  const Listed one = list(8, 1);
  EXPECT_EQ(one.status, 2);
  EXPECT_EQ(one.entries, (Entries{{-8, 8, "STEEL"}}));
  // A deleted count equal to the material count leaves no live material to list.
  gModCnt.word(kCntDelMaterials) = 3;
  EXPECT_EQ(list(8).entries, Entries{});
  gModCnt.word(kCntDelMaterials) = 0;
  // Answers 118 and 283 ask for the materials that refer to a live object: none here.
  answers({{118}, {283}}, false);
  EXPECT_EQ(list(8).entries, Entries{});
  answers({{118}, {284}}, false);
  EXPECT_EQ(list(8).entries.size(), 2u);

  // The definitions by name; loads by their sixth value.
  attribute(-3, 1, "MD1", {1, 1});
  gModCnt.word(kCntKind36) = 1;
  EXPECT_EQ(list(17).entries, (Entries{{-17, 8, "MD1"}}));
  attribute(-5, 1, "LD1", {1, 1, 0, 0, 0, 0});
  attribute(-5, 2, "LD2", {1, 1, 0, 0, 0, 1});
  attribute(-5, 3, "LD3", {1, 1, 0, 0, 0, 2});
  gModCnt.word(kCntKind38) = 3;
  // Loads list by their sixth value. Kind 19 keeps LD2 and LD3, whose values are 1 and 2, and kind
  // 64 keeps LD1 and LD3, whose values are 0 and 2.
  EXPECT_EQ(list(19).entries, (Entries{{-19, 8, "LD2"}, {-19, 8, "LD3"}}));
  EXPECT_EQ(list(64).entries, (Entries{{-64, 8, "LD1"}, {-64, 8, "LD3"}}));
  attribute(-7, 2, "TC2", {0});
  gModCnt.word(kCntCurves) = 2;
  EXPECT_EQ(list(60).entries, (Entries{{-60, 8, "TC2"}}));
  EXPECT_EQ(list(61).entries, Entries{});

  // The steps of a definition need its table.
  answers({{1}, {2}, {3}}, false);
  // Without a definition table, kinds 67 and 68 give status 1 and no entries.
  EXPECT_EQ(list(67).status, 1);
  EXPECT_EQ(list(67).entries, Entries{});
  answers({{1}, {2}, {-8, 1}}, false);
  EXPECT_EQ(list(68).status, 1);
}

// Naming a material or property sets the expected-answer sequence from its definition and resets
// the position to 1. In the material cases, values {4, 1} give four entries, 3 then -3 three
// times, closed by 0. A second value of 2 makes them 6 and -6. A first value of 7 or 1 gives only
// {3, 0}.
TEST_F(SpecialKinds, MaterialsAndPropertiesSetUpTheirSequences) {
  attribute(4, 1, "STEEL", {}, {3.0f});
  attribute(3, 1, "SHELL", {}, {2.0f});
  gModCnt.word(kCntMaterials) = 1;
  gModCnt.word(kCntProperties) = 1;
  struct Case {
    std::vector<int32_t> values;
    std::vector<int32_t> entries;
  } materials[] = {
      {{4, 1}, {3, -3, -3, -3, 0}},
      {{4, 2}, {6, -6, -6, -6, 0}},
      {{4, 7}, {3, 0}},
      {{1, 1}, {3, 0}},
  };
  for (const Case& k : materials) {
    attribute(-3, 3, "MD3", k.values);
    // The position 9 before the check shows the check reset it.
    setSequence(9, {});
    const Checked c = check(8, "STEEL");
    EXPECT_EQ(c.check.status, 0);
    EXPECT_EQ(c.check.listValue, 1);
    EXPECT_EQ(gPrpSeq.position, 1);
    EXPECT_EQ(sequence(static_cast<int32_t>(k.entries.size())), k.entries) << k.values[0];
  }
  // A definition that asks for more than 100 entries fills them and ends without a 0.
  attribute(-3, 3, "MD3", {500, 1});
  check(8, "STEEL");
  std::vector<int32_t> full(100, -3);
  full[0] = 3;
  EXPECT_EQ(sequence(100), full);

  // Property definitions count their entries from four values, as the note on the first case works
  // out.
  Case properties[] = {
      {{1, 1, 0, 1}, {3, -3, -3, -3, 0}},  // 1 x 3 + 1 = 4 values
      {{0, 0, 1, 1}, {3, -3, -3, -3, -3, -3, 0}},
      {{0, 0, 0, 2}, {6, -6, -6, -6, 0}},
      {{5, 5, 5, 0}, {3, 0}},
  };
  for (const Case& k : properties) {
    attribute(-2, 2, "PD2", k.values);
    setSequence(9, {});
    EXPECT_EQ(check(9, "SHELL").check.status, 0);
    EXPECT_EQ(sequence(static_cast<int32_t>(k.entries.size())), k.entries) << k.values[0];
  }
}

// Kind 11 and kind 63 accept a load by its definition's sixth value: 11 needs it non-zero and 63
// needs it zero. A refused load leaves the preset sequence {9} untouched.
TEST_F(SpecialKinds, LoadsAndInitialConditionsSetUpTheirSequences) {
  attribute(9, 4, "LO4", {}, {6.0f});
  gModCnt.word(kCntLoads) = 4;
  gVwDflt.word(kSeqFurtherBefore + 11) = 4;
  struct Case {
    std::vector<int32_t> values;
    int32_t kind;
    int32_t status;
    std::vector<int32_t> entries;
  } cases[] = {
      {{2, 1, 0, 3, 0, 1}, 11, 0, {3, -3, -3, -3, -3, -3, -3, -3, 0}},
      {{2, 1, 0, 3, 0, 1}, 63, -1, {9}},
      {{2, 1, 0, 0, 0, 0}, 11, -1, {9}},
      {{2, 1, 0, 0, 0, 0}, 63, 0, {3, -3, 0}},
      {{2, 5, 0, -3, -2, 2}, 11, 0, {3, -2, -1, 1, -1, 1, -3, 0}},
      {{2, 2, 0, 0, 2, 2}, 11, 0, {3, -3, -3, -3, -3, -3, -3, -3, -3, -3, 0}},
      {{3, 0, 0, 0, 0, 1}, 11, 0, {0}},
      {{2, 1, 3, 3, 0, 1}, 63, -1, {9}},
  };
  for (const Case& k : cases) {
    attribute(-5, 6, "LD6", k.values);
    setSequence(9, {9});
    const Checked c = check(k.kind, "LO4");
    EXPECT_EQ(c.check.status, k.status) << k.kind << " " << k.values[1];
    if (k.status == 0) {
      EXPECT_EQ(c.check.listValue, 4);
      EXPECT_EQ(gPrpSeq.position, 1);
    }
    EXPECT_EQ(sequence(static_cast<int32_t>(k.entries.size())), k.entries) << k.kind << " " << k.values[1];
  }
  // Values given already: the next menu 8528 in place of a sequence.
  attribute(-5, 6, "LD6", {2, 1, 3, 3, 0, 1});
  setSequence(9, {9});
  // Presets the menu and a sign of -1 before SPCCHK, so the changes that SPCCHK makes to both can
  // be seen.
  const auto valuesGiven = [](int32_t menu) {
    return checkWith(
        [menu](std::span<const int32_t> line, int32_t f, int32_t l, ArgumentCheck& c) {
          c.nextMenu = menu;
          c.sign = -1;
          SPCCHK(11, line, f, l, 1, c);
        },
        "LO4", 255);
  };
  for (int32_t menu : {8520, 8523}) {
    const Checked c = valuesGiven(menu);
    EXPECT_EQ(c.check.status, 0);
    EXPECT_EQ(c.check.nextMenu, 8528);
    EXPECT_EQ(c.check.sign, 1);
    EXPECT_EQ(gPrpSeq.position, 9);
    EXPECT_EQ(sequence(1), std::vector<int32_t>{9});
  }
  // Menu 8521 is kept. The check then sets up the sequence as usual, moving the position from 9 to
  // 1.
  EXPECT_EQ(valuesGiven(8521).check.nextMenu, 8521);
  EXPECT_EQ(gPrpSeq.position, 1);
}

// Kind 17 takes a definition by its full name or an unambiguous abbreviation. The abbreviation's
// status is the number of characters typed: "MDSTO" gives 5 and "IRON" gives 4. "MDST" fits both
// MD names and is refused.
TEST_F(SpecialKinds, DefinitionsByNameOrAbbreviation) {
  attribute(-3, 1, "MDSTEEL", {2, 1});
  attribute(-3, 2, "MDSTONE", {1, 2});
  attribute(-3, 3, "IRONDEFINITION", {1, 1});
  gModCnt.word(kCntKind36) = 3;
  struct Case {
    int32_t kind;
    const char* token;
    int32_t status, listValue;
    std::vector<int32_t> entries;
  } cases[] = {
      {17, "MDSTEEL", 0, 1, {3, -3, 0}},
      {17, "MDSTO", 5, 2, {6, -6, -6, -6, 0}},
      {17, "MDST", -1, 0, {9}},
      {17, "IRONDEFINITIONS", 0, 3, {3, 0}},  // its first eight characters count
      {17, "IRON", 4, 3, {3, 0}},
      {17, "9IRON", -1, 0, {9}},
  };
  // Three answers with checking on, so the count is four.
  answers({{1}, {2}, {3}}, true);
  for (const Case& k : cases) {
    setSequence(9, {9});
    const Checked c = check(k.kind, k.token);
    EXPECT_EQ(c.check.status, k.status) << k.token;
    EXPECT_EQ(c.check.listValue, k.listValue) << k.token;
    EXPECT_EQ(sequence(static_cast<int32_t>(k.entries.size())), k.entries) << k.token;
  }
  // A step of a definition goes by answer 3: a material, or else a point.
  answers({{1}, {2}, {432}}, true);
  EXPECT_EQ(check(67, "MDSTEEL").check.listValue, 1);
  answers({{1}, {2}, {-9, 1}}, true);
  EXPECT_EQ(check(67, "MDSTEEL").check.status, -1);
  points({"MDSTEEL"});
  answers({{1}, {2}, {3}}, true);
  EXPECT_EQ(check(68, "MDSTEEL").check.listValue, 1);

  // Load definitions: the load's tests, with 8525 for values given.
  attribute(-5, 1, "LDA", {2, 1, 0, 0, 0, 1});
  attribute(-5, 2, "LDB", {2, 1, 3, 0, 0, 0});
  gModCnt.word(kCntKind38) = 2;
  setSequence(9, {9});
  Checked c = check(19, "LDA");
  EXPECT_EQ(c.check.status, 0);
  EXPECT_EQ(sequence(3), (std::vector<int32_t>{3, -3, 0}));
  EXPECT_EQ(check(19, "LDB").check.status, -1);
  EXPECT_EQ(check(64, "LDA").check.status, -1);
  EXPECT_EQ(check(64, "LDB").check.status, -1);  // value 3 is 3
  attribute(-5, 2, "LDB", {2, 1, 3, 0, 0, 1});
  // With menu 8523 preset, "LD" fits both load definitions and is refused. The exact "LDB" passes
  // and moves the menu to 8525.
  c = checkWith(
      [](std::span<const int32_t> line, int32_t f, int32_t l, ArgumentCheck& k) {
        k.nextMenu = 8523;
        SPCCHK(19, line, f, l, 1, k);
      },
      "LD", 255);
  EXPECT_EQ(c.check.status, -1);  // two abbreviations
  c = checkWith(
      [](std::span<const int32_t> line, int32_t f, int32_t l, ArgumentCheck& k) {
        k.nextMenu = 8523;
        SPCCHK(19, line, f, l, 1, k);
      },
      "LDB", 255);
  EXPECT_EQ(c.check.status, 0);
  EXPECT_EQ(c.check.nextMenu, 8525);
}

// ----- Name translation ----------------------------------------------------------------------

TEST_F(SpecialKinds, TranslatedNodeNumbersCancelAPendingMesh) {
  // With translation on, node numbers are moved by the node base: N5 becomes 105 and cancels the
  // open mesh. N101 fails because 101 + 100 is above the highest node, 200. An element base of -3
  // takes E5 to 2.
  translation(1);
  gModCnt.word(kCntHighestNode) = 200;
  gModCnt.word(kCntSavedNodes) = 200;
  gModCnt.word(kCntMeshOpen) = 1;
  gXltSta.nodeBase = 100;
  Checked c = check(14, "N5");
  EXPECT_EQ(MODCNT.word(kCntMeshOpen), 0);  // cancelled
  EXPECT_EQ(c.check.status, 0);
  EXPECT_EQ(c.check.listValue, 105);
  EXPECT_EQ(translated(), "105");
  EXPECT_EQ(check(14, "N101").check.status, -1);
  gXltSta.elementBase = -3;
  c = check(35, "E5");
  EXPECT_EQ(c.check.listValue, 2);
  EXPECT_EQ(translated(), "2");

  // A mesh lock refuses node numbers with -1030 for kinds 14 and 34. With translation off, N5 is
  // again node 5.
  gXltSta.meshLock = 1;
  EXPECT_EQ(check(14, "N5").check.status, -1030);
  EXPECT_EQ(check(34, "N5").check.status, -1030);
  translation(0);
  EXPECT_EQ(check(14, "N5").check.listValue, 5);
}

// A translated "#" name takes the next name of its sequence: "#NEW" becomes L1 and is put in the
// name map, and "#NEXT" becomes L2.
TEST_F(SpecialKinds, TranslatedHashNamesComeFromTheSequences) {
  translation(1);
  Checked c = check(22, "#NEW");
  EXPECT_EQ(c.check.status, 0);
  EXPECT_EQ(c.check.valueCode, 0);
  EXPECT_EQ(c.text(), "L1");
  EXPECT_EQ(mapped("NEW"), "L1");
  EXPECT_EQ(translated(), "L1");
  c = check(22, "#NEXT");
  EXPECT_EQ(c.text(), "L2");
  // A kind that translation forbids; a flag of -1 is cleared.
  gXltSta.kindFlag(2) = 1;
  EXPECT_EQ(check(22, "#OTHER").check.status, -1020);
  EXPECT_EQ(mapped("OTHER"), "-");
  gXltSta.kindFlag(2) = -1;
  EXPECT_EQ(check(22, "#OTHER").check.status, 0);
  EXPECT_EQ(gXltSta.kindFlag(2), 0);
  // A kind of no class keeps the typed name.
  c = check(45, "#FREE");
  EXPECT_EQ(c.text(), "FREE");
  EXPECT_EQ(translated(), "FREE");
  EXPECT_EQ(mapped("FREE"), "-");
}

// An existing-object name typed under translation must be in the map, so unmapped "QQ" is refused.
TEST_F(SpecialKinds, TranslatedNamesGoThroughTheNameMap) {
  translation(1);
  points({"P1"});
  gVwDflt.word(kSeqFurtherBefore + 1) = 1;
  // An existing-object name must be mapped.
  EXPECT_EQ(check(1, "QQ").check.status, -1);
  // A new name is mapped to the next of its sequence and marks the kind's flag.
  gVwDflt.word(kSeqNumberBefore + 1) = 2;
  Checked c = check(21, "CORNER");
  EXPECT_EQ(c.check.status, 0);
  EXPECT_EQ(c.text(), "P2");
  EXPECT_EQ(translated(), "P2");
  EXPECT_EQ(gXltSta.kindFlag(1), -1);
  // Mapped, an existing name is the model's.
  std::string key = "QQ      ", value = "P1      ";
  int32_t status = -1;
  // Once QQ maps to P1, kind 1 finds point 1 through the map.
  NameMapInsert(FText(key), FText(value), status);
  c = check(1, "QQ");
  EXPECT_EQ(c.check.status, 0);
  EXPECT_EQ(c.check.listValue, 1);
  EXPECT_EQ(translated(), "P1");
  // The number kinds of the map give their failure; definitions are not translated.
  EXPECT_EQ(check(73, "IC").check.status, -1010);
  attribute(-3, 1, "MDLONGER", {1, 1});
  gModCnt.word(kCntKind36) = 1;
  c = check(17, "MDLONGERNAME");
  EXPECT_EQ(c.check.status, 0);
  EXPECT_EQ(translated(), "MDLONGER");
}

// Under translation, a "#" reference is moved by the offset held in the register header for its
// array. For points the offset is 2, so "#101" names P3 and "#321" names P5.
TEST_F(SpecialKinds, TranslatedReferencesMoveByTheFileOffset) {
  translation(1);
  points({"P1", "P2", "P3", "P4", "P5"});
  names(18, kCntSets, {"", "SE1", "SE2", "SE3"});
  gRegHed.word(6, 1) = 2;
  gRegHed.word(6, 18) = 1;
  struct Case {
    int32_t kind;
    const char* token;
    int32_t status, listValue;
    std::string text;
  } cases[] = {
      {1, "#101", 0, 3, "P3"},  {21, "#321", 0, 5, "P5"}, {5, "#305", 0, 3, "SE2"},
      {60, "#1260", 0, 12, "-"},  // not moved, not named
  };
  for (const Case& k : cases) {
    // The text is filled with '-' before each case, so the text of an earlier case cannot pass for
    // this one.
    gXltSta.text.fill(codeOf('-'));
    const Checked c = check(k.kind, k.token);
    EXPECT_EQ(c.check.status, k.status) << k.token;
    EXPECT_EQ(c.check.listValue, k.listValue) << k.token;
    if (k.text != "-") {
      EXPECT_EQ(translated(), k.text) << k.token;
    }
  }
  // A record the array does not hold names nothing.
  gRegHed.word(6, 1) = 1000000;
  EXPECT_EQ(check(1, "#101").check.status, -1);
}

// When sequence slot 2 reaches its largest number 9999999, its name L9999999 is given once. The
// next "#" name asks the console, and the reply "LN 5" becomes LN5.
TEST_F(SpecialKinds, TheLastNameOfASequenceAsksForTheNext) {
  translation(1);
  gVwDflt.word(kSeqNumberBefore + 2) = 9999999;
  replies("LN 5\n");
  Checked c = check(22, "#NEW");
  EXPECT_EQ(c.check.status, 0);
  EXPECT_EQ(c.text(), "L9999999");
  EXPECT_EQ(mapped("NEW"), "L9999999");
  c = check(22, "#NEWER");
  EXPECT_EQ(c.text(), "LN5");
  // Cancelled: the sequence stays and its last name is given again.
  gVwDflt.word(kSeqAlphaBefore + 2) = 32000000;
  gVwDflt.word(kSeqNumberBefore + 2) = 9999999;
  // Replying "/" cancels the question. The last name is given again and the alpha word of the
  // sequence stays 32000000.
  replies("/\n");
  EXPECT_EQ(check(22, "#THIRD").text(), "L9999999");
  EXPECT_EQ(seqAlpha(2), 32000000);
}

// ----- Over a definition table -------------------------------------------------------------

// A material table with the header MATL, whose option FIELDS has an integer field that may
// refer to a tcdef object (flag 32) and one that may refer to an scdef object (flag 64);
// material 1 uses it.
class SpecialKindsOverATable : public test::DefinitionFixture {
 protected:
  // Builds the material table of the class note, gives material 1 its values and integer fields,
  // and counts one material.
  void SetUp() override {
    DefinitionFixture::SetUp();
    directory(kMat, {3, 1, 8, 2, 44, 2, 152});
    header(kMat, 1, "MATL", "MATL", {10});
    option(kMat, 1, 10, 0, "PLAIN", {20});
    option(kMat, 2, 20, 4, "FIELDS", {101, 102});
    field(kMat, 1, 101, 1, "I1", 33, {0, 0, 9});
    field(kMat, 2, 102, 1, "I2", 64, {0, 0, 5});
    attribute(4, 1, {1.0f, 8.0f, 0.0f, 0.0f});
    put(number(kArrIntegerValues), 1, {2, 2, 0, 0, 10, 20, 7, 5});
    gModCnt.word(kCntMaterials) = 1;
    // Material 1 is named STEEL.
    Label label = nameOf("STEEL");
    int32_t key = 1, count = 0;
    ATTFND(AttributeMode::Write, label, 4, key, count);
  }
  // Sets the counts of live curves and live kind-40 objects, which decide what the references of
  // the table's fields reach.
  static void live(int32_t curves, int32_t variations) {
    gModCnt.word(kCntCurves) = curves;
    gModCnt.word(kCntKind40) = variations;
  }
  // Checks TOKEN against a 255-blank text store, with NEXTMENU and a sign of -1 preset so that
  // their changes show. The text is reset before return; callers read only status, list value,
  // menu and sign.
  static ArgumentCheck check(int32_t kind, std::string_view token, int32_t nextMenu = 64) {
    const std::vector<int32_t> line = codeLine(token);
    std::vector<int32_t> store(255, kBlank);
    ArgumentCheck c;
    c.text = store;
    c.nextMenu = nextMenu;
    c.sign = -1;
    SPCCHK(kind, line, 1, static_cast<int32_t>(line.size()), 1, c);
    c.text = {};
    return c;
  }
  // Returns the listed texts with blanks trimmed, and STATUS through the reference.
  static std::vector<std::string> list(int32_t kind, int32_t& status) {
    ValueList values(100, 80);
    SPCLST(kind, values, status);
    std::vector<std::string> texts;
    for (int32_t k = 1; k <= values.count; ++k) texts.push_back(values.text(k).trimmed());
    return texts;
  }
};

// A material definition answer list: the next menu depends on which referred kinds are live. A
// live curve alone gives 8187, a variation alone 8189, both 8193, and neither leaves 64. The sign
// is never changed.
TEST_F(SpecialKindsOverATable, AllTakesItsNextMenuFromTheReferencesOfTheHeader) {
  answer(1, 118);
  answer(2, 283);
  answer(3, -8, 1);
  answer(4, -69, 11);
  gMnuCtl.answerCount = 5;
  struct Case {
    int32_t curves, variations, menu;
  } cases[] = {{1, 0, 8187}, {0, 1, 8189}, {1, 1, 8193}, {0, 0, 64}};
  for (const Case& k : cases) {
    live(k.curves, k.variations);
    const ArgumentCheck c = check(40, "ALL");
    EXPECT_EQ(c.status, 0) << k.menu;
    EXPECT_EQ(c.nextMenu, k.menu);
    EXPECT_EQ(c.sign, -1) << "the sign is the one given";
  }
}

// Material STEEL is listed only once a curve is live, since its fields refer to curves.
TEST_F(SpecialKindsOverATable, MaterialsThatReferToLiveObjects) {
  answer(1, 118);
  answer(2, 283);
  gMnuCtl.answerCount = 2;
  int32_t status = -1;
  live(0, 0);
  EXPECT_EQ(list(8, status), std::vector<std::string>{});
  live(1, 0);
  EXPECT_EQ(list(8, status), std::vector<std::string>{"STEEL"});
  EXPECT_EQ(status, 0);
}

// Kind 17 lists and takes the table header MATL, with list value 11 and next menu 8160.
TEST_F(SpecialKindsOverATable, DefinitionKindsWalkTheTable) {
  int32_t status = -1;
  EXPECT_EQ(list(17, status), std::vector<std::string>{"MATL"});
  ArgumentCheck c = check(17, "MATL");
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(c.listValue, 11);
  EXPECT_EQ(c.nextMenu, 8160);
  answer(1, 1);
  answer(2, 2);
  answer(3, 432);
  gMnuCtl.answerCount = 3;
  EXPECT_EQ(list(67, status), std::vector<std::string>{"MATL"});
  EXPECT_EQ(status, 0);
  // A count of four makes the token the fourth answer. "MA" abbreviates MATL with status 2, its
  // two characters.
  gMnuCtl.answerCount = 4;
  c = check(67, "MA");
  EXPECT_EQ(c.status, 2);
  EXPECT_EQ(c.listValue, 11);
  // A material named with the table present sets no sequence.
  gPrpSeq = {};
  gVwDflt.word(kSeqForm) = 0;
  EXPECT_EQ(check(8, "STEEL").status, 0);
  EXPECT_EQ(gPrpSeq.position, 0);
}

}  // namespace
}  // namespace kvr
