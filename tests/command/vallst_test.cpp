// SPDX-License-Identifier: MIT
#include "command/vallst.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cmdfixture.h"
#include "runtime/iomode.h"
#include "runtime/own/iomode.h"

namespace kvr {
namespace {

using test::Lines;

// The helpers write graph files into the fixture's directory, read them with GRFRD2, turn value
// lists into comparable entries, set answer 4 or a name slot, and run VALCHK on one token.
class TypedArguments : public test::CommandFixture {
 protected:
  // Writes LINES as the graph file NAME and answers its path.
  std::string graphFile(const std::string& name, const std::vector<std::string>& lines) {
    std::string bytes;
    // Each line ends with a newline, the last one included.
    for (const std::string& l : lines) bytes += l + "\n";
    test::writeFile(dir.file(name), bytes);
    return dir.file(name);
  }

  struct Read {
    // Both start at -9 so an output the call never writes shows up as a mismatch.
    int32_t status = -9;
    int32_t columns = -9;
  };
  static Read read(const std::string& name, ValueList& list, int32_t quiet = 0) {
    Read r;
    // The file name goes in as a 255-character text.
    FixedText text(255, name);
    GRFRD2(text, list, quiet, r.columns, r.status);
    return r;
  }

  // Entry K of LIST as (kind, value, trimmed text).
  struct Entry {
    int32_t kind;
    int32_t value;
    std::string text;
    bool operator==(const Entry&) const = default;
  };
  static Entry entry(ValueList& list, int32_t k) {
    // Entries are numbered from 1, and the text is trimmed so the 80-character padding drops out.
    return {list.kind(k), list.value(k), list.text(k).trimmed()};
  }
  static std::vector<Entry> entries(ValueList& list) {
    std::vector<Entry> all;
    for (int32_t k = 1; k <= list.count; ++k) all.push_back(entry(list, k));
    return all;
  }

  // LIST filled with COUNT entries "V1", "V2", ...
  static void fill(ValueList& list, int32_t count) {
    // Kind -110 marks filler entries, distinct from the kind -203 column entries that a file read
    // adds.
    for (int32_t k = 1; k <= count; ++k) list.append(-110, 2, "V" + std::to_string(k));
  }

  // Answer 4 of the current command names TEXT.
  static void answerFourNames(const std::string& text) {
    int32_t status = -1;
    // Stores TEXT as answer 4, which is where VALLST of kind 203 and ANSFIL take the file name
    // from.
    P4ITEM(4, storeText(text, 1), status);
    ASSERT_EQ(status, 0);
  }

  static void setSlot(int32_t k, const std::string& name) {
    auto& slot = gIoMode.nameSlot(k);
    // Only the first name.size() codes are written, and the count tells readers where the name
    // ends.
    for (size_t j = 0; j < name.size(); ++j) slot.codes[j] = codeOf(name[j]);
    slot.count = static_cast<int32_t>(name.size());
  }

  // VALCHK of TOKEN (the whole line) for KIND, next menu 64 and sign -1 coming in, with
  // ROOM positions of the text store left.
  struct Checked {
    ArgumentCheck check;
    std::vector<int32_t> text;
  };
  static Checked check(int32_t kind, const std::string& token, size_t room = 255) {
    Checked c;
    // The text store starts as ROOM blank codes, which limits how much VALCHK can copy.
    c.text.assign(room, kBlankCode);
    c.check.text = c.text;
    c.check.nextMenu = 64;
    c.check.sign = -1;
    const std::vector<int32_t> line = codes(token);
    // The token spans the whole line, from position 1 to its length.
    VALCHK({}, kind, line, 1, static_cast<int32_t>(line.size()), 4, c.check);
    return c;
  }

