// SPDX-License-Identifier: MIT
#include "runtime/nxttkn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/chrset.h"
#include "runtime/codtxt.h"

namespace {

using kvr::NXTTKN;

// A code line holding TEXT, one character per word.
std::vector<int32_t> codes(const std::string& text) {
  std::vector<int32_t> line;
  // Each character becomes its code from kvr::codeOf, one per word, as NXTTKN reads a line.
  for (char c : text) line.push_back(kvr::codeOf(c));
  return line;
}

struct Token {
  int32_t kind = -99;
  int32_t first = -99;
  int32_t last = -99;
  int32_t ivalue = -99;
  float rvalue = -99.0f;
};

// The token of TEXT from START to the end of the text in MODE; out-arguments start at
// -99 so that those the lexer leaves alone show.
Token lex(const std::string& text, int32_t mode, int32_t start = 1) {
  std::vector<int32_t> line = codes(text);
  Token t;
  // The end passed is the text's length, so a token may run to the last character.
  NXTTKN(line, start, static_cast<int32_t>(line.size()), mode, t.kind, t.first, t.last,
         t.ivalue, t.rvalue);
  return t;
}

class Nxttkn : public ::testing::Test {
 protected:
  // CHRSET runs before each test, so every NXTTKN call here follows it.
  void SetUp() override { kvr::CHRSET(); }
};

TEST_F(Nxttkn, IntegersInEachMode) {
  // Number mode answers kTokenReal even for a whole number, yet fills both the integer and the
  // real value.
  Token t = lex("12", kvr::kLexNumber);
  EXPECT_EQ(t.kind, kvr::kTokenReal);
  EXPECT_EQ(t.ivalue, 12);
  EXPECT_EQ(t.rvalue, 12.0f);

  // Name mode takes digits as text and writes no integer value.
  t = lex("12", kvr::kLexName);
  EXPECT_EQ(t.kind, kvr::kTokenText);
  EXPECT_EQ(t.first, 1);
  EXPECT_EQ(t.last, 2);
  EXPECT_EQ(t.ivalue, -99);

  // Leading blanks are skipped, and first and last are the 1-based positions 3 and 4 of the
  // digits.
  t = lex("  12  ", kvr::kLexInteger);
  EXPECT_EQ(t.kind, kvr::kTokenInteger);
  EXPECT_EQ(t.first, 3);
  EXPECT_EQ(t.last, 4);
  EXPECT_EQ(t.ivalue, 12);
  EXPECT_EQ(t.rvalue, 12.0f);

  t = lex("-7", kvr::kLexInteger);
  EXPECT_EQ(t.kind, kvr::kTokenInteger);
  EXPECT_EQ(t.ivalue, -7);
}

TEST_F(Nxttkn, KindsOfTokensThatAreNoNumberOfTheMode) {
  struct Case {
    const char* text;
    int32_t mode;
    int32_t kind;
  };
  // In every row the token spans the whole text and no integer is written. 2147483640 is one above
  // the largest integer accepted (next test), so it is not an integer in integer mode and a bad
  // number in number mode.
  const Case cases[] = {
      {"1.5", kvr::kLexInteger, kvr::kTokenNotInteger},
      {"1-", kvr::kLexInteger, kvr::kTokenBadNumber},
      {"1x", kvr::kLexInteger, kvr::kTokenNotInteger},
      {"E5", kvr::kLexNumber, kvr::kTokenBadNumber},
      {"1.5.", kvr::kLexNumber, kvr::kTokenBadNumber},
      {"2147483640", kvr::kLexInteger, kvr::kTokenNotInteger},
      {"2147483640", kvr::kLexNumber, kvr::kTokenBadNumber},
      {"99999999999", kvr::kLexInteger, kvr::kTokenNotInteger},
      {".", kvr::kLexInteger, kvr::kTokenNotInteger},
  };
  for (const Case& c : cases) {
    Token t = lex(c.text, c.mode);
    EXPECT_EQ(t.kind, c.kind) << c.text << " mode " << c.mode;
    EXPECT_EQ(t.first, 1) << c.text;
    EXPECT_EQ(t.last, static_cast<int32_t>(std::string(c.text).size())) << c.text;
    EXPECT_EQ(t.ivalue, -99) << c.text;
  }
}

TEST_F(Nxttkn, LargestIntegerThatConverts) {
  // 2147483639 is the largest accepted, although INT32_MAX is 2147483647.
  Token t = lex("2147483639", kvr::kLexInteger);
  EXPECT_EQ(t.kind, kvr::kTokenInteger);
  EXPECT_EQ(t.ivalue, 2147483639);
}

TEST_F(Nxttkn, RealsInMode3) {
  struct Case {
    const char* text;
    float value;
  };
  const float largest = std::numeric_limits<float>::max();
  // The exponent is held within 38 either way, so 1e400 gives 1.0e38 and 1e-400 gives 1.0e-38. A
  // result above float's maximum is held there: 5E38 is 5 times 10 to the 38, above about 3.4e38.
  // "1E" with no digits keeps 1.0.
  const Case cases[] = {
      {"1.5E-3", 0.0015f}, {"5.", 5.0f},         {".5", 0.5f},   {"1E5", 100000.0f},
      {"1e400", 1.0e38f},  {"1e-400", 1.0e-38f}, {"1E", 1.0f},   {"-2.25", -2.25f},
      {"+.125e+1", 1.25f}, {"5E38", largest},    {"-9e99999999999", -largest},
  };
  for (const Case& c : cases) {
    Token t = lex(c.text, kvr::kLexNumber);
    EXPECT_EQ(t.kind, kvr::kTokenReal) << c.text;
    EXPECT_FLOAT_EQ(t.rvalue, c.value) << c.text;
    EXPECT_EQ(t.ivalue, -99) << c.text;  // a real sets no integer
  }
  // A lone "-" is the real -0.0 with its sign bit set. A lone "+" in integer mode is also a real.
  Token minus = lex("-", kvr::kLexNumber);
  EXPECT_EQ(minus.kind, kvr::kTokenReal);
  EXPECT_TRUE(std::signbit(minus.rvalue));
  EXPECT_EQ(lex("+", kvr::kLexInteger).kind, kvr::kTokenReal);
}

TEST_F(Nxttkn, WalksALineTokenByToken) {
  std::vector<int32_t> line = codes("NODE;5 /X/Y A/B");
  const int32_t end = static_cast<int32_t>(line.size());
  int32_t kind = 0, first = 0, last = 0, ivalue = 0;
  float rvalue = 0.0f;
  struct Step {
    int32_t kind;
    int32_t first;
    int32_t last;
  };
  // In the line, NODE is 1 to 4, ";" is 5, "5" is 6, "/X/Y" is 8 to 11, "A" is 13 and "/B" is 14
  // to 15. The blanks at 7 and 12 are skipped.
  const Step steps[] = {{1, 1, 4}, {4, 5, 5}, {1, 6, 6}, {1, 8, 11}, {1, 13, 13}, {1, 14, 15}};
  int32_t start = 1;
  for (const Step& s : steps) {
    NXTTKN(line, start, end, kvr::kLexName, kind, first, last, ivalue, rvalue);
    EXPECT_EQ(kind, s.kind) << "from " << start;
    EXPECT_EQ(first, s.first) << "from " << start;
    EXPECT_EQ(last, s.last) << "from " << start;
    // Each call starts one past the previous token's last position.
    start = last + 1;
  }
  NXTTKN(line, start, end, kvr::kLexName, kind, first, last, ivalue, rvalue);
  // Only the end is left, so the kind is kTokenNone.
  EXPECT_EQ(kind, kvr::kTokenNone);
}

TEST_F(Nxttkn, SingleCharacterTokens) {
  struct Case {
    const char* text;
    int32_t kind;
  };
  // The kinds are ";" 4, ":" 5, "," 6, "=" 7, "*" and "!" 8, and "$" 9. A slash before a blank or
  // the end is -1, and a doubled slash is -11, spanning only position 1.
  const Case cases[] = {{";", 4}, {":", 5}, {",", 6}, {"=", 7}, {"*", 8}, {"!", 8}, {"$", 9},
                        {"/ X", -1}, {"/", -1}, {"// X", -11}, {"//", -11}};
  for (const Case& c : cases) {
    Token t = lex(c.text, kvr::kLexInteger);
    EXPECT_EQ(t.kind, c.kind) << c.text;
    EXPECT_EQ(t.first, 1) << c.text;
    EXPECT_EQ(t.last, 1) << c.text;
  }
  // In name mode "//X" is one text token of three characters.
  Token t = lex("//X", kvr::kLexName);
  EXPECT_EQ(t.kind, kvr::kTokenText);
  EXPECT_EQ(t.last, 3);
  // A double quote is an ordinary first character in mode 1 and ends the token later.
  t = lex("\"ab c\"", kvr::kLexName);
  EXPECT_EQ(t.kind, kvr::kTokenText);
  EXPECT_EQ(t.last, 3);
}

TEST_F(Nxttkn, NothingLeftOnTheLine) {
  // An all-blank line answers none, with first and last both at the end, position 10.
  Token t = lex("          ", kvr::kLexInteger);
  EXPECT_EQ(t.kind, kvr::kTokenNone);
  EXPECT_EQ(t.first, 10);
  EXPECT_EQ(t.last, 10);
  EXPECT_EQ(t.ivalue, -99);

  // A start beyond the end leaves the token start untouched.
  t = lex("AB", kvr::kLexName, 3);
  EXPECT_EQ(t.kind, kvr::kTokenNone);
  EXPECT_EQ(t.first, -99);
  // last is still set to the end, 2, though nothing was read.
  EXPECT_EQ(t.last, 2);
}

TEST_F(Nxttkn, NeverReadsOutsideTheLine) {
  std::vector<int32_t> line = codes(" 42");
  Token t;
  // An end beyond the line's words and a start below 1 stay inside the line.
  NXTTKN(line, 0, 255, kvr::kLexInteger, t.kind, t.first, t.last, t.ivalue, t.rvalue);
  EXPECT_EQ(t.kind, kvr::kTokenInteger);
  EXPECT_EQ(t.first, 2);
  EXPECT_EQ(t.last, 3);
  EXPECT_EQ(t.ivalue, 42);
}

// One token from a start position in one mode, with what each out-argument must hold
// afterwards (-99: left as the caller had it).
struct TokenCase {
  const char* text;
  int32_t mode;
  int32_t start;
  int32_t kind;
  int32_t first;
  int32_t last;
  int32_t ivalue;
  float rvalue;
};

constexpr int32_t U = -99;         // an out-argument the kind does not name
constexpr float R = -99.0f;        // the same for the real value
constexpr float kMax = std::numeric_limits<float>::max();

TEST_F(Nxttkn, TokensOfEveryMode) {
  // The columns are text, mode and start, then kind, first, last, ivalue and rvalue. In mode 0,
  // "12:30" from 1 is the integer 12 over positions 1 to 2, while mode 8 makes all five characters
  // a bad number, -3. "2147483640" falls back to text in modes 0, 8 and 9.
  const TokenCase cases[] = {
      // Integers and reals.
      {"  12  ", 0, 1, 2, 3, 4, 12, 12.0f},
      {"  12  ", 1, 1, 1, 3, 4, U, R},
      {"12", 3, 1, 3, 1, 2, 12, 12.0f},
      {"12", 8, 1, 2, 1, 2, 12, 12.0f},
      {"-7", 2, 1, 2, 1, 2, -7, -7.0f},
      {"1.5", 2, 1, -2, 1, 3, U, R},
      {".", 2, 1, -2, 1, 1, U, R},
      {"1-", 2, 1, -3, 1, 2, U, R},
      {"1.5E-3", 0, 1, 3, 1, 6, U, 0.0015f},
      {"1.5E-3", 3, 1, 3, 1, 6, U, 0.0015f},
      {".5", 0, 1, 3, 1, 2, U, 0.5f},
      {"1E", 0, 1, 3, 1, 2, U, 1.0f},
      {"1e400", 0, 1, 3, 1, 5, U, 1.0e38f},
      {"1e-400", 9, 1, 3, 1, 6, U, 1.0e-38f},
      {"1e400", 8, 1, 3, 1, 5, U, 1.0e38f},
      {"E5", 0, 1, 1, 1, 2, U, R},
      {"E5", 3, 1, -3, 1, 2, U, R},
      {"E5", 8, 1, -3, 1, 2, U, R},
      {"2147483639", 0, 1, 2, 1, 10, 2147483639, 2147483639.0f},
      {"2147483640", 0, 1, 1, 1, 10, U, R},
      {"2147483640", 8, 1, 1, 1, 10, U, R},
      {"2147483640", 9, 1, 1, 1, 10, U, R},
      {"2147483640", 2, 1, -2, 1, 10, U, R},
      {"2147483640", 3, 1, -3, 1, 10, U, R},
      {"12:30", 8, 1, -3, 1, 5, U, R},
      {"12:30", 0, 1, 2, 1, 2, 12, 12.0f},
      {"12:30", 0, 3, 5, 3, 3, U, R},
      {"12:30", 0, 4, 2, 4, 5, 30, 30.0f},
      {":", 8, 1, -3, 1, 1, U, R},
      // The exponent saturates, a real beyond the range is held at the largest.
      {"1E99999999999", 0, 1, 3, 1, 13, U, 1.0e38f},
      {"5E38", 3, 1, 3, 1, 4, U, kMax},
      {"-99999E35", 0, 1, 3, 1, 9, U, -kMax},
      // A start below 1 reads from position 1.
      {"7", 0, 0, 2, 1, 1, 7, 7.0f},
      {" 7", 2, -5, 2, 2, 2, 7, 7.0f},
      // Slashes.
      {"A/B", 0, 1, 1, 1, 1, U, R},
      {"A/B", 0, 2, 1, 2, 3, U, R},
      {"/X/Y", 0, 1, 1, 1, 4, U, R},
      {"/ ", 0, 1, -1, 1, 1, U, R},
      {"// ", 0, 1, -11, 1, 1, U, R},
      {"//X", 0, 1, 1, 1, 3, U, R},
      {"/X", 4, 1, -4, 1, 1, U, R},
      // One-character tokens and what ends a token.
      {"NODE;5", 0, 1, 1, 1, 4, U, R},
      {"NODE;5", 0, 5, 4, 5, 5, U, R},
      {"NODE;5", 0, 6, 2, 6, 6, 5, 5.0f},
      {"A$B", 0, 1, 1, 1, 3, U, R},
      {"*X", 0, 1, 8, 1, 1, U, R},
      {"*X", 7, 1, 1, 1, 2, U, R},
      {"!", 7, 1, 8, 1, 1, U, R},
      {"X", 4, 1, -4, 1, 1, U, R},
      {" ;", 4, 1, 4, 2, 2, U, R},
      // Pick tokens.
      {"/PICK-*", 9, 1, 1, 1, 7, U, R},
      {"/PICK-*", 0, 1, 1, 1, 6, U, R},
      {"/PICK-A*", 9, 1, 1, 1, 8, U, R},
      {"/PICK-A**", 9, 1, 1, 1, 8, U, R},
      {"/PICKX*", 9, 1, 1, 1, 6, U, R},
      // Quoted text.
      {"\"ab c\"", 0, 1, 1, 1, 6, U, R},
      {"\"ab c\"", 9, 1, 1, 1, 6, U, R},
      {"\"ab c\"", 6, 1, 1, 1, 6, U, R},
      {"\"ab c\"", 7, 1, 1, 1, 6, U, R},
      {"\"ab c\"", 1, 1, 1, 1, 3, U, R},
      {"\"12\"", 0, 1, 1, 1, 4, U, R},
      {"\"12\"", 3, 1, -3, 1, 3, U, R},
      {"\"ab", 0, 1, -6, 1, 1, U, R},
      {"\"ab", 6, 1, -6, 1, 1, U, R},
      {"\"ab", 9, 1, -6, 1, 1, U, R},
      {"\"ab", 7, 1, 1, 1, 1, U, R},
      {"  \"", 7, 1, -6, 3, 3, U, R},
      {"ABC", 6, 1, -6, 1, 1, U, R},
      // Words and the rest of the line.
      {"A,B C", 7, 1, 1, 1, 3, U, R},
      {"  ONE TWO  ", 5, 1, 1, 3, 9, U, R},
      // Nothing left.
      {"   ", 0, 1, 0, 3, 3, U, R},
      {"", 0, 1, 0, U, 0, U, R},
  };
  // Mode 4 answers -4 for anything but a separator ("X", "/X"). Mode 6 answers -6 unless a closed
  // quote comes first ("ABC", "\"ab").
  for (const TokenCase& c : cases) {
    // An unclosed quote is -6 covering only the quote in modes 0, 6 and 9, but mode 7 takes it as
    // one character of text. Mode 9 keeps the "*" of "/PICK-*" (7 characters), while mode 0 stops
    // at 6.
    Token t = lex(c.text, c.mode, c.start);
    // The message names the text, mode and start, so a failing row among the many can be found.
    const std::string where = std::string("'") + c.text + "' mode " + std::to_string(c.mode) +
                              " from " + std::to_string(c.start);
    EXPECT_EQ(t.kind, c.kind) << where;
    EXPECT_EQ(t.first, c.first) << where;
    EXPECT_EQ(t.last, c.last) << where;
    EXPECT_EQ(t.ivalue, c.ivalue) << where;
    EXPECT_FLOAT_EQ(t.rvalue, c.rvalue) << where;
  }
}

TEST_F(Nxttkn, ALoneSignOrPointIsZero) {
  // A lone sign is real zero whose sign bit follows the sign. A lone point is real zero in these
  // modes except 2, where the table shows it as -2.
  for (int32_t mode : {0, 2, 3, 8, 9}) {
    Token t = lex("-", mode);
    EXPECT_EQ(t.kind, kvr::kTokenReal) << mode;
    EXPECT_EQ(t.rvalue, 0.0f) << mode;
    EXPECT_TRUE(std::signbit(t.rvalue)) << mode;
    EXPECT_EQ(t.ivalue, -99) << mode;
    t = lex("+", mode);
    EXPECT_EQ(t.kind, kvr::kTokenReal) << mode;
    EXPECT_FALSE(std::signbit(t.rvalue)) << mode;
  }
  for (int32_t mode : {0, 3, 8, 9}) {
    Token t = lex(".", mode);
    EXPECT_EQ(t.kind, kvr::kTokenReal) << mode;
    EXPECT_EQ(t.rvalue, 0.0f) << mode;
  }
}

// An END beyond the line's words: a caller holding a short line passes 255.
TEST_F(Nxttkn, EveryModeStaysInsideTheLine) {
  // Each text ends where a token could read on: an open quote, slashes, a pick prefix or an
  // exponent letter.
  const char* texts[] = {"\"", "/", "//", "/PICK-", "1E", "ab\"", "  ", "/PICK-A"};
  for (const char* text : texts) {
    for (int32_t mode = 0; mode <= 9; ++mode) {
      std::vector<int32_t> line = codes(text);
      Token t;
      NXTTKN(line, 1, 255, mode, t.kind, t.first, t.last, t.ivalue, t.rvalue);
      // last never passes the number of codes, even with end 255.
      EXPECT_LE(t.last, static_cast<int32_t>(line.size())) << text << " mode " << mode;
    }
  }
}

TEST_F(Nxttkn, ModesOutsideTheTenAnswerKindZeroAlone) {
  // Out-of-range modes set only the kind, to none, and every other out-argument keeps -99.
  for (int32_t mode : {-1, 10, 99}) {
    Token t = lex("12", mode);
    EXPECT_EQ(t.kind, kvr::kTokenNone) << mode;
    EXPECT_EQ(t.first, -99) << mode;
    EXPECT_EQ(t.last, -99) << mode;
    EXPECT_EQ(t.ivalue, -99) << mode;
    EXPECT_EQ(t.rvalue, -99.0f) << mode;
  }
}

TEST_F(Nxttkn, RestOfTheLineInMode5) {
  // Rest mode runs from the first to the last non-blank, so the inner blank at 6 is part of the
  // text.
  Token t = lex("  ONE TWO  ", kvr::kLexRest);
  EXPECT_EQ(t.kind, kvr::kTokenText);
  EXPECT_EQ(t.first, 3);
  EXPECT_EQ(t.last, 9);
  EXPECT_EQ(t.ivalue, -99);
  // A number and separators inside are part of the name; a one-character token first is
  // still that token.
  t = lex("A,B 12", kvr::kLexRest);
  EXPECT_EQ(t.kind, kvr::kTokenText);
  EXPECT_EQ(t.last, 6);
  t = lex("  X", kvr::kLexRest);
  EXPECT_EQ(t.first, 3);
  EXPECT_EQ(t.last, 3);
  // A lone slash is still the slash token in rest mode, and all blanks give none.
  EXPECT_EQ(lex("/", kvr::kLexRest).kind, kvr::kTokenSlash);
  EXPECT_EQ(lex("        ", kvr::kLexRest).kind, kvr::kTokenNone);
}

}  // namespace
