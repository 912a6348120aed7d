// SPDX-License-Identifier: MIT
#include "dbinterface/diresult.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "dbinterface/own/diblocks.h"
#include "recordfixture.h"
#include "testsupport.h"

namespace kvr {
namespace {

using test::Flags;
using test::RecordFixture;
using test::RefusalCase;

// Values flags() should report after a call. kNoFlags is what PointElementResultsAreDiscarded
// expects after a call that only discards its input.
constexpr Flags kNoFlags = {0, 0, 0};
constexpr Flags kUnitOneFlags = {1, 0, 0};
constexpr Flags kFullOnlyFlags = {0, 0, 1};

using test::bits;


// Each helper calls one DI routine on the unit that unitNumber(k) gives, with fixed names and
// default arguments, and returns the IERR the routine set. IERR starts at -1, so a routine that
// never writes it cannot pass for success (0). Each answer depends on the state earlier calls left
// on that unit. Tests therefore build records in order: attribute header, then component headers,
// then nodal or entity records.
class ResultRecords : public RecordFixture {
 protected:

  // Sends the attribute header named STRESS, padded to eight characters. NUMVAR defaults to 0
  // because the nodal and entity routines answer 165 on an attribute with variants.
  static int32_t rha(int32_t ncomps, int32_t irtype, int32_t numvar = 0, int32_t k = 1) {
    int32_t ierr = -1;
    DIRHA(FixedText(8, "STRESS"), ncomps, irtype, numvar, ierr, unitNumber(k));
    return ierr;
  }
  // Sends one component header named SX, with calculation name NCALC and second name SX2, each
  // padded to eight. When index1 is left at -1, a CTYPE whose last digit is 1 gets INDEX1 0 and
  // any other gets 1. So CTYPE 11 gives 0, CTYPE 12 gives 1, and CTYPE -1 gives 1, because -1 % 10
  // is -1 in C++.
  static int32_t rhb(int32_t ctype, int32_t iexist = 0, const char* ncalc = "",
                     int32_t index1 = -1, int32_t index2 = 1, int32_t inmenu = 1,
                     int32_t k = 1) {
    // The index the component type needs, unless one is given.
    if (index1 < 0) index1 = ctype % 10 == 1 ? 0 : 1;
    int32_t ierr = -1;
    DIRHB(FixedText(8, "SX"), inmenu, ctype, index1, index2, iexist, FixedText(8, ncalc),
          FixedText(8, "SX2"), ierr, unitNumber(k));
    return ierr;
  }
  // An attribute of IRTYPE with NCOMPS sent components of CTYPE 1 on unit index K.
  static void attribute(int32_t irtype, int32_t ncomps = 2, int32_t k = 1) {
    // On failure, ASSERT_EQ in this void helper returns only from the helper, not from the calling
    // test.
    ASSERT_EQ(rha(ncomps, irtype, 0, k), 0);
    // Every component is sent (CTYPE 1, IEXIST 0), so each record carries one value per component.
    // With the default of two, NUMRES 2 is accepted and 3 answers 167.
    for (int32_t c = 0; c < ncomps; ++c) ASSERT_EQ(rhb(1, 0, "", -1, 1, 1, k), 0);
  }
  static int32_t nia(int32_t node, int32_t numres, int32_t k = 1) {
    // Clamping at zero stops a negative NUMRES from becoming a huge vector size, while the
    // unclamped count still reaches DINIA. Every value is 0.5f, which DiniaWritesTheValues
    // compares through bits().
    std::vector<float> values(static_cast<std::size_t>(std::max(numres, 0)), 0.5f);
    int32_t ierr = -1;
    DINIA(node, values, numres, ierr, unitNumber(k));
    return ierr;
  }
  static int32_t enh(int32_t ielem, int32_t itype, int32_t npoint, int32_t nlayer,
                     int32_t ilocal = 0, int32_t k = 1) {
    int32_t ierr = -1;
    // The fixed 4 and 0 are written as the fourth and fifth words of the header, after IELEM and
    // ITYPE. The last argument is the pointer that EntityHeadersWriteTheirLayouts passes as
    // &notRead; here it is null.
    DIENH(ielem, itype, 4, 0, npoint, nlayer, ilocal, nullptr, ierr, unitNumber(k));
    return ierr;
  }
  static int32_t ech(int32_t ielem, int32_t itype, int32_t nlayer, int32_t ilocal = 0,
                     int32_t k = 1) {
    int32_t ierr = -1;
    // Uses the same fixed 4 and 0 as enh. DIECH takes no point count, only NLAYER.
    DIECH(ielem, itype, 4, 0, nlayer, ilocal, nullptr, ierr, unitNumber(k));
    return ierr;
  }
  static int32_t egh(int32_t ielem, int32_t itype, int32_t npoint, int32_t nlayer,
                     int32_t ilocal = 0, int32_t igflag = 0, int32_t k = 1) {
    int32_t ierr = -1;
    // IGFLAG is written as the last word of the header, where enh and ech leave 0.
    DIEGH(ielem, itype, 4, 0, npoint, nlayer, ilocal, igflag, ierr, unitNumber(k));
    return ierr;
  }
  static int32_t enr(int32_t id, int32_t numres = 2, int32_t k = 1) {
    std::vector<float> values(static_cast<std::size_t>(std::max(numres, 0)), 2.5f);
    int32_t ierr = -1;
    DIENR(id, values, numres, ierr, unitNumber(k));
    return ierr;
  }
  static int32_t ecr(int32_t id, int32_t numres = 2, int32_t k = 1) {
    std::vector<float> values(static_cast<std::size_t>(std::max(numres, 0)), 2.5f);
    int32_t ierr = -1;
    DIECR(id, values, numres, ierr, unitNumber(k));
    return ierr;
  }
  static int32_t egr(int32_t id, int32_t numres = 2, int32_t k = 1) {
    std::vector<float> values(static_cast<std::size_t>(std::max(numres, 0)), 2.5f);
    int32_t ierr = -1;
    // The three floats 1, 2 and 3 go into the point record that follows the repeat record, ahead
    // of the values, as LayerAndGaussPointGroups shows.
    DIEGR(id, 1.0f, 2.0f, 3.0f, values, numres, ierr, unitNumber(k));
    return ierr;
  }
  // Identity axes as nine floats. Both local-axis records send them, and LocalAxisGroupsAndRecords
  // compares them word for word.
  static constexpr std::array<float, 9> kAxes = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  static int32_t exh(int32_t ielem, int32_t itype, int32_t npoint, int32_t nlayer, int32_t k = 1) {
    int32_t ierr = -1;
    // The element-axis group expects NPOINT × NLAYER records; LocalAxisGroupsAndRecords turns 2
    // and 3 into 6.
    DIEXH(ielem, itype, 0, npoint, nlayer, ierr, unitNumber(k));
    return ierr;
  }
  static int32_t gxh(int32_t ielem, int32_t itype, int32_t npoint, int32_t nlayer, int32_t k = 1) {
    int32_t ierr = -1;
    // Unlike exh, gxh on a point element (ITYPE 20) is discarded with a message and opens no
    // group.
    DIGXH(ielem, itype, 0, npoint, nlayer, ierr, unitNumber(k));
    return ierr;
  }
  static int32_t exd(int32_t id, int32_t k = 1) {
    int32_t ierr = -1;
    DIEXD(id, kAxes, ierr, unitNumber(k));
    return ierr;
  }
  static int32_t gxd(int32_t id, int32_t k = 1) {
    int32_t ierr = -1;
    DIGXD(id, kAxes, ierr, unitNumber(k));
    return ierr;
  }
};

// The final 100 is the dataset key, the same one the accepting tests pass to openDataset(1, 100).
// The bounds tried are IRTYPE 1 to 5, NCOMPS 1 to 20 and NUMVAR 0 to 5, each one past either end,
// with the offending value in the message. A second attribute on the dataset answers 157, and a
// write into a filled buffer answers 129.
TEST_F(ResultRecords, DirhaRefusals) {
  runRefusals({
          {"wrong dataset", 1, 0, 1, [] { openDataset(1, 2); }, [] { return rha(3, 1); }, 156,
           kUnitOneFlags, errorLine(156, "DIRHA", 2)},
          {"second attribute", 1, 0, 1, [] { ASSERT_EQ(rha(3, 1), 0); }, [] { return rha(3, 1); },
           157, kUnitOneFlags, errorLine(157, "DIRHA")},
          {"IRTYPE 0", 1, 0, 1, [] {}, [] { return rha(3, 0); }, 182, kUnitOneFlags,
           errorLine(182, "DIRHA", 0)},
          {"IRTYPE 6", 1, 0, 1, [] {}, [] { return rha(3, 6); }, 182, kUnitOneFlags,
           errorLine(182, "DIRHA", 6)},
          {"NCOMPS 0", 1, 0, 1, [] {}, [] { return rha(0, 1); }, 183, kUnitOneFlags,
           errorLine(183, "DIRHA", 0)},
          {"NCOMPS 21", 1, 0, 1, [] {}, [] { return rha(21, 1); }, 183, kUnitOneFlags,
           errorLine(183, "DIRHA", 21)},
          {"NUMVAR -1", 1, 0, 1, [] {}, [] { return rha(3, 1, -1); }, 184, kUnitOneFlags,
           errorLine(184, "DIRHA", -1)},
          {"NUMVAR 6", 1, 0, 1, [] {}, [] { return rha(3, 1, 6); }, 184, kUnitOneFlags,
           errorLine(184, "DIRHA", 6)},
          {"write failure", 1, 0, kFullUnit, [] { fillBuffer(kFullUnit); },
           [] { return rha(3, 1, 0, kFullUnit); }, 129, kFullOnlyFlags, errorLine(129, "DIRHA", 43)},
      },
      100);
}

// NCOMPS 20 and NUMVAR 5 are the largest values accepted. The record is the marker -4, then eight
// name words with one character per word, then NCOMPS, IRTYPE and NUMVAR: 1 + 8 + 3 = 12 words.
// STRESS fills six of the eight name words, so word 8 is blank.
TEST_F(ResultRecords, DirhaWritesTheAttribute) {
  openDataset(1, 300);
  ASSERT_EQ(rha(20, 5, 5), 0);
  const std::vector<int32_t> words = stream(1);
  ASSERT_EQ(words.size(), 12u);
  EXPECT_EQ(words[0], -4);
  EXPECT_EQ(words[1], codeOf('S'));
  EXPECT_EQ(words[8], kBlankCode);
  EXPECT_EQ((std::vector<int32_t>(words.begin() + 9, words.end())),
            (std::vector<int32_t>{20, 5, 5}));
  // The header leaves the unit expecting 20 components and 5 variants, with none complete; later
  // routines check against these counts.
  const ResultsState& r = gDistat.results(1);
  EXPECT_EQ(r.attributeHeaderEntered, 1);
  EXPECT_EQ(r.componentsExpected, 20);
  EXPECT_EQ(r.irtype, 5);
  EXPECT_EQ(r.variantsExpected, 5);
  EXPECT_EQ(r.variantsComplete, 0);
  // Word 7 of the unit's variant block also receives NCOMPS.
  EXPECT_EQ(gDictl.variants(1).word(7), 20);
}

// The component header needs an open attribute with room left (161, 162). It also checks INMENU,
// CTYPE, list length, IEXIST, the calculation name and both indices; a write into a filled buffer
// answers 129.
TEST_F(ResultRecords, DirhbRefusals) {
  // Opens a three-component attribute, so every case has room for the component under test.
  const auto withAttribute = [] { ASSERT_EQ(rha(3, 1), 0); };
  // INMENU 2 is refused although 0 and 1 are accepted elsewhere. For CTYPE 0, IEXIST gives the
  // list length, so 0 and -6 answer 171. Names match case for case: vonmises fails where VONMISES
  // passes. A name given with IEXIST 0, or a blank name with IEXIST 1, also answers 191.
  std::vector<RefusalCase> cases = {
      {"no attribute", 1, 0, 1, [] {}, [] { return rhb(1); }, 161, kUnitOneFlags,
       errorLine(161, "DIRHB")},
      {"fourth component", 1, 0, 1, [] { attribute(1, 3); }, [] { return rhb(1); }, 162,
       kUnitOneFlags, errorLine(162, "DIRHB")},
      {"INMENU 2", 1, 0, 1, withAttribute, [] { return rhb(1, 0, "", 0, 1, 2); }, 185, kUnitOneFlags,
       errorLine(185, "DIRHB", 2)},
      {"list of length 0", 1, 0, 1, withAttribute, [] { return rhb(0, 0); }, 171, kUnitOneFlags,
       errorLine(171, "DIRHB", 0)},
      {"list of length 6", 1, 0, 1, withAttribute, [] { return rhb(0, -6); }, 171, kUnitOneFlags,
       errorLine(171, "DIRHB", -6)},
      {"IEXIST 2", 1, 0, 1, withAttribute, [] { return rhb(1, 2); }, 189, kUnitOneFlags,
       errorLine(189, "DIRHB", 2)},
      {"IEXIST -1 of a sent type", 1, 0, 1, withAttribute, [] { return rhb(2, -1); }, 189,
       kUnitOneFlags, errorLine(189, "DIRHB", -1)},
      {"unknown calculation", 1, 0, 1, withAttribute, [] { return rhb(1, 1, "vonmises"); }, 191,
       kUnitOneFlags, errorLine(191, "DIRHB", "vonmises")},
      {"blank calculation", 1, 0, 1, withAttribute, [] { return rhb(1, 1, ""); }, 191, kUnitOneFlags,
       errorLine(191, "DIRHB", "")},
      {"calculation of a sent component", 1, 0, 1, withAttribute,
       [] { return rhb(1, 0, "VONMISES"); }, 191, kUnitOneFlags, errorLine(191, "DIRHB", "VONMISES")},
      {"write failure", 1, 0, kFullUnit,
       [] {
         // The attribute goes on the filled unit before its buffer is filled, so only the
         // component write can fail.
         ASSERT_EQ(rha(3, 1, 0, kFullUnit), 0);
         fillBuffer(kFullUnit);
       },
       [] { return rhb(1, 0, "", 0, 1, 1, kFullUnit); }, 129, kFullOnlyFlags,
       errorLine(129, "DIRHB", 43)},
  };
  // Each refused CTYPE answers 186 and reports its own value. The accepting test passes 0 to 6,
  // 11, 12, 14 and 16.
  for (int32_t ctype : {-1, 7, 10, 15, 17}) {
    cases.push_back({"CTYPE", 1, 0, 1, withAttribute, [ctype] { return rhb(ctype); }, 186,
                     kUnitOneFlags, errorLine(186, "DIRHB", ctype)});
  }
  // The index rules of sent components: CTYPE, INDEX1, INDEX2 and the code.
  struct IndexCase {
    // CODE 187 reports INDEX1 and 188 reports INDEX2, as the errorLine call below selects.
    int32_t ctype, index1, index2, code;
  };
  // {14, 1, 0} passes INDEX1 1 and answers 188 for INDEX2 0. {11, 2, 0} answers 187 for INDEX1 2,
  // a value the rhb default of 0 for types ending in 1 avoids. {6, 0, 0} answers 187, so INDEX1 is
  // reported before INDEX2 is looked at.
  for (const IndexCase& i : {IndexCase{1, 1, 1, 187}, IndexCase{11, 2, 0, 187},
                             IndexCase{2, 0, 1, 187}, IndexCase{12, 7, 1, 187},
                             IndexCase{3, 5, 1, 187}, IndexCase{13, 0, 1, 187},
                             IndexCase{4, 5, 1, 187}, IndexCase{14, 1, 0, 188},
                             IndexCase{5, 4, 5, 188}, IndexCase{6, 0, 0, 187},
                             IndexCase{16, 2, 5, 188}}) {
    cases.push_back({"index rule", 1, 0, 1, withAttribute,
                     [i] { return rhb(i.ctype, 0, "", i.index1, i.index2); }, i.code, kUnitOneFlags,
                     errorLine(i.code, "DIRHB", i.code == 187 ? i.index1 : i.index2)});
  }
  // Every case, the appended ones included, runs under dataset key 100.
  runRefusals(cases, 100);
}

TEST_F(ResultRecords, DirhbAcceptsAndWritesTheComponent) {
  struct Accepted {
    int32_t ctype, index1, index2;
  };
  // Unchecked where the rules do not ask: INDEX2 of types 1 to 3.
  for (const Accepted& a : {Accepted{1, 0, 99}, Accepted{2, 6, -5}, Accepted{12, 1, 0},
                            Accepted{3, 4, 0}, Accepted{4, 4, 4}, Accepted{14, 1, 1},
                            Accepted{5, 1, 4}, Accepted{6, 2, 3}, Accepted{16, 4, 1}}) {
    // Each case starts from a fresh configuration and dataset with a one-component attribute.
    // Every accepted component therefore completes that attribute, and none meets the no-room
    // check.
    configure(1, 0);
    openDataset(1, 100);
    ASSERT_EQ(rha(1, 1), 0);
    EXPECT_EQ(rhb(a.ctype, 0, "", a.index1, a.index2), 0) << a.ctype;
  }
  // Each of the 17 calculation names.
  for (const char* name : {"ALL", "VONMISES", "P1-STRES", "P2-STRES", "P3-STRES", "Q1-STRES",
                           "Q2-STRES", "Q3-STRES", "QMAX", "P-YIELD", "Q1-PRINC", "Q2-PRINC",
                           "Q3-PRINC", "QMAX-PRN", "PRESSURE", "ALL-PRNC", "ALL-STRS"}) {
    configure(1, 0);
    openDataset(1, 100);
    ASSERT_EQ(rha(1, 1), 0);
    // IEXIST 1 marks the component as calculated, which requires one of these names.
    EXPECT_EQ(rhb(1, 1, name), 0) << name;
  }
  // A list skips the index and name checks.
  configure(1, 0);
  openDataset(1, 100);
  ASSERT_EQ(rha(2, 1), 0);
  // CTYPE 0 with IEXIST -3 is a list of three. INDEX1 9, INDEX2 9 and the name junk are accepted
  // as they are.
  ASSERT_EQ(rhb(0, -3, "junk", 9, 9), 0);
  // CTYPE 11 with INMENU 0 completes the two-component attribute.
  ASSERT_EQ(rhb(11, 0, "", 0, 1, 0), 0);
  const std::vector<int32_t> words = stream(1);
  // The stream is the 12-word attribute header, then 30 words per component. Each component is the
  // marker -5, eight name words, then INMENU, CTYPE, INDEX1, INDEX2 and IEXIST. Then come eight
  // calculation-name words from word 14 and eight second-name words from word 22: 1 + 8 + 5 + 8 +
  // 8 = 30.
  ASSERT_EQ(words.size(), 12u + 30u + 30u);
  const std::vector<int32_t> list(words.begin() + 12, words.begin() + 42);
  EXPECT_EQ(list[0], -5);
  EXPECT_EQ(list[1], codeOf('S'));
  EXPECT_EQ((std::vector<int32_t>(list.begin() + 9, list.begin() + 14)),
            (std::vector<int32_t>{1, 0, 9, 9, -3}));
  EXPECT_EQ(list[14], codeOf('j'));
  EXPECT_EQ(list[22], codeOf('S'));
  EXPECT_EQ(list[24], codeOf('2'));
  // After both components, componentsComplete reads 1. Words 1 and 2 of components(1) hold 1 for
  // the list and 2 for type 11, the counts ValuesPerRecordFollowTheComponents implies.
  EXPECT_EQ(gDistat.results(1).componentsComplete, 1);
  EXPECT_EQ(gDiunit.components(1).word(1), 1);
  EXPECT_EQ(gDiunit.components(1).word(2), 2);
}

// Each component adds to the values a nodal record must carry: CTYPE 1 adds one, CTYPE 11 two, a
// list one, and a calculated component (IEXIST 1) none. For example, "one of two values" is 1 + 2
// + 1 = 4, and "calculated of two values" is 0 + 1 + 1 = 2.
TEST_F(ResultRecords, ValuesPerRecordFollowTheComponents) {
  struct Shape {
    const char* what;
    std::vector<std::array<int32_t, 2>> components;  // CTYPE, IEXIST
    int32_t values;
  };
  const Shape shapes[] = {
      {"three sent", {{1, 0}, {1, 0}, {1, 0}}, 3},
      {"one calculated", {{1, 0}, {1, 1}, {1, 0}}, 2},
      {"one of two values", {{1, 0}, {11, 0}, {1, 0}}, 4},
      {"a list", {{0, -2}, {1, 0}, {1, 0}}, 3},
      {"calculated of two values", {{11, 1}, {1, 0}, {1, 0}}, 2},
  };
  for (const Shape& s : shapes) {
    configure(1, 0);
    openDataset(1, 100);
    ASSERT_EQ(rha(3, 1), 0);
    for (const auto& c : s.components) {
      ASSERT_EQ(rhb(c[0], c[1], c[1] == 1 ? "VONMISES" : ""), 0) << s.what;
    }
    // One value short answers 167, just as one too many does in DiniaRefusals, so the count must
    // match exactly.
    EXPECT_EQ(nia(1, s.values - 1), 167) << s.what;
    // The attribute is rebuilt from a fresh configuration for the accepting call. The component
    // results were already asserted in the first pass.
    configure(1, 0);
    openDataset(1, 100);
    ASSERT_EQ(rha(3, 1), 0);
    for (const auto& c : s.components) rhb(c[0], c[1], c[1] == 1 ? "VONMISES" : "");
    EXPECT_EQ(nia(1, s.values), 0) << s.what;
  }
}

// DINIA needs a complete attribute without variants (165) of a nodal type; IRTYPE 3 answers 166
// and reports 3. Node 0 answers 141. Node 100000 answers 143 in its case, but DiniaWritesTheValues
// accepts it after configure(2, 1).
TEST_F(ResultRecords, DiniaRefusals) {
  runRefusals({
          {"no attribute", 1, 0, 1, [] {}, [] { return nia(1, 2); }, 165, kUnitOneFlags,
           errorLine(165, "DINIA")},
          {"components incomplete", 1, 0, 1,
           [] {
             ASSERT_EQ(rha(2, 1), 0);
             ASSERT_EQ(rhb(1), 0);
           },
           [] { return nia(1, 2); }, 165, kUnitOneFlags, errorLine(165, "DINIA")},
          {"attribute with variants", 1, 0, 1,
           [] {
             ASSERT_EQ(rha(1, 1, 1), 0);
             ASSERT_EQ(rhb(1), 0);
           },
           [] { return nia(1, 1); }, 165, kUnitOneFlags, errorLine(165, "DINIA")},
          {"element results", 1, 0, 1, [] { attribute(3); }, [] { return nia(1, 2); }, 166,
           kUnitOneFlags, errorLine(166, "DINIA", 3)},
          {"one value too many", 1, 0, 1, [] { attribute(1); }, [] { return nia(1, 3); }, 167,
           kUnitOneFlags, errorLine(167, "DINIA", 3)},
          {"node 0", 1, 0, 1, [] { attribute(1); }, [] { return nia(0, 2); }, 141, kUnitOneFlags,
           errorLine(141, "DINIA", 0)},
          {"node 100000, five digits", 2, 0, 1, [] { attribute(1); },
           [] { return nia(100000, 2); }, 143, kUnitOneFlags, errorLine(143, "DINIA", 100000)},
          {"write failure", 1, 0, kFullUnit,
           [] {
             // The attribute is built on the filled unit first, so only the nodal write meets the
             // filled buffer.
             attribute(1, 2, kFullUnit);
             fillBuffer(kFullUnit);
           },
           [] { return nia(1, 2, kFullUnit); }, 129, kFullOnlyFlags, errorLine(129, "DINIA", 43)},
      },
      100);
}

// Under configure(2, 1), node 100000 is accepted here.
TEST_F(ResultRecords, DiniaWritesTheValues) {
  configure(2, 1);
  openDataset(1, 100);
  attribute(1);
  // An attribute alone leaves the dataset incomplete; the nodal records below complete it.
  EXPECT_EQ(gDistat.datasetComplete(1), 0);
  // The first nodal word follows the 12-word attribute header and two 30-word component records.
  const int32_t at = static_cast<int32_t>(12 + 2 * 30);
  ASSERT_EQ(nia(100000, 2), 0);
  ASSERT_EQ(nia(7, 2), 0);  // nodal records in any order
  const std::vector<int32_t> words = stream(1);
  // Each nodal record is the marker -1, the node, the value count, then the values as float bits.
  EXPECT_EQ((std::vector<int32_t>(words.begin() + at, words.end())),
            (std::vector<int32_t>{-1, 100000, 2, bits(0.5f), bits(0.5f),  //
                                  -1, 7, 2, bits(0.5f), bits(0.5f)}));
  EXPECT_EQ(gDistat.datasetComplete(1), 1);
}

// Each header needs a complete attribute without variants of its own IRTYPE (165, 166). It refuses
// a second header while repeats of the first are outstanding (158). It checks the element number
// (141, 143), and ILOCAL 2 and -1 answer 177.
TEST_F(ResultRecords, EntityHeaderRefusals) {
  // One row per code for each of the three headers, on an attribute of its own type.
  struct Header {
    const char* name;
    int32_t irtype;
    std::function<int32_t(int32_t ielem, int32_t itype, int32_t ilocal, int32_t k)> call;
  };
  // Each call fixes the counts so an accepted header leaves a group open for the next header to
  // collide with. DIENH uses type 9 with NPOINT 0 and one layer, DIECH one layer, and DIEGH two
  // points and one layer.
  const Header headers[] = {
      {"DIENH", 3, [](int32_t e, int32_t t, int32_t l, int32_t k) { return enh(e, t, 0, 1, l, k); }},
      {"DIECH", 5, [](int32_t e, int32_t t, int32_t l, int32_t k) { return ech(e, t, 1, l, k); }},
      {"DIEGH", 4, [](int32_t e, int32_t t, int32_t l, int32_t k) { return egh(e, t, 2, 1, l, 0, k); }},
  };
  for (const Header& h : headers) {
    const int32_t irtype = h.irtype;
    const auto call = h.call;
    // The lambdas copy irtype and call, so each case carries its own header; the message strings
    // are built immediately from h.name.
    const auto ready = [irtype] { attribute(irtype); };
    runRefusals(
        {
            {h.name, 1, 0, 1, [] {}, [call] { return call(1, 9, 0, 1); }, 165, kUnitOneFlags,
             errorLine(165, h.name)},
            {h.name, 1, 0, 1, [] { ASSERT_EQ(rha(1, 1, 1), 0); ASSERT_EQ(rhb(1), 0); },
             [call] { return call(1, 9, 0, 1); }, 165, kUnitOneFlags, errorLine(165, h.name)},
            {h.name, 1, 0, 1, [] { attribute(1); }, [call] { return call(1, 9, 0, 1); }, 166,
             kUnitOneFlags, errorLine(166, h.name, 1)},
            {h.name, 1, 0, 1, [ready, call] { ready(); ASSERT_EQ(call(1, 9, 0, 1), 0); },
             [call] { return call(2, 9, 0, 1); }, 158, kUnitOneFlags, errorLine(158, h.name)},
            {h.name, 1, 0, 1, ready, [call] { return call(0, 9, 0, 1); }, 141, kUnitOneFlags,
             errorLine(141, h.name, 0)},
            {h.name, 2, 0, 1, ready, [call] { return call(100000, 9, 0, 1); }, 143, kUnitOneFlags,
             errorLine(143, h.name, 100000)},
            {h.name, 1, 0, 1, ready, [call] { return call(1, 9, 2, 1); }, 177, kUnitOneFlags,
             errorLine(177, h.name, 2)},
            {h.name, 1, 0, 1, ready, [call] { return call(1, 9, -1, 1); }, 177, kUnitOneFlags,
             errorLine(177, h.name, -1)},
            {h.name, 1, 0, kFullUnit,
             [irtype] {
               // The attribute goes on the filled unit before its buffer is filled, so the header
               // write is the one that fails.
               attribute(irtype, 2, kFullUnit);
               fillBuffer(kFullUnit);
             },
             [call] { return call(1, 9, 0, kFullUnit); }, 129, kFullOnlyFlags,
             errorLine(129, h.name, 43)},
        },
        100);
  }
  // An element number beyond the five-digit field fits the database and ten digits.
  configure(3, 1);
  openDataset(1, 100);
  attribute(3);
  // Under configure(3, 1), element 100000 is accepted, though the case above refuses it with 143.
  EXPECT_EQ(enh(100000, 9, 0, 1), 0);
}

TEST_F(ResultRecords, EntityHeadersWriteTheirLayouts) {
  openDataset(1, 100);
  attribute(3);
  // Entity headers start after the 12-word attribute header and two 30-word component records.
  const std::size_t start = 12 + 2 * 30;
  int32_t notRead = 0;
  int32_t ierr = -1;
  // The call passes ILOCAL 1 and &notRead for the pointer argument; only the written words are
  // checked.
  DIENH(7, 9, 4, 0, 4, 0, 1, &notRead, ierr, unitNumber(1));
  ASSERT_EQ(ierr, 0);
  std::vector<int32_t> words = stream(1);
  // The DIENH layout is the marker -1, IELEM 7, ITYPE 9, the fixed 4 and 0, NPOINT 4 and NLAYER 0,
  // then 0, -1 and 0.
  EXPECT_EQ((std::vector<int32_t>(words.begin() + start, words.end())),
            (std::vector<int32_t>{-1, 7, 9, 4, 0, 4, 0, 0, -1, 0}));

  // A variant key that no slot holds takes the value count of slot 1.
  configure(1, 0);
  openDataset(1, 100);
  // Three sent components give three values per record, so the repeat with NUMRES 3 is accepted.
  attribute(3, 3);
  ierr = -1;
  DIENH(7, 9, 4, 7, 0, 1, 0, nullptr, ierr, unitNumber(1));
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(gDistat.valuesPerRecord(1), 3);
  EXPECT_EQ(enr(1, 3), 0);

  configure(1, 0);
  openDataset(1, 100);
  attribute(5);
  // DIECH writes 0 where DIENH puts NPOINT, then NLAYER 3 after it.
  ASSERT_EQ(ech(7, 9, 3, 1), 0);
  words = stream(1);
  EXPECT_EQ((std::vector<int32_t>(words.begin() + start, words.end())),
            (std::vector<int32_t>{-1, 7, 9, 4, 0, 0, 3, 0, -1, 0}));

  configure(1, 0);
  openDataset(1, 100);
  attribute(4);
  // DIEGH puts NLAYER 2 in zero-based word 6, NPOINT 8 in word 7 and IGFLAG 5 last, while DIENH
  // writes NPOINT in word 5.
  ASSERT_EQ(egh(7, 9, 8, 2, 1, 5), 0);
  words = stream(1);
  EXPECT_EQ((std::vector<int32_t>(words.begin() + start, words.end())),
            (std::vector<int32_t>{-1, 7, 9, 4, 0, 0, 2, 8, -1, 5}));
}

// All three headers treat element type 20 as a point element. Each answers 0, logs an info line
// with the element number, and writes nothing. Each also leaves no header entered, no group
// started and no repeats expected.
TEST_F(ResultRecords, PointElementResultsAreDiscarded) {
  struct Header {
    const char* name;
    int32_t irtype;
    std::function<int32_t()> call;
  };
  const Header headers[] = {
      {"DIENH", 3, [] { return enh(12, 20, 3, 1); }},  // the point count is not looked at
      {"DIECH", 5, [] { return ech(12, 20, 1); }},
      {"DIEGH", 4, [] { return egh(12, 20, 2, 1); }},
  };
  for (const Header& h : headers) {
    configure(1, 0);
    openDataset(1, 100);
    attribute(h.irtype);
    // The stream position before the call; an unchanged position afterwards shows nothing was
    // written.
    const int32_t at = position(1);
    EXPECT_EQ(h.call(), 0) << h.name;
    EXPECT_EQ(messages().back(), infoLine(h.name, "POINT ELEMENT RESULTS DISCARDED", 12));
    EXPECT_EQ(position(1), at) << h.name;
    EXPECT_EQ(gDistat.entityHeaderEntered(1), 0) << h.name;
    EXPECT_EQ(gDistat.groupStarted(1), 0) << h.name;
    EXPECT_EQ(gDistat.results(1).repeatsExpected, 0) << h.name;
    EXPECT_EQ(flags(), kNoFlags);
  }
}

// Each header opens a two-repeat group on element type 11. DIENH uses NPOINT 0 and one layer,
// DIECH two layers, and DIEGH two points in one layer.
TEST_F(ResultRecords, RepeatRefusals) {
  struct Repeat {
    const char* name;
    int32_t irtype;
    std::function<int32_t()> header;  // opens a group of two repeats
    std::function<int32_t(int32_t id, int32_t numres, int32_t k)> call;
  };
  const Repeat repeats[] = {
      {"DIENR", 3, [] { return enh(1, 11, 0, 1); },
       [](int32_t id, int32_t n, int32_t k) { return enr(id, n, k); }},
      {"DIECR", 5, [] { return ech(1, 11, 2); },
       [](int32_t id, int32_t n, int32_t k) { return ecr(id, n, k); }},
      {"DIEGR", 4, [] { return egh(1, 11, 2, 1); },
       [](int32_t id, int32_t n, int32_t k) { return egr(id, n, k); }},
  };
  for (const Repeat& r : repeats) {
    const int32_t irtype = r.irtype;
    const auto header = r.header;
    const auto call = r.call;
    const auto group = [irtype, header] {
      attribute(irtype);
      ASSERT_EQ(header(), 0);
    };
    // DIEGR's id limit is 999999 for the database, 99999 for any text file.
    const int32_t textFormat = irtype == 4 ? 2 : 0;
    // A repeat with no header answers 198. A count that does not match the values per record
    // answers 167, id 0 answers 141, and 100000 answers 143. A filled buffer answers 129.
    std::vector<RefusalCase> cases = {
        {r.name, 1, 0, 1, [irtype] { attribute(irtype); }, [call] { return call(1, 2, 1); },
         198, kUnitOneFlags, errorLine(198, r.name)},
        {r.name, 1, 0, 1,
         [group, call] {
           group();
           ASSERT_EQ(call(1, 2, 1), 0);
           ASSERT_EQ(call(2, 2, 1), 0);
           // The last repeat closes the header (a further repeat answers 198); a header
           // still marked entered with no repeat left answers 159.
           gDistat.entityHeaderEntered(1) = 1;
         },
         [call] { return call(3, 2, 1); }, 159, kUnitOneFlags, errorLine(159, r.name)},
        {r.name, 1, 0, 1, group, [call] { return call(1, 3, 1); }, 167, kUnitOneFlags,
         errorLine(167, r.name, 3)},
        {r.name, 1, 0, 1, group, [call] { return call(0, 2, 1); }, 141, kUnitOneFlags,
         errorLine(141, r.name, 0)},
        {r.name, 2, textFormat, 1, group, [call] { return call(100000, 2, 1); }, 143, kUnitOneFlags,
         errorLine(143, r.name, 100000)},
        {r.name, 1, 0, kFullUnit,
         [irtype] {
           attribute(irtype, 2, kFullUnit);
           int32_t ierr = -1;
           // Each line opens the same two-repeat group as the header helpers, on the filled unit,
           // before its buffer is filled.
           if (irtype == 3) DIENH(1, 11, 4, 0, 0, 1, 0, nullptr, ierr, unitNumber(kFullUnit));
           if (irtype == 5) DIECH(1, 11, 4, 0, 2, 0, nullptr, ierr, unitNumber(kFullUnit));
           if (irtype == 4) DIEGH(1, 11, 4, 0, 2, 1, 0, 0, ierr, unitNumber(kFullUnit));
           ASSERT_EQ(ierr, 0);
           fillBuffer(kFullUnit);
         },
         [call] { return call(1, 2, kFullUnit); }, 129, kFullOnlyFlags, errorLine(129, r.name, 43)},
    };
    // Only DIEGR has the 999999 database limit, so only it gets the 1000000 case (142).
    if (irtype == 4) {
      cases.push_back({r.name, 1, 0, 1, group, [call] { return call(1000000, 2, 1); }, 142,
                       kUnitOneFlags, errorLine(142, r.name, 1000000)});
    }
    runRefusals(cases, 100);
  }
}

TEST_F(ResultRecords, RepeatsMustMatchTheHeadersPointRecords) {
  // A Gauss-point repeat carries a point record the readers of element-point and layer
  // values do not expect, and the other repeats lack the one Gauss-point readers do.
  openDataset(1, 100);
  attribute(3);
  ASSERT_EQ(enh(1, 11, 0, 1), 0);
  // DIEGR on a DIENH group answers 166 and reports the attribute's IRTYPE 3.
  expectRefused("DIEGR after DIENH", 1, [] { return egr(1); }, 166, kUnitOneFlags,
                errorLine(166, "DIEGR", 3));

  configure(1, 0);
  openDataset(1, 100);
  attribute(4);
  ASSERT_EQ(egh(1, 11, 2, 1), 0);
  // DIENR on a DIEGH group answers 166 and reports IRTYPE 4.
  expectRefused("DIENR after DIEGH", 1, [] { return enr(1); }, 166, kUnitOneFlags,
                errorLine(166, "DIENR", 4));

  // The element-point and layer repeats share their layout.
  configure(1, 0);
  openDataset(1, 100);
  attribute(5);
  ASSERT_EQ(ech(1, 11, 1), 0);
  // DIENR is accepted in a DIECH group.
  EXPECT_EQ(enr(1), 0);
}

TEST_F(ResultRecords, HeaderOfAnAbandonedDatasetOpensNoGroup) {
  // An abandoned dataset leaves its entity header entered; the next dataset on the unit
  // must not take repeats for it.
  openDataset(1, 100);
  attribute(3);
  // The entered flag, repeatsExpected and valuesPerRecord are forced as a stale header would leave
  // them. DIENR still answers 198, so these three alone open no group.
  gDistat.entityHeaderEntered(1) = 1;
  gDistat.results(1).repeatsExpected = 3;
  gDistat.valuesPerRecord(1) = 2;
  expectRefused("stale header", 1, [] { return enr(1); }, 198, kUnitOneFlags,
                errorLine(198, "DIENR"));
}

TEST_F(ResultRecords, ElementPointGroups) {
  openDataset(1, 100);
  attribute(3);
  // Type 10 has eight nodes: NPOINT 0 and two layers expect 16 repeats.
  ASSERT_EQ(enh(1, 10, 0, 2), 0);
  EXPECT_EQ(gDistat.datasetComplete(1), 0);
  // Fifteen of the sixteen repeats leave the group open, so a new header answers 158.
  for (int32_t id = 1; id <= 15; ++id) ASSERT_EQ(enr(id), 0) << id;
  EXPECT_EQ(enh(2, 10, 0, 2), 158);

  configure(1, 0);
  openDataset(1, 100);
  attribute(3);
  ASSERT_EQ(enh(1, 10, 0, 2), 0);
  // The sixteenth repeat completes the dataset and clears the header, so a seventeenth answers
  // 198.
  for (int32_t id = 1; id <= 16; ++id) ASSERT_EQ(enr(id), 0) << id;
  EXPECT_EQ(gDistat.datasetComplete(1), 1);
  EXPECT_EQ(gDistat.entityHeaderEntered(1), 0);
  EXPECT_EQ(enr(17), 198);

  // The point count is 0 or the type's node count; any other would disagree with the
  // readers of the stream.
  configure(1, 0);
  openDataset(1, 100);
  attribute(3);
  expectRefused("NPOINT 5 of type 10", 1, [] { return enh(1, 10, 5, 1); }, 171, kUnitOneFlags,
                errorLine(171, "DIENH", 5));
  configure(1, 0);
  openDataset(1, 100);
  attribute(3);
  expectRefused("NPOINT -8 of type 10", 1, [] { return enh(1, 10, -8, 1); }, 171, kUnitOneFlags,
                errorLine(171, "DIENH", -8));
  configure(1, 0);
  openDataset(1, 100);
  attribute(3);
  ASSERT_EQ(enh(1, 10, 8, 0), 0);
  // Eight points in zero layers give 8 × 1 = 8 repeats.
  EXPECT_EQ(gDistat.results(1).repeatsExpected, 8);

  // The counts: NLAYER and the point count, 0 counting as 1; a type outside the table
  // has no node count, so its factor is 1.
  struct Count {
    int32_t itype, npoint, nlayer, repeats;
  };
  // Traced: type 0 with three layers gives 1 × 3 = 3, and type 99 with two layers gives 2. Type -4
  // with no layers gives 1 × 1. Type 9 gives its four nodes × 1 = 4. NPOINT 4 of type 9 with three
  // layers gives 4 × 3 = 12.
  for (const Count& c : {Count{0, 0, 3, 3}, Count{99, 0, 2, 2}, Count{-4, 0, 0, 1},
                         Count{9, 0, 0, 4}, Count{9, 4, 3, 12}}) {
    configure(1, 0);
    openDataset(1, 100);
    attribute(3);
    ASSERT_EQ(enh(1, c.itype, c.npoint, c.nlayer), 0) << c.itype;
    EXPECT_EQ(gDistat.results(1).repeatsExpected, c.repeats) << c.itype;
  }
}

// DIECH expects NLAYER repeats and DIEGH expects NPOINT × NLAYER, with 0 counting as 1. So {4, 3,
// 2} gives 6 and {5, 0, 0} gives 1. After the last repeat the dataset is complete and one more
// answers 198.
TEST_F(ResultRecords, LayerAndGaussPointGroups) {
  struct Count {
    int32_t irtype, npoint, nlayer, repeats;
  };
  for (const Count& c : {Count{5, 0, 0, 1}, Count{5, 0, 3, 3}, Count{4, 0, 0, 1},
                         Count{4, 3, 0, 3}, Count{4, 3, 2, 6}}) {
    configure(1, 0);
    openDataset(1, 100);
    attribute(c.irtype);
    ASSERT_EQ(c.irtype == 5 ? ech(1, 9, c.nlayer) : egh(1, 9, c.npoint, c.nlayer), 0);
    EXPECT_EQ(gDistat.results(1).repeatsExpected, c.repeats);
    for (int32_t id = 1; id <= c.repeats; ++id) {
      ASSERT_EQ(c.irtype == 5 ? ecr(id) : egr(id), 0) << id;
    }
    EXPECT_EQ(gDistat.datasetComplete(1), 1);
    EXPECT_EQ(c.irtype == 5 ? ecr(9) : egr(9), 198);
  }

  // A Gauss-point repeat: its record, the point record, the values.
  configure(1, 0);
  openDataset(1, 100);
  attribute(4);
  ASSERT_EQ(egh(3, 9, 1, 1), 0);
  // The repeat starts past the attribute header, two component records and the 10-word entity
  // header.
  const int32_t at = 12 + 2 * 30 + 10;
  ASSERT_EQ(egr(999999), 0);
  const std::vector<int32_t> words = stream(1);
  // The repeat is -2, the id and NUMRES. The point record repeats -2 and the id before the three
  // coordinates. Then come the two 2.5f values.
  EXPECT_EQ((std::vector<int32_t>(words.begin() + at, words.end())),
            (std::vector<int32_t>{-2, 999999, 2, -2, 999999, bits(1.0f), bits(2.0f), bits(3.0f),
                                  bits(2.5f), bits(2.5f)}));

  // 1000000 is refused with database output too.
  configure(1, 0);
  openDataset(1, 100);
  attribute(4);
  ASSERT_EQ(egh(3, 9, 1, 1), 0);
  EXPECT_EQ(egr(1000000), 142);
}

// DIEXH runs under key 33 and DIGXH under 34. Each refuses the other's key with 194 and a header
// while records remain with 158. They check element numbers as the result headers do.
TEST_F(ResultRecords, LocalAxisHeaderRefusals) {
  struct Header {
    const char* name;
    int32_t key, otherKey;
    std::function<int32_t(int32_t ielem, int32_t k)> call;
  };
  const Header headers[] = {
      {"DIEXH", 33, 34, [](int32_t e, int32_t k) { return exh(e, 9, 0, 0, k); }},
      {"DIGXH", 34, 33, [](int32_t e, int32_t k) { return gxh(e, 9, 2, 0, k); }},
  };
  for (const Header& h : headers) {
    const auto call = h.call;
    const int32_t other = h.otherKey;
    runRefusals(
        {
            {h.name, 1, 0, 1, [other] { openDataset(1, other); }, [call] { return call(1, 1); },
             194, kUnitOneFlags, errorLine(194, h.name, other)},
            {h.name, 1, 0, 1, [call] { ASSERT_EQ(call(1, 1), 0); },
             [call] { return call(2, 1); }, 158, kUnitOneFlags, errorLine(158, h.name)},
            {h.name, 1, 0, 1, [] {}, [call] { return call(0, 1); }, 141, kUnitOneFlags,
             errorLine(141, h.name, 0)},
            {h.name, 2, 0, 1, [] {}, [call] { return call(100000, 1); }, 143, kUnitOneFlags,
             errorLine(143, h.name, 100000)},
            {h.name, 1, 0, kFullUnit, [] { fillBuffer(kFullUnit); },
             [call] { return call(1, kFullUnit); }, 129, kFullOnlyFlags, errorLine(129, h.name, 43)},
        },
        h.key);
  }

  // A point element's Gauss-point axes are discarded; its element axes are not.
  configure(1, 0);
  openDataset(1, 34);
  // DIGXH discards ITYPE 20 with one point and one layer, leaving no records expected.
  EXPECT_EQ(gxh(6, 20, 1, 1), 0);
  EXPECT_EQ(messages().back(),
            infoLine("DIGXH", "POINT ELEMENT GAUSS POINT LOCAL SYSTEM DISCARDED", 6));
  EXPECT_EQ(position(1), 1);
  EXPECT_EQ(gDistat.localAxisRepeats(1), 0);
  configure(1, 0);
  openDataset(1, 33);
  // The same element through DIEXH opens a group of 1 × 1 record.
  EXPECT_EQ(exh(6, 20, 1, 1), 0);
  EXPECT_EQ(gDistat.localAxisRepeats(1), 1);
}

TEST_F(ResultRecords, LocalAxisRecordRefusals) {
  struct Record {
    const char* name;
    int32_t key, otherKey;
    std::function<int32_t()> header;  // opens a group of two records
    std::function<int32_t(int32_t id, int32_t k)> call;
  };
  const Record records[] = {
      {"DIEXD", 33, 34, [] { return exh(1, 9, 2, 1); },
       [](int32_t id, int32_t k) { return exd(id, k); }},
      {"DIGXD", 34, 33, [] { return gxh(1, 9, 1, 2); },
       [](int32_t id, int32_t k) { return gxd(id, k); }},
  };
  for (const Record& r : records) {
    const auto header = r.header;
    const auto call = r.call;
    const int32_t key = r.key;
    const int32_t other = r.otherKey;
    const auto group = [header] { ASSERT_EQ(header(), 0); };
    std::vector<RefusalCase> cases = {
        // Before any header even the wrong dataset answers 159.
        {r.name, 1, 0, 1, [other] { openDataset(1, other); }, [call] { return call(1, 1); }, 159,
         kUnitOneFlags, errorLine(159, r.name)},
        {r.name, 1, 0, 1,
         [group, other] {
           group();
           // The key changes only after the header opens the group, so the answer comes from the
           // record's own key check (194). The first case shows that check comes after the header
           // check (159).
           gDistat.datasetKey(1) = other;
         },
         [call] { return call(1, 1); }, 194, kUnitOneFlags, errorLine(194, r.name, other)},
        {r.name, 1, 0, 1, group, [call] { return call(0, 1); }, 141, kUnitOneFlags,
         errorLine(141, r.name, 0)},
        {r.name, 2, 0, 1, group, [call] { return call(100000, 1); }, 143, kUnitOneFlags,
         errorLine(143, r.name, 100000)},
        {r.name, 1, 0, kFullUnit,
         [key] {
           int32_t ierr = -1;
           // These open two-record groups like the header helpers, on the filled unit, before its
           // buffer is filled.
           if (key == 33) DIEXH(1, 9, 0, 2, 1, ierr, unitNumber(kFullUnit));
           if (key == 34) DIGXH(1, 9, 0, 2, 1, ierr, unitNumber(kFullUnit));
           ASSERT_EQ(ierr, 0);
           fillBuffer(kFullUnit);
         },
         [call] { return call(1, kFullUnit); }, 129, kFullOnlyFlags, errorLine(129, r.name, 43)},
    };
    // Only the Gauss-point records get the 1000000 database limit and the five-digit text limit.
    if (key == 34) {
      cases.push_back({r.name, 1, 0, 1, group, [call] { return call(1000000, 1); }, 142,
                       kUnitOneFlags, errorLine(142, r.name, 1000000)});
      // Gauss-point ids must fit five digits in any text file.
      cases.push_back({r.name, 2, 1, 1, group, [call] { return call(100000, 1); }, 143,
                       kUnitOneFlags, errorLine(143, r.name, 100000)});
    }
    runRefusals(cases, key);
  }

  // Element ids fit the ten-digit formats.
  configure(2, 1);
  openDataset(1, 33);
  ASSERT_EQ(exh(1, 9, 1, 1), 0);
  EXPECT_EQ(exd(100000), 0);
}

TEST_F(ResultRecords, LocalAxisGroupsAndRecords) {
  openDataset(1, 33);
  // Two points in three layers expect 2 × 3 = 6 records. After five, a new header answers 158.
  ASSERT_EQ(exh(4, 9, 2, 3), 0);
  EXPECT_EQ(gDistat.localAxisRepeats(1), 6);
  EXPECT_EQ(gDistat.datasetComplete(1), 0);
  for (int32_t id = 1; id <= 5; ++id) ASSERT_EQ(exd(id), 0);
  EXPECT_EQ(exh(5, 9, 1, 1), 158);

  configure(1, 0);
  openDataset(1, 34);
  // NPOINT 0 and NLAYER 0 expect one record, so gxd(8) completes the dataset, clears the header,
  // and a further gxd answers 159.
  ASSERT_EQ(gxh(4, 9, 0, 0), 0);
  ASSERT_EQ(gxd(8), 0);
  EXPECT_EQ(gDistat.datasetComplete(1), 1);
  EXPECT_EQ(gDistat.localAxisHeaderEntered(1), 0);
  EXPECT_EQ(gxd(9), 159);
  // The header is -1, IELEM 4, ITYPE 9 and three zeros. The record is -2 and id 8, then the nine
  // axis floats as bits.
  std::vector<int32_t> want = {-1, 4, 9, 0, 0, 0, -2, 8};
  for (float a : kAxes) want.push_back(bits(a));
  EXPECT_EQ(stream(1), want);
}

}  // namespace
}  // namespace kvr