  static const std::vector<std::string> kTimeAndStress;
};

// Three COL lines come before the first number line, so "COL, LATE" after it is never read; the
// second "COL, TIME" repeats the first.
const std::vector<std::string> TypedArguments::kTimeAndStress = {
    "kavro graph format #2 (test)", "COL, TIME", "COL: STRESS-XX-MAXIMUM", "COL, TIME",
    "1.0 2.0", "COL, LATE"};

TEST_F(TypedArguments, GraphFileColumnsUpToTheFirstNumber) {
  ValueList list(100, 80);
  const Read r = read(graphFile("g.grf", kTimeAndStress), list);
  EXPECT_EQ(r.status, 0);
  // All three COL lines count as columns, even though the repeated TIME gives no second entry.
  EXPECT_EQ(r.columns, 3);
  // Each value is the name's length: TIME gives 4, and STRESS-XX-MAXIMUM is cut to 12 characters.
  EXPECT_EQ(entries(list), (std::vector<Entry>{{-203, 4, "TIME"}, {-203, 12, "STRESS-XX-MA"}}));
  EXPECT_EQ(messages(), Lines{});
}

TEST_F(TypedArguments, GraphFileLinesAndTheirColumns) {
  struct Case {
    std::vector<std::string> body;  // the lines after the header
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{"COL, lower"}, {"LOWER"}},
      {{"COLUMN; A B"}, {"A"}},
      {{"XCOL, A"}, {}},
      {{"COL, , A"}, {}},                // a second separator ends the line
      {{"COL X Y: Z"}, {"Z"}},           // tokens before the separator are skipped
      {{"COL, 5 Z"}, {"Z"}},             // after it a number is skipped, not the end
      {{"COL, AB*.CD"}, {"AB"}},         // the text ends at the terminator
      {{"COL, #NAME"}, {"NAME"}},        // a leading "#" is passed over
      {{"COL, ! A"}, {}},                // the rest of the line is a comment
      {{"COL, A", "", "COL, B"}, {"A", "B"}},
      {{"COL, A", "NAME 7", "COL, B"}, {"A"}},  // the number ends the header part
      {{"COL, " + std::string(300, 'Q')}, {"QQQQQQQQQQQQ"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> file{"KAVRO GRAPH FORMAT #2"};
    file.insert(file.end(), c.body.begin(), c.body.end());
    ValueList list(100, 80);
    // Quiet flag 1 keeps these cases out of the message file.
    const Read r = read(graphFile("c.grf", file), list, 1);
    std::vector<std::string> names;
    for (int32_t k = 1; k <= list.count; ++k) names.push_back(list.text(k).trimmed());
    EXPECT_EQ(names, c.names) << c.body.front();
    // A body that yields no name answers 3, the same as a file without header lines.
    EXPECT_EQ(r.status, c.names.empty() ? 3 : 0) << c.body.front();
  }
}

TEST_F(TypedArguments, CommentsAndAHashComeBeforeTheHeader) {
  ValueList list(100, 80);
  // Comment lines, blank lines and a leading "#" may come before the header, and the header line
  // may carry more text after the format.
  const Read r = read(graphFile("h.grf", {"! comment", "", "* also", "# KAVRO GRAPH FORMAT #2 and more",
                                          "COL, A"}),
                      list);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(entries(list), (std::vector<Entry>{{-203, 1, "A"}}));
}

TEST_F(TypedArguments, GraphFileFaultsAndTheirMessages) {
  struct Case {
    std::vector<std::string> lines;
    int32_t status;
    const char* message;
  };
  // A number line before any COL line answers 3, while a missing, wrong or late header answers 1.
  const Case cases[] = {
      {{"KAVRO GRAPH FORMAT #2", "1.0 2.0", "COL, A"}, 3, " E3140: No header lines found in file"},
      {{"COL, A"}, 1, " E3110: Incompatible file format"},
      {{"KAVRO GRAPH FORMAT #1", "COL, A"}, 1, " E3110: Incompatible file format"},
      {{"", "! only a comment"}, 1, " E3110: Incompatible file format"},
      {{"1.0 KAVRO GRAPH FORMAT #2"}, 1, " E3110: Incompatible file format"},
  };
  for (const Case& c : cases) {
    for (int32_t quiet : {0, 1, 3}) {
      ValueList list(100, 80);
      // The entry already in the list must survive every failing read.
      list.append(-110, 1, "X");
      const Read r = read(graphFile("f.grf", c.lines), list, quiet);
      EXPECT_EQ(r.status, c.status) << c.lines.front();
      EXPECT_EQ(list.count, 1) << c.lines.front();
    }
    // Only the call with quiet flags 0 speaks.
    EXPECT_EQ(messages(), Lines{c.message}) << c.lines.front();
    // Closing and reopening the message unit lets the next case's expectation see only its own
    // message.
    io::unitClose(kMessageUnit);
    openUnit(kMessageUnit, "messages.txt");
  }
}

TEST_F(TypedArguments, AFullListEndsWithTheHeaderPlaceholder) {
  const std::string name = graphFile("g.grf", kTimeAndStress);
  ValueList nearly(100, 80);
  fill(nearly, 99);
  // With one free place left, the read answers 2 and fills it with the placeholder "'header'" of
  // kind 5 and value 8, not with TIME.
  Read r = read(name, nearly);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(nearly.count, 100);
  EXPECT_EQ(entry(nearly, 100), (Entry{5, 8, "'header'"}));

  ValueList full(100, 80);
  fill(full, 100);
  // With no room at all, the read still answers 2 and leaves entry 100 as it was.
  r = read(name, full);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(full.count, 100);
  EXPECT_EQ(entry(full, 100), (Entry{-110, 2, "V100"}));
  EXPECT_EQ(messages(), Lines{});

  // A column equal to an entry of an earlier call is no duplicate of this one.
  ValueList earlier(100, 80);
  earlier.append(-203, 4, "TIME");
  // TIME is added again beside the earlier one, then STRESS-XX-MA, giving 3, because repeats are
  // checked only against columns of the same call.
  r = read(name, earlier);
  EXPECT_EQ(earlier.count, 3);
}

TEST_F(TypedArguments, AFileThatCannotBeOpened) {
  ValueList list(100, 80);
  // A path that cannot be opened gives status 1 and E3380, and the list stays empty.
  Read r = read(dir.file("absent.grf"), list);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(messages(), Lines{" E3380: Failed to open input file"});

  // With quiet flag 1, the second failure adds no message.
  r = read(dir.file("absent.grf"), list, 1);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(messages(), Lines{" E3380: Failed to open input file"});

  // The name "'file'" is not opened: the read appends the placeholder and answers 0.
  r = read("'file'", list);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(entries(list), (std::vector<Entry>{{5, 8, "'header'"}}));
  ValueList full(1, 80);
  fill(full, 1);
  // Unlike a real file, "'file'" on a full list answers 0 and changes nothing.
  r = read("'file'", full);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(entry(full, 1), (Entry{-110, 2, "V1"}));
}

TEST_F(TypedArguments, TheColumnKindReadsTheFileOfAnswerFour) {
  ValueList list(100, 80);
  answerFourNames(dir.file("missing.grf"));
  int32_t status = -9;
  // A missing file named by answer 4 answers 1 with E3100, and the list stays empty.
  VALLST({}, 203, list, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(messages(), Lines{" E3100: Cannot find specified file"});

  // Double quotes around the name are dropped.
  answerFourNames("\"" + graphFile("g.grf", kTimeAndStress) + "\"");
  VALLST({}, 203, list, status);
  EXPECT_EQ(status, 0);
  // Two columns, TIME and STRESS-XX-MA, are appended to the empty list.
  EXPECT_EQ(list.count, 2);

  answerFourNames("'file'");
  VALLST({}, 203, list, status);
  EXPECT_EQ(status, 0);
  // The placeholder goes after the two columns already listed, as entry 3.
  EXPECT_EQ(entry(list, 3), (Entry{5, 8, "'header'"}));
  EXPECT_EQ(messages(), Lines{" E3100: Cannot find specified file"});
}

TEST_F(TypedArguments, AnsfilGivesTheNameAndWhetherItIsMissing) {
  const std::string path = graphFile("g.grf", {});
  answerFourNames(path);
  FixedText name(255);
  std::array<int32_t, 300> line{};
  int32_t missing = -1;
  // Answer 4 is read with at most 255 characters into both the text and the code line, and missing
  // is 0 because the file exists.
  ANSFIL(4, 255, name, line, missing);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(name.trimmed(), path);
  EXPECT_EQ(chars(line, 1, static_cast<int32_t>(path.size())), path);
  // The position right after the path is set to a blank code.
  EXPECT_EQ(line[path.size()], kBlankCode);
  EXPECT_EQ(line[255], 0);  // beyond the maximum nothing is touched

  // Cut to the maximum: the first three characters name no file.
  ANSFIL(4, 3, name, line, missing);
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(name.trimmed(), path.substr(0, 3));
}

TEST_F(TypedArguments, NameKindsReadTheirSlot) {
  ValueList list(100, 80);
  int32_t status = -9;
  // Kind 201 reads name slot 2, that is the kind minus 199; while the slot is empty it lists one
  // entry of value 0 with blank text, and the token "A" answers -1.
  VALLST({}, 201, list, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(entries(list), (std::vector<Entry>{{-201, 0, ""}}));
  EXPECT_EQ(check(201, "A").check.status, -1);

  setSlot(2, "ABC");
  setSlot(3, "XY");
  VALLST({}, 201, list, status);
  VALLST({}, 202, list, status);
  // Kind 250 maps to slot 51.
  VALLST({}, 250, list, status);  // slot 51: beyond the table, empty
  EXPECT_EQ(entry(list, 2), (Entry{-201, 3, "ABC"}));
  EXPECT_EQ(entry(list, 3), (Entry{-202, 2, "XY"}));
  EXPECT_EQ(entry(list, 4), (Entry{-250, 0, ""}));

  struct Case {
    int32_t kind;
    const char* token;
    int32_t status;
    int32_t listValue;
  };
  // The list value is the kind minus 198 (3, 4, 52) whatever the status: "ABC" matches exactly and
  // gives 0, the shorter "ab" and "x" give 2 and 1, and longer or unrelated tokens give -1.
  const Case cases[] = {{201, "ab", 2, 3}, {201, "ABC", 0, 3}, {201, "ABCD", -1, 3},
                        {201, "X", -1, 3}, {202, "x", 1, 4},   {250, "A", -1, 52}};
  for (const Case& c : cases) {
    const Checked r = check(c.kind, c.token);
    EXPECT_EQ(r.check.status, c.status) << c.token;
    // Value code and operator come out as 1 for every name kind, and the next menu and sign come
    // back as they were given.
    EXPECT_EQ(r.check.valueCode, 1) << c.token;
    EXPECT_EQ(r.check.oper, 1) << c.token;
    EXPECT_EQ(r.check.listValue, c.listValue) << c.token;
    EXPECT_EQ(r.check.nextMenu, 64) << c.token;
    EXPECT_EQ(r.check.sign, -1) << c.token;
  }

  ValueList full(1, 80);
  fill(full, 1);
  VALLST({}, 201, full, status);
  // A full list answers 2 and gets no new entry.
  EXPECT_EQ(status, 2);
  EXPECT_EQ(full.count, 1);
}

TEST_F(TypedArguments, AColumnAnswerIsAnyTextOfTwelveCodes) {
  // Kind 203 takes any token of up to 12 codes: status 0, value code 0, list value 12 for its
  // length, and the token copied upper-cased into the store.
  Checked r = check(203, "abcdefghijkl");
  EXPECT_EQ(r.check.status, 0);
  EXPECT_EQ(r.check.valueCode, 0);
  EXPECT_EQ(r.check.oper, 1);
  EXPECT_EQ(r.check.real, 0.0f);
  EXPECT_EQ(r.check.listValue, 12);
  // The 13th position stays blank, so exactly 12 codes were written.
  EXPECT_EQ(chars(r.text, 1, 13), "ABCDEFGHIJKL ");
  EXPECT_EQ(r.check.nextMenu, 64);
  EXPECT_EQ(r.check.sign, -1);

  // Thirteen codes are too many: the status is -1 and nothing is copied.
  r = check(203, "ABCDEFGHIJKLM");
  EXPECT_EQ(r.check.status, -1);
  EXPECT_EQ(r.text[0], kBlankCode);

  // The copy stops where the answer text store ends.
  r = check(203, "ABCDEFGHIJKL", 5);
  EXPECT_EQ(r.check.status, 0);
  EXPECT_EQ(r.check.listValue, 5);
  EXPECT_EQ(chars(r.text, 1, 5), "ABCDE");
}

TEST_F(TypedArguments, KindsOfOtherFamiliesReachTheirBuilders) {
  // A special kind offers its keyword (kind 100 has none); the property words expect
  // nothing at load, and no analysis program is switched on. None takes "ANY" here.
  struct Case {
    int32_t kind;
    std::vector<std::string> texts;
  } cases[] = {{1, {"'point-old'"}}, {100, {""}}, {301, {}}, {400, {}},
               {401, {}},            {402, {}},   {403, {}}, {405, {}}};
  for (const Case& c : cases) {
    ValueList list(100, 80);
    int32_t status = -9;
    VALLST({}, c.kind, list, status);
    EXPECT_EQ(status, 0) << c.kind;
    std::vector<std::string> texts;
    for (int32_t k = 1; k <= list.count; ++k) texts.push_back(list.text(k).trimmed());
    EXPECT_EQ(texts, c.texts) << c.kind;
    // Every kind here refuses "ANY".
    EXPECT_EQ(check(c.kind, "ANY").check.status, -1) << c.kind;
  }
  EXPECT_EQ(messages(), Lines{});
}

TEST_F(TypedArguments, TheCheckLeavesTheCommandLineAlone) {
  const std::vector<int32_t> line = codes("x abc y");
  std::vector<int32_t> text(255, kBlankCode);
  ArgumentCheck c;
  c.text = text;
  // The token is positions 3 to 5, "abc"; VALCHK copies it upper-cased into the store while the
  // line keeps its lower case.
  VALCHK({}, 203, line, 3, 5, 1, c);
  EXPECT_EQ(chars(line, 1, 7), "x abc y");
  EXPECT_EQ(chars(text, 1, 3), "ABC");
}

}  // namespace
}  // namespace kvr
