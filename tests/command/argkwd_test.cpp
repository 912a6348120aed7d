// SPDX-License-Identifier: MIT
#include "command/argkwd.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "command/elttxt.h"
#include "runtime/codtxt.h"
#include "runtime/gridmd.h"
#include "runtime/own/gridmd.h"

namespace kvr {
namespace {

// TEXT spans positions 1 to LAST of the line. It therefore also holds any blanks in front of the
// start position.
struct Written {
  std::string text;  // the codes from position 1 to LAST
  int32_t last;
  int32_t status;
};

// Writes into a 40-position blank line and reads the keyword back. LAST and STATUS start at -9 so
// that unset outputs show up.
Written keyword(int32_t code, int32_t position = 1) {
  std::array<int32_t, 40> line;
  line.fill(kBlankCode);
  Written w{"", -9, -9};
  ARGKWD(code, position, line, w.last, w.status);
  // When LAST is 0, the loop does not run and TEXT stays empty.
  for (int32_t k = 1; k <= w.last; ++k) w.text.push_back(charOf(line[static_cast<size_t>(k - 1)]));
  return w;
}

// gAppMod is a global that selects the vocabulary, and GridVocabularyForms changes it. Resetting
// it after each test keeps the other tests on the ordinary words.
class Keywords : public ::testing::Test {
 protected:
  void TearDown() override { gAppMod = 0; }
};

// Several codes share one keyword: 103 and 105 both give 'component', and 109, 138, 202, 204 and
// 299 all give 'name'. Any code from 300 up, even 2000000000, gives 'value'. The quotes are part
// of the written text and are counted in LAST.
TEST_F(Keywords, OrdinaryVocabulary) {
  const struct {
    int32_t code;
    std::string text;
  } cases[] = {
      {1, "'point-old'"},  {11, "'load-old'"},    {14, "'node-old'"},     {15, "'elem-old'"},
      {20, "'re-set-old'"}, {21, "'point-new'"},  {31, "'load-new'"},     {38, "'phydf-new'"},
      {39, "'lodef-new'"},  {41, "'fe-prog'"},    {51, "'old-name'"},     {52, "'new-name'"},
      {62, "'lmdef-old'"},  {77, "'re-set-new'"}, {79, "'fcdef-new'"},    {101, "'attribute'"},
      {103, "'component'"}, {105, "'component'"}, {109, "'name'"},        {110, "'model'"},
      {116, "'model'"},     {111, "'load'"},      {117, "'load'"},        {112, "'set-old'"},
      {125, "'elem-type'"}, {131, "'sym-set-old'"}, {135, "'montage-old'"}, {136, "'node-old'"},
      {137, "'elem-old'"},  {138, "'name'"},      {202, "'name'"},        {203, "'header'"},
      {204, "'name'"},      {299, "'name'"},      {300, "'value'"},       {2000000000, "'value'"},
  };
  for (const auto& c : cases) {
    const Written w = keyword(c.code);
    EXPECT_EQ(w.text, c.text) << c.code;
    EXPECT_EQ(w.last, static_cast<int32_t>(c.text.size())) << c.code;
    EXPECT_EQ(w.status, 0) << c.code;
  }
  // 'model' is 7 positions long because both quote marks are counted.
  EXPECT_EQ(keyword(110).last, 7);
}

// In grid mode, element and load words become cell, vertex and bound forms. Codes 1 and 110 keep
// the same keyword in both modes.
TEST_F(Keywords, GridVocabularyForms) {
  gAppMod = kGridVocabularyMode;
  const struct {
    int32_t code;
    std::string text;
  } cases[] = {
      {11, "'bound-old'"}, {14, "'vertex-old'"}, {15, "'cell-old'"},   {19, "'bnddef-old'"},
      {31, "'bound-new'"}, {34, "'vertex-new'"}, {35, "'cell-new'"},   {39, "'bnddef-new'"},
      {41, "'models'"},    {62, "'bcmdef-old'"}, {72, "'bcmdef-new'"}, {111, "'case'"},
      {117, "'case'"},     {125, "'cell-type'"}, {136, "'vertex-old'"}, {137, "'cell-old'"},
      {1, "'point-old'"},  {110, "'model'"},
  };
  for (const auto& c : cases) EXPECT_EQ(keyword(c.code).text, c.text) << c.code;
}

// Gaps inside the vocabulary, such as 99 just below 'attribute' at 101, give status 1. Codes 0, -5
// and 100 also write nothing, but they give status 0.
TEST_F(Keywords, CodesWithoutKeyword) {
  for (int32_t code : {40, 42, 50, 53, 59, 67, 69, 80, 99, 106, 108, 118, 121, 133}) {
    const Written w = keyword(code);
    EXPECT_EQ(w.status, 1) << code;
    EXPECT_EQ(w.last, 0) << code;
  }
  for (int32_t code : {0, -5, 100}) {
    const Written w = keyword(code);
    EXPECT_EQ(w.status, 0) << code;
    EXPECT_EQ(w.last, 0) << code;
  }
}

TEST_F(Keywords, WrittenFromThePositionAndCutAtTheLineEnd) {
  std::array<int32_t, 10> line;
  line.fill(kBlankCode);
  int32_t last = -9, status = -9;
  // From position 4, a 10-position line leaves room for only 7 of the 13 characters. The text is
  // cut to "'sym-se" and the status is still 0.
  ARGKWD(131, 4, line, last, status);  // "'sym-set-old'" has 13 characters
  EXPECT_EQ(last, 10);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(line[0], kBlankCode);
  EXPECT_EQ(charOf(line[3]), '\'');
  EXPECT_EQ(charOf(line[9]), 'e');
}

// Returns all 10 positions of the line, so the blanks before START and after the name are visible
// in the result.
std::string typeName(int32_t type, int32_t start, int32_t& last) {
  std::array<int32_t, 10> line;
  line.fill(kBlankCode);
  last = -9;
  ELTTXT(type, start, line, last);
  std::string s;
  for (int32_t code : line) s.push_back(charOf(code));
  return s;
}

// Each name takes a field 4 positions wide, so LAST is START + 3 even for the three-letter "QU4".
// A negative type is read as a shape code. Types 0 and 62, and shapes 4 and 62, write nothing and
// set LAST to 0.
TEST(ElementTypeNames, ByTypeAndByShapeCode) {
  int32_t last = 0;
  EXPECT_EQ(typeName(9, 5, last), "    QU4   ");
  EXPECT_EQ(last, 8);
  EXPECT_EQ(typeName(-13, 1, last), "HE8       ");  // shape 13 is element type 1
  EXPECT_EQ(last, 4);
  EXPECT_EQ(typeName(1, 1, last).substr(0, 4), "HE8 ");
  EXPECT_EQ(typeName(20, 1, last).substr(0, 4), "P-EL");
  EXPECT_EQ(typeName(25, 1, last).substr(0, 4), "----");
  EXPECT_EQ(typeName(60, 1, last).substr(0, 4), "SP8 ");
  EXPECT_EQ(typeName(61, 1, last).substr(0, 4), "SP10");
  for (int32_t type : {-4, 62, 0, -62}) {  // shape 4 has no element type
    EXPECT_EQ(typeName(type, 1, last), std::string(10, ' ')) << type;
    EXPECT_EQ(last, 0) << type;
  }
  // From position 9, only 2 positions remain, so only "QU" is written and LAST is 10.
  EXPECT_EQ(typeName(9, 9, last), "        QU");  // cut at the line's end
  EXPECT_EQ(last, 10);
}

// Mode 2 of ELTNMS looks up the type for a name held in a 6-position blank-padded array. Only an
// exact name matches; anything else gives 0. Mode 1 goes the other way and writes the name of TYPE
// into the array.
TEST(ElementTypeNames, NameToType) {
  const auto find = [](const std::string& text) {
    std::array<int32_t, 6> name;
    name.fill(kBlankCode);
    for (size_t k = 0; k < text.size(); ++k) name[k] = codeOf(text[k]);
    int32_t type = -9;
    ELTNMS(2, type, name);
    return type;
  };
  EXPECT_EQ(find("QU4"), 9);
  EXPECT_EQ(find("HE8"), 1);
  EXPECT_EQ(find("SP10"), 61);
  EXPECT_EQ(find("QU"), 0);  // an abbreviation names no type
  EXPECT_EQ(find("QU4X"), 0);
  EXPECT_EQ(find(""), 0);

  std::array<int32_t, 4> name;
  name.fill(kBlankCode);
  int32_t type = 31;
  ELTNMS(1, type, name);
  EXPECT_EQ(charOf(name[0]), 'Q');
  EXPECT_EQ(charOf(name[2]), '9');
}

}  // namespace
}  // namespace kvr
