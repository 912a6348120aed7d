// SPDX-License-Identifier: MIT
// The texts of the meshing and geometry messages, posted as the routines post them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <string>
#include <vector>

#include "catfixture.h"
#include "messages/meshtext.h"
#include "messages/own/meshtext.h"
#include "modeldb/own/hooks.h"
#include "runtime/codtxt.h"
#include "runtime/msgarg.h"

namespace kvr {
namespace {

using test::Catalogue;
using test::gCalls;
using test::Lines;

// One posted value: a name (two words), a count (through MSGQRL) or a real (its bits).
struct Value {
  // kind selects which of the following fields post() reads.
  enum Kind { Name, Count, Real } kind;
  std::string name = {};
  int32_t count = 0;
  float real = 0.0f;
};
Value name(std::string text) { return {Value::Name, std::move(text), 0, 0.0f}; }
Value count(int32_t n) { return {Value::Count, {}, n, 0.0f}; }
Value real(float x) { return {Value::Real, {}, 0, x}; }

// Packs the four characters starting at from into one word, with the first character in the lowest
// byte. Positions past the end count as blanks. For example, "AB" from 0 gives the bytes 'A', 'B',
// ' ', ' ' from low to high.
int32_t packedWord(const std::string& text, size_t from) {
  uint32_t w = 0;
  // The loop runs from the highest position down, shifting left each time, so the character at
  // from ends up in the low byte.
  for (size_t c = from + 4; c-- > from;) w = (w << 8) | static_cast<unsigned char>(c < text.size() ? text[c] : ' ');
  return static_cast<int32_t>(w);
}

// Posts CODE with VALUES in slot order, the last posting carrying the code.
void post(int32_t code, const std::vector<Value>& values) {
  std::vector<std::pair<bool, int32_t>> words;  // (count, word)
  for (const Value& v : values) {
    if (v.kind == Value::Name) {
      // A name fills two words, characters 0 to 3 and 4 to 7, so any name longer than eight
      // characters is cut.
      words.push_back({false, packedWord(v.name, 0)});
      words.push_back({false, packedWord(v.name, 4)});
    } else if (v.kind == Value::Count) {
      words.push_back({true, v.count});
    } else {
      // A real travels as its bit pattern in an integer word.
      words.push_back({false, std::bit_cast<int32_t>(v.real)});
    }
  }
  // A code with no values is written by MSGQ0 alone.
  if (words.empty()) return MSGQ0(code);
  for (size_t k = 0; k < words.size(); ++k) {
    // Every word but the last is queued under -code. The last word is posted under +code, which
    // writes the message. For example, 2137 with three counts posts -2137, -2137 and then 2137.
    int32_t m = k + 1 == words.size() ? code : -code;
    words[k].first ? MSGQRL(m, words[k].second) : MSGQIN(m, words[k].second);
  }
}

// Adds the leading blank that each message-unit line carries.
Lines unit(std::initializer_list<std::string> lines) {
  Lines out;
  for (const std::string& l : lines) out.push_back(" " + l);
  return out;
}

// Counts calls of the database dump hook in MeshTextsFatalAndCountedForms.
int gDumpCalls = 0;

// Reads back only the lines written since the last mark.
class MeshTexts : public Catalogue {
 protected:
  // Records the current line counts of the unit and both journals, and clears gCalls, so that
  // later checks see only what the next post writes.
  void mark() {
    marks_ = {messages().size(), journal1().size(), journal2().size()};
    gCalls.clear();
  }
  Lines unitSince() { return tail(messages(), marks_[0]); }
  Lines journal1Since() { return tail(journal1(), marks_[1]); }
  Lines journal2Since() { return tail(journal2(), marks_[2]); }

 private:
  static Lines tail(const Lines& all, size_t from) {
    // The min keeps the start inside the file when a file holds fewer lines than were marked.
    return Lines(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end());
  }
  std::array<size_t, 3> marks_{};
};

TEST_F(MeshTexts, MeshTextsFatalAndCountedForms) {
  gDumpCalls = 0;
  // The fatal form must call the dump hook once. The hook is cleared right afterwards so that
  // later posts do not count.
  gMessageDatabaseHooks.dump = [] { ++gDumpCalls; };
  MSGQV4(9, 4, 7, 12);
  gMessageDatabaseHooks.dump = nullptr;
  EXPECT_EQ(gDumpCalls, 1);
  EXPECT_EQ(messages(), unit({"F0000: 9 4 7 12 . Please report error."}));
  EXPECT_EQ(journal1(), (Lines{"  * F0000: 9 4 7 12 . Please report error."}));

  struct Case {
    int32_t code;
    std::vector<Value> values;
    Lines lines;  // as the message unit holds them
  };
  // For 2057 a count of 1 picks the singular words and "does", while larger counts pick plurals
  // and "do". With both counts 0 the line is the bare letter. A count of -1, as for 2138, prints
  // like 0. For 2121 a fourth count of 0 drops the second line.
  const Case cases[] = {
      {2057, {count(1), count(0)}, unit({"E0057: 1 LINE does not have a physical property"})},
      {2057, {count(2), count(1)}, unit({"E0057: 2 LINES and 1 SURFACE do not have a physical property"})},
      {2057, {count(1), count(4)}, unit({"E0057: 1 LINE and 4 SURFACES do not have a physical property"})},
      {2057, {count(0), count(3)}, unit({"E0057: 3 SURFACES do not have a physical property"})},
      {2057, {count(0), count(1)}, unit({"E0057: 1 SURFACE does not have a physical property"})},
      {2057, {count(0), count(0)}, unit({"E"})},
      {2137, {count(2), count(0), count(3)}, unit({"E0137: 2 coordinate systems and  3 shapes deleted during merge"})},
      {2137, {count(1), count(1), count(1)},
       unit({"E0137: 1 coordinate systems,  1 transforms and  1 shapes deleted during merge"})},
      {2137, {count(0), count(0), count(0)}, unit({"E0137: deleted during merge"})},
      {2138, {count(4), count(0), count(1)}, unit({"E0138: 4  constraints  1 loads deleted during merge."})},
      {2138, {count(-1), count(0), count(0)}, unit({"E0138: deleted during merge."})},
      {2161, {count(40), count(42)}, unit({"E0161:Bad number of triangles in initial mesh: 40 . Expected number: 42"})},
      {2121, {count(1), count(2), count(3), count(2)},
       unit({"E0121: 1 points, 2 lines and 3 surfaces merged", "2 bodies became degenerate and were deleted."})},
      {2121, {count(1), count(2), count(3), count(0)}, unit({"E0121: 1 points, 2 lines and 3 surfaces merged"})},
      {2195, {count(1)}, unit({"E0195: General Body Pre-check:-  1 surface has not been amended.",
                               "The surface has a locked mesh attached to it."})},
      {2210, {count(3)}, unit({"E0210:  3 surfaces have been flipped."})},
      {2073, {count(2), count(1)}, unit({"E0073: 2  physical property parameter(s) found outside allowable range"})},
      {2305, {count(7), count(12)},
       unit({"E0305: Error number 7 found while reading hierarchical physical concepts"})},
      {2305, {count(7), count(4)}, unit({"E0305: Error number 7"})},
  };
  for (const Case& c : cases) {
    mark();
    post(c.code, c.values);
    EXPECT_EQ(unitSince(), c.lines) << c.code;
    // After each post the value queue is empty again.
    EXPECT_EQ(MSGARG.count(), 0);
  }
  mark();
  post(2057, {count(0), count(0)});
  post(2121, {count(1), count(2), count(3), count(2)});
  // In journal2 the continuation line of E0121 keeps its seven-blank indent.
  EXPECT_EQ(journal2Since(), (Lines{"  * E", "  * E0121: 1 points, 2 lines and 3 surfaces merged",
                               "  *        2 bodies became degenerate and were deleted."}));
}

TEST_F(MeshTexts, MeshAffectedCountsPrintTheirFirstPartEarly) {
  const std::string first = "E0094:Command will affect up to 5 points, 2 lines";
  // With the third to sixth counts all zero, only the first line is written.
  post(2094, {count(5), count(2), count(0), count(0), count(0), count(0)});
  EXPECT_EQ(messages(), unit({first}));
  EXPECT_EQ(journal1(), (Lines{"  * " + first}));

  const std::string more = "      3 surfaces, 0 bodies and 0 transforms";
  const std::string arcs = "      Including 4 arc lines which will become straight";
  for (int32_t arcCount : {0, 4}) {
    mark();
    post(2094, {count(5), count(2), count(3), count(0), count(arcCount), count(0)});
    // A third count above zero adds the "more" line. On the unit it loses its six-blank indent,
    // which the journals keep.
    Lines want = unit({first, more.substr(6)});
    Lines journal{"  * " + more};
    // The arc line follows only when the fifth count is above zero, so the case with 0 writes two
    // lines and the case with 4 writes three.
    if (arcCount > 0) {
      want.push_back(" " + arcs.substr(6));
      journal.push_back("  * " + arcs);
    }
    EXPECT_EQ(unitSince(), want);
    EXPECT_EQ(journal1Since(), journal);
    EXPECT_EQ(journal2Since(), journal);
  }
}

TEST_F(MeshTexts, MeshNamesTrimmedOrWholeAndSetVariants) {
  struct Case {
    int32_t code;
    std::vector<Value> values;
    Lines lines;
  };
  // Some texts print a name trimmed, like ABC in 2261, and others print its whole eight positions,
  // like "S1      " in 2212. An empty name selects the ALL wording in 2212 and 2211, and drops the
  // "for set" clause in 2218. For 2053 a nonzero third count makes the following name name the
  // section.
  const Case cases[] = {
      {2261, {name("ABC"), name("ABCD"), name("AB")}, unit({"E0261:The surface ABC appears in sets  ABCD and  AB"})},
      {2212, {name("")}, unit({"E0212:ALL the surfaces cannot be oriented consistently."})},
      {2212, {name("S1")}, unit({"E0212:The surfaces in set S1       cannot be oriented consistently."})},
      {2218, {name("S1"), name("")},
       unit({"E0218:The surface  S1        is not a valid reference surface.", "The surface centroid is too close  to the focal point"})},
      {2218, {name("S1"), name("SET")},
       unit({"E0218:The surface  S1        is not a valid reference surface for set SET",
             "The surface centroid is too close  to the focal point"})},
      {2211, {name(""), name("L1"), name("Q")},
       unit({"E0211:Consistent flip not possible on ALL surfaces",
             "The line L1       has been used to define three or more surfaces ."})},
      {2053, {name("BAR1"), count(12), count(0)},
       unit({"E0053: Cannot display reinforcement BAR1     : One reinforcement section is not a bar section"})},
      // The section's name in the two values after the section's.
      {2053, {name("BAR1"), count(12), count(5), name("ABC")},
       unit({"E0053: Cannot display reinforcement BAR1     : Reinforcement section ABC      is not a bar section"})},
      {2076, {name("BAR1"), count(4), count(0)},
       unit({"E0076: Cannot label reinforcement BAR1     : Cannot project point onto surface"})},
      {2074, {count(7), count(0)}, unit({"E0074: Cannot validate reinforcement:"})},
  };
  for (const Case& c : cases) {
    mark();
    post(c.code, c.values);
    EXPECT_EQ(unitSince(), c.lines) << c.code;
  }

  mark();
  // The first name's two words are a zero and a blank code, and with these the line leaves out the
  // body clause.
  MSGQIN(-2030, 0);
  MSGQIN(-2030, kBlankCode);
  post(2030, {name("SURF1")});
  EXPECT_EQ(unitSince(), unit({"E0030: Incorrect definition of body at surface SURF1"}));
  // The journal copy keeps SURF1 padded to its eight positions.
  EXPECT_EQ(journal1Since(), (Lines{"  * E0030: Incorrect definition of body at surface SURF1   "}));
  mark();
  post(2030, {name("BODY"), name("SURF1")});
  EXPECT_EQ(unitSince(), unit({"E0030: Incorrect definition of body BODY     at surface SURF1"}));

  mark();
  gCalls.clear();
  post(1323, {name("ABC")});
  // W0323 goes through the hook. handed() shows both texts trimmed, but the journal's second line
  // keeps an extra blank.
  EXPECT_EQ(test::Catalogue::handed(),
            (Lines{"W0323:  ABC      is not an independent part of the display", "so it cannot be removed from it."}));
  EXPECT_EQ(journal2().back(), "  *  so it cannot be removed from it.");
}

TEST_F(MeshTexts, MeshValueSelectedTexts) {
  gModWrk = 0;
  struct Case {
    int32_t code;
    std::vector<Value> values;
    Lines lines;
  };
  // The real selects the variant: -2.0 gives the v-direction text with "removed", and 1.0 gives
  // the u-direction text with "appended". 5.0 and 0.0 give the bare letter, and 0.0 also drops the
  // second line. For 2183, 0.5 prints as " .5".
  const Case cases[] = {
      {2295, {real(-2.0f)}, unit({"E0295: Minimum limit in v-direction exceeds maximum limit.", "No parts removed from set."})},
      {2295, {real(1.0f)}, unit({"E0295: Minimum limit in u-direction exceeds maximum limit.", "No parts appended to set."})},
      {2295, {real(5.0f)}, unit({"E", "No parts appended to set."})},
      {2295, {real(0.0f)}, unit({"E"})},
      {2326, {real(22.0f)}, unit({"E0326: Cannot locate nodes in pick list."})},
      {2326, {real(5.0f)}, unit({"E0326: Cannot locate requested item in pick list."})},
      {2037, {count(2)}, unit({"E0037:Cut-point not found. bad start point? (max iterations)"})},
      {2037, {count(4)}, unit({"E0037:Cut-point not found."})},
      {2183, {real(0.5f)}, unit({"E0183:Invalid meshing density :  .5"})},
      {2043, {count(3), count(7)},
       unit({"E0043: Inadequate work array for command. Contact your support centre.",
             "LLCORF is currently set at 0 but it needs to be 5"})},
      {2139, {count(3), count(10), count(20)},
       unit({"E0139: Contact your support centre to get faster merging of surface data.",
             "LLCORF needs to be increased from  10 to  20"})},
      {2159, {name("BIN"), count(2)}, unit({"E0159:Setting BINSET for unmeshable parts to BIN      from existing database"})},
  };
  for (const Case& c : cases) {
    mark();
    post(c.code, c.values);
    EXPECT_EQ(unitSince(), c.lines) << c.code;
  }
}

TEST_F(MeshTexts, MeshNumbersWithoutTextAndTheWholeRange) {
  // These codes have no text, so nothing reaches a writer even with a value queued, and the queue
  // is still emptied.
  for (int32_t code : {2260, 2268, 2269, 2339, 2197, 2199}) {
    gCalls.clear();
    MSGQIN(-code, 7);
    MSGQ0(code);
    EXPECT_TRUE(gCalls.empty()) << code;
    EXPECT_EQ(MSGARG.count(), 0) << code;
  }
  mark();
  for (int32_t code : {2338, 2128, 2344}) MSGQ0(code);
  // 2338 gives the bare letter, while 2128 and 2344 give their tag alone.
  EXPECT_EQ(unitSince(), unit({"E", "E0128:", "E0344:"}));
  // The journal copy keeps the blank after the colon, which the unit line drops.
  EXPECT_EQ(journal1().back(), "  * E0344: ");

  int32_t written = 0;
  for (int32_t n = 0; n <= 349; ++n) {
    gCalls.clear();
    // The queue is filled to its limit with blank codes, so every text finds as many values as it
    // reads.
    for (int32_t k = 0; k < MsgArg::kMaxValues; ++k) MSGQIN(-(2000 + n), kBlankCode);
    MSGQ0(2000 + n);
    written += gCalls.empty() ? 0 : 1;
  }
  EXPECT_EQ(written, 344);
}

}  // namespace
}  // namespace kvr
