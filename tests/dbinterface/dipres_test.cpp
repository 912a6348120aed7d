// SPDX-License-Identifier: MIT
#include "dbinterface/dipres.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "dbinterface/direcs.h"
#include "dbinterface/own/ldframe.h"
#include "dbinterface/own/ressel.h"
#include "loaderfixture.h"
#include "modeldb/ctlrec.h"
#include "modeldb/dbfiles.h"
#include "modeldb/dbpage.h"
#include "resultsfixture.h"
#include "runtime/codtxt.h"
#include "runtime/iounit.h"

namespace kvr {
namespace {

using test::codes;

// Fixture that writes attribute, component and variant records into a key-100 stream and reads
// them back through DIPAT, DIPCO and DIPAV, one record at a time.
class AttributeReaders : public test::LoaderFixture {
 protected:
  // The base setup has to run before startAndCreate, so every test begins from the fixture's
  // started state.
  void SetUp() override {
    LoaderFixture::SetUp();
    startAndCreate();
  }

  // Pads NAME to eight characters, builds a header record from it and writes its words raw. It is
  // only meaningful between beginDataset and endDataset.
  static void attribute(const std::string& name, int32_t ncomps, int32_t irtype,
                        int32_t numvar) {
    StreamRecord r;
    attributeRecord(r, FixedText(8, name), ncomps, irtype, numvar);
    raw(r.words());
  }
  // The second name is always "second", so a reader that returns SECOND shows the field was read
  // and upper-cased.
  static void component(const std::string& name, int32_t inmenu, int32_t ctype, int32_t index1,
                        int32_t index2, int32_t iexist, const std::string& ncalc) {
    StreamRecord r;
    componentRecord(r, FixedText(8, name), inmenu, ctype, index1, index2, iexist,
                    FixedText(8, ncalc), FixedText(8, "second"));
    raw(r.words());
  }
  // Starts a key-100 stream with RECORDS, ends it and leaves it ready to read.
  void stream(const std::function<void()>& records) {
    beginDataset(100);
    records();
    endDataset();
  }
};

// Names sent in lower case come back as upper-case character codes.
TEST_F(AttributeReaders, HeaderAndComponentAreReadUpperCased) {
  stream([] {
    attribute("stress", 3, 1, 0);
    component("sx", 1, 13, 2, 0, 1, "vonmises");
  });
  std::array<int32_t, 8> name{};
  int32_t ncomps = 0, irtype = 0, numvar = -1, ierr = -1;
  // The stream was begun as key 100, yet key 300 is accepted here. Key 28 is refused at 9250 in
  // the table below.
  DIPAT(300, name, ncomps, irtype, numvar, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(std::vector<int32_t>(name.begin(), name.end()), codes("STRESS"));
  EXPECT_EQ(ncomps, 3);
  EXPECT_EQ(irtype, 1);
  EXPECT_EQ(numvar, 0);

  std::array<int32_t, 8> cname{}, ncalc{}, second{};
  int32_t inmenu = 0, ctype = 0, index1 = 0, index2 = -1, iexist = 0;
  // Component 1 is the first component record after the header that DIPAT has just read.
  DIPCO(100, 1, cname, inmenu, ctype, index1, index2, iexist, ncalc, second, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(std::vector<int32_t>(cname.begin(), cname.end()), codes("SX"));
  EXPECT_EQ(std::vector<int32_t>(ncalc.begin(), ncalc.end()), codes("VONMISES"));
  EXPECT_EQ(std::vector<int32_t>(second.begin(), second.end()), codes("SECOND"));
  // INDEX2 starts at -1, so a 0 here shows the field was written.
  EXPECT_EQ((std::array{inmenu, ctype, index1, index2, iexist}), (std::array{1, 13, 2, 0, 1}));
}

// Component 0 reads a header through DIPAT, and any other number reads that component through
// DIPCO. An accepted header has NCOMPS 3, while 0 and 21 are refused at 9300. IRTYPE 6 and NUMVAR
// 6 fail at 9400 and 9500. A variant record where a component is expected fails at 9300. CTYPE 7
// and -1 fail at 9500. A component that claims to exist but names no calculation is refused by
// DILIM with code 248.
TEST_F(AttributeReaders, RefusedHeadersAndComponents) {
  struct Case {
    std::function<void()> records;
    int32_t key;
    int32_t component;  // 0: the header is read
    int32_t code;
    std::string line;
  };
  const std::vector<Case> cases = {
      {[] { attribute("a", 1, 1, 0); }, 28, 0, 299, errorLine(299, "DIPAT", 9250)},
      {[] { component("a", 1, 1, 0, 0, 0, ""); }, 100, 0, 299, errorLine(299, "DIPAT", 9250)},
      {[] { attribute("a", 21, 1, 0); }, 100, 0, 299, errorLine(299, "DIPAT", 9300)},
      {[] { attribute("a", 0, 1, 0); }, 100, 0, 299, errorLine(299, "DIPAT", 9300)},
      {[] { attribute("a", 1, 6, 0); }, 100, 0, 299, errorLine(299, "DIPAT", 9400)},
      {[] { attribute("a", 1, 1, 6); }, 100, 0, 299, errorLine(299, "DIPAT", 9500)},
      {[] { component("a", 1, 1, 0, 0, 0, ""); }, 100, 21, 299, errorLine(299, "DIPCO", 9200)},
      {[] { raw(std::vector<int32_t>(30, kTagVariant)); }, 100, 1, 299,
       errorLine(299, "DIPCO", 9300)},
      {[] { component("a", 2, 1, 0, 0, 0, ""); }, 100, 1, 299, errorLine(299, "DIPCO", 9400)},
      {[] { component("a", 1, 7, 0, 0, 0, ""); }, 100, 1, 299, errorLine(299, "DIPCO", 9500)},
      {[] { component("a", 1, -1, 0, 0, 0, ""); }, 100, 1, 299, errorLine(299, "DIPCO", 9500)},
      {[] { component("a", 1, 12, -1, 0, 0, ""); }, 100, 1, 299, errorLine(299, "DIPCO", 9600)},
      {[] { component("a", 1, 4, 0, -1, 0, ""); }, 100, 1, 299, errorLine(299, "DIPCO", 9700)},
      {[] { component("a", 1, 1, 0, 0, 1, ""); }, 100, 1, 248, errorLine(248, "DILIM", "")},
  };
  // Each case writes a fresh stream and checks only the last message line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    stream(c.records);
    // Only the code and the message are checked, so these outputs are scratch space.
    std::array<int32_t, 8> a{}, b{}, d{};
    int32_t w1 = 0, w2 = 0, w3 = 0, w4 = 0, w5 = 0, ierr = -1;
    if (c.component == 0) {
      DIPAT(c.key, a, w1, w2, w3, ierr);
    } else {
      DIPCO(c.key, c.component, a, w1, w2, w3, w4, w5, b, d, ierr);
    }
    EXPECT_EQ(ierr, c.code);
    EXPECT_EQ(messages().back(), c.line);
  }
}

// DIPAV reads variant 1 against a count of 3 components. Every list entry must lie in 1..3, so 0
// and 4 are refused at 9400, like an entry count of -1 or 21. An id of -1 fails at 9300, and a
// component record in its place fails at 9200.
TEST_F(AttributeReaders, VariantsAreCheckedAgainstTheComponentCount) {
  struct Case {
    std::vector<int32_t> words;
    int32_t code;
    int32_t location;
  };
  const std::vector<Case> cases = {
      {{kTagVariant, 1, 2, 3, 1}, 0, 0},
      {{kTagVariant, 2, 0}, 0, 0},
      {{kTagComponent, 1, 1, 1}, 299, 9200},
      {{kTagVariant, -1, 1, 1}, 299, 9300},
      {{kTagVariant, 1, 21}, 299, 9400},
      {{kTagVariant, 1, -1}, 299, 9400},
      {{kTagVariant, 1, 2, 1, 0}, 299, 9400},
      {{kTagVariant, 1, 2, 4, 1}, 299, 9400},
  };
  for (const Case& c : cases) {
    // The trace shows id*100+count. For example, {kTagVariant, 1, 2, 3, 1} shows as 102.
    SCOPED_TRACE(c.words[1] * 100 + c.words[2]);
    stream([&] { raw(c.words); });
    std::array<int32_t, 20> list{};
    int32_t id = -5, n = -5, ierr = -1;
    DIPAV(100, 1, 3, id, n, list, ierr);
    EXPECT_EQ(ierr, c.code);
    if (c.code == 0) {
      EXPECT_EQ(id, c.words[1]);
      EXPECT_EQ(n, c.words[2]);
      // The N returned list entries must equal the words that follow the id and the count.
      EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + n),
                std::vector<int32_t>(c.words.begin() + 3, c.words.end()));
    } else {
      EXPECT_EQ(messages().back(), errorLine(299, "DIPAV", c.location));
    }
  }
}

// Results fixture whose page() copies a page's words into a vector, so that slice can index them
// from 0.
class AttributeLoader : public test::ResultsFixture {
 protected:
  static std::vector<int32_t> page(int32_t p) {
    const DbPage w = LoaderFixture::page(p);
    return {w.words().begin(), w.words().end()};
  }
};

using test::bits;
using test::calculated;
using test::Comp;

// The record, its menu rows, the header page with the implicit variant of the value
// components, and the selection words.
TEST_F(AttributeLoader, RecordHeaderPageAndSelectionOfANodalAttribute) {
  nodes({1, 2});
  // VM is calculated, while SX and SZ carry values, so only two value words exist per node.
  attribute("stress", 1, {{"sx"}, calculated("vm"), {"sz"}});
  nodal(1, {1.0f, 2.0f});
  nodal(2, {3.0f, 4.0f});
  ASSERT_EQ(store(), 0);

  const int32_t first = firstRecord();
  const std::vector<int32_t> r = record106(first);
  // Word 1 links to the next record: -1 marks the last record in use, 0 an unused one, and a
  // positive value the next record's page.
  EXPECT_EQ(r[0], -1);
  EXPECT_EQ(r[1], 1);
  EXPECT_EQ(slice(r, 3, 8), codes("STRESS"));
  // Word 11 is the header page and word 12 the values page; they must be different pages.
  const int32_t header = r[10];
  const int32_t values = r[11];
  ASSERT_GT(header, 0);
  ASSERT_GT(values, 0);
  EXPECT_NE(header, values);
  EXPECT_EQ(slice(r, 13, 3), (std::vector<int32_t>{0, 3, 3}));
  // Menu rows are eight-word names starting at word 17. Ten rows reach word 96, which is left for
  // the continuation link.
  EXPECT_EQ(slice(r, 16, 24), join({codes("SX"), codes("VM"), codes("SZ")}));
  // The seven unused rows stay zero: 40 to 96 inclusive is 57 words.
  EXPECT_EQ(slice(r, 40, 57), std::vector<int32_t>(57, 0));

  const std::vector<int32_t> h = page(header);
  // Component entries start after the 38-word head and take 29 words each, so three take 87 words.
  EXPECT_EQ(slice(h, 39, 87), join({entry("SX", 1, 1, 0, 0, 0), entry("VM", 1, 1, 0, 0, 1, "VONMISES"),
                                    entry("SZ", 1, 1, 0, 0, 0)}));
  // One variant, id 1, two value words: SX first, VM none, SZ second.
  EXPECT_EQ(slice(h, 126, 6), (std::vector<int32_t>{1, 1, 2, 1, 0, 2}));
  EXPECT_EQ(h[3], -1);
  // Word 5 is the last word used: the variant block starts at 126 and holds 6 words, so it ends at
  // 131.
  EXPECT_EQ(h[4], 131);

  // Node 1's two values and then node 2's follow in node order as REAL bit patterns. VM
  // contributes no word.
  EXPECT_EQ(slice(page(values), 39, 13),
            (std::vector<int32_t>{1, 1, 1, 1, 1, 0, 0, bits(1), bits(2), 2, 2, bits(3), bits(4)}));

  EXPECT_EQ(gResSel.datasetClass, 100);
  EXPECT_EQ(gResSel.type, 1);
  EXPECT_EQ(std::vector<int32_t>(gResSel.name.begin(), gResSel.name.end()), codes("STRESS"));
  EXPECT_EQ(gResSel.componentPage, header);
  EXPECT_EQ(gResSel.recordPage, first);
  // Only the value components are counted: SX and SZ, not VM.
  EXPECT_EQ(gResSel.componentCount, 2);
  EXPECT_EQ(gResSel.variantCount, 1);
  EXPECT_EQ(gResSel.variants[0][0], 1);
  // Variant 1 takes two value words.
  EXPECT_EQ(gResSel.variants[0][1], 2);
}

// Key 300 is recorded in word 13 and becomes 100 for the caller; the attribute takes a
// new record linked behind the last one used.
TEST_F(AttributeLoader, KeyThreeHundredAndTheChainOfRecords) {
  nodes({1});
  attribute("disp", 1, {{"u"}}, 0, 300);
  nodal(1, {1.0f});
  int32_t key = 300;
  // The key is passed by reference and comes back as 100.
  ASSERT_EQ(store(key), 0);
  EXPECT_EQ(key, 100);
  const int32_t first = firstRecord();
  // Word 13 holds 1 for key 300, while the second attribute, stored with the default key, holds 0
  // there.
  EXPECT_EQ(record106(first)[12], 1);

  attribute("temp", 1, {{"t"}});
  nodal(1, {2.0f});
  ASSERT_EQ(store(), 0);
  // Storing a second attribute turns the first record's -1 into a link to a new page.
  const int32_t second = record106(first)[0];
  ASSERT_GT(second, 0);
  EXPECT_NE(second, first);
  const std::vector<int32_t> r = record106(second);
  EXPECT_EQ(r[0], -1);
  EXPECT_EQ(slice(r, 3, 8), codes("TEMP"));
  EXPECT_EQ(r[12], 0);
}

// The same name and type again in the load case is refused; another type of the same
// name is stored in a new record.
TEST_F(AttributeLoader, NamesAreUniquePerType) {
  attribute("stress", 1, {calculated("vm")});
  ASSERT_EQ(store(), 0);
  attribute("stress", 1, {calculated("vm")});
  // The refusal leaves the first record's link at -1, so no record was added.
  EXPECT_EQ(store(), 235);
  EXPECT_EQ(messages().back(),
            " DI235 : DILIM : ATTRIBUTE NAME ALREADY USED IN THIS LOADCASE       : (STRESS      "
            "        )");
  const int32_t first = firstRecord();
  EXPECT_EQ(record106(first)[0], -1);

  // Type 3 differs from type 1, so the same name is accepted and takes a new record.
  attribute("stress", 3, {calculated("vm")});
  ASSERT_EQ(store(), 0);
  const int32_t next = record106(first)[0];
  ASSERT_GT(next, 0);
  EXPECT_EQ(record106(next)[1], 3);
  EXPECT_EQ(slice(record106(next), 3, 8), codes("STRESS"));
}

// Rows beyond ten go on in a continuation record named in word 96.
TEST_F(AttributeLoader, MenuRowsContinueInASecondRecord) {
  std::vector<Comp> comps;
  for (int32_t k = 1; k <= 12; ++k) comps.push_back(calculated("c" + std::to_string(k)));
  // HIDDEN, inserted as the fifth component, is kept out of the menu. That gives 13 components but
  // 12 rows.
  comps.insert(comps.begin() + 4, calculated("hidden", 0));
  attribute("many", 5, comps);
  ASSERT_EQ(store(), 0);
  const std::vector<int32_t> r = record106(firstRecord());
  EXPECT_EQ(r[13], 13);
  EXPECT_EQ(r[14], 12);
  EXPECT_EQ(slice(r, 16, 8), codes("C1"));
  EXPECT_EQ(slice(r, 48, 8), codes("C5"));  // row 5: the component after HIDDEN
  EXPECT_EQ(slice(r, 88, 8), codes("C10"));
  // Rows 11 and 12 do not fit the ten slots, so word 96 names a continuation record.
  ASSERT_GT(r[95], 0);
  const std::vector<int32_t> c = record106(r[95]);
  EXPECT_EQ(slice(c, 16, 16), join({codes("C11"), codes("C12")}));
  EXPECT_EQ(slice(c, 32, 8), std::vector<int32_t>(8, 0));
  // The continuation has room to spare, so it links nowhere.
  EXPECT_EQ(c[95], 0);
  EXPECT_EQ(r[11], -1);  // no value component: no values dataset
}

// INDEX2 0 of the components of CTYPE mod 10 = 3 is numbered four by four; a calculated
// attribute has no values, and data page 1 still accounts for its header page.
TEST_F(AttributeLoader, SecondIndicesAndAnAttributeWithoutValues) {
  std::vector<Comp> comps;
  for (int32_t ctype : {3, 3, 13, 3, 1, 3}) {
    comps.push_back({"t", 0, ctype, 1, 0, 1, "P1-STRES"});
  }
  comps[4].index2 = 0;
  attribute("tensor", 1, comps);
  ASSERT_EQ(store(), 0);
  const std::vector<int32_t> r = record106(firstRecord());
  // Nothing here carries values, so there is no values page and no menu row.
  EXPECT_EQ(r[11], -1);
  EXPECT_EQ(r[14], 0);
  const int32_t header = r[10];
  const std::vector<int32_t> h = page(header);
  std::vector<int32_t> second;
  // Word 38+29c+3 is entry c's INDEX2. The CTYPE mod 10 = 3 components get 1, 1, 1, 1 for the
  // first four and 2 for the fifth, while the CTYPE 1 one keeps 0.
  for (int32_t c = 0; c < 6; ++c) second.push_back(h[static_cast<size_t>(38 + 29 * c + 3)]);
  EXPECT_EQ(second, (std::vector<int32_t>{1, 1, 1, 1, 0, 2}));
  // One variant of no value words.
  EXPECT_EQ(slice(h, 39 + 6 * 29, 3), (std::vector<int32_t>{1, 1, 0}));
  const std::vector<int32_t> one = page(1);
  // Page 1's words 6 and 7 mirror the data file's next page and free head. The header was the last
  // page taken, so the next page is header+1.
  EXPECT_EQ(one[5], DBFILES.slot(kDataFileSlot).nextPage);
  EXPECT_EQ(one[5], header + 1);
  EXPECT_EQ(one[6], DBFILES.slot(kDataFileSlot).freeHead);
}

// Variant records give each component its position in the variant's values (two words
// for a CTYPE above 10); the nodal values take variant 1.
TEST_F(AttributeLoader, VariantRecordsPlaceTheirComponents) {
  nodes({1});
  attribute("mixed", 1, {{"a"}, {"b", 1, 11}, {"c"}}, 2);
  // Variant 1 lists two components, C then B.
  raw({kTagVariant, 1, 2});
  raw({3, 2});
  // Variant 7 lists no components.
  raw({kTagVariant, 7, 0});
  rawValues(-1, 1, {1.0f, 2.0f, 3.0f});
  ASSERT_EQ(store(), 0);
  const std::vector<int32_t> r = record106(firstRecord());
  const std::vector<int32_t> h = page(r[10]);
  // Two variants. Variant 1 takes 3 words with A at 0, B at 2 and C at 1: C comes first and takes
  // one word, B follows and takes two, and A is absent. Variant 7 takes 0 words and places
  // nothing.
  EXPECT_EQ(slice(h, 39 + 3 * 29, 11), (std::vector<int32_t>{2, 1, 3, 0, 2, 1, 7, 0, 0, 0, 0}));
  // The block starts at 126 and holds 11 words, so it ends at 136.
  EXPECT_EQ(h[4], 38 + 3 * 29 + 11);
  EXPECT_EQ(slice(page(r[11]), 39, 10),
            (std::vector<int32_t>{1, 1, 1, 1, 1, 0, 0, bits(1), bits(2), bits(3)}));
  EXPECT_EQ(gResSel.variantCount, 2);
  EXPECT_EQ((std::array{gResSel.variants[0][0], gResSel.variants[0][1], gResSel.variants[1][0],
                        gResSel.variants[1][1]}),
            (std::array{1, 3, 7, 0}));
}

// Refused definitions leave the load case's record unused.
TEST_F(AttributeLoader, RefusedDefinitionsStoreNothing) {
  struct Case {
    std::function<void()> records;
    std::string line;
  };
  const std::vector<Case> cases = {
      {[] { raw({kTagAttribute, 65, 32, 32, 32, 32, 32, 32, 32, 1, 1, 6}); },
       errorLine(299, "DIPAT", 9500)},
      {[] {
         attribute("a", 1, {{"x"}, {"y"}, {"z"}}, 1);
         raw({kTagVariant, 1, 2});
         // Component 4 lies outside the three components defined.
         raw({1, 4});
       },
       errorLine(299, "DIPAV", 9400)},
      {[] {
         attribute("a", 1, {{"x"}}, 1);
         raw({kTagVariant, 1, 1});
         // Component 0 is outside 1..1.
         raw({0});
       },
       errorLine(299, "DIPAV", 9400)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    beginDataset(100);
    c.records();
    EXPECT_EQ(store(), 299);
    EXPECT_EQ(messages().back(), c.line);
    // After a refusal the load case's first record still reads 0, so nothing was stored.
    EXPECT_EQ(record106(firstRecord())[0], 0);
  }
}

// An element header that asks for a derived record: the attribute's record links to it,
// and it holds the value components, their menu rows and position words, type 4, and an
// empty values page.
TEST_F(AttributeLoader, DerivedRecordHoldsTheValueComponents) {
  elements({{7, 21, {11, 12, 13, 14}}});
  attribute("stress", 3, {{"sx"}, calculated("vm"), {"sz", 0}}, 0, 300);
  raw({-1, 7, 21, 0, 0, 4, 1, 4, 0, 0});
  // Four nodal groups for element 7, each with two REAL values.
  for (int32_t k = 1; k <= 4; ++k) rawValues(-2, k, {float(k), float(10 * k)});
  int32_t key = 300;
  ASSERT_EQ(store(key), 0);

  const int32_t first = firstRecord();
  const std::vector<int32_t> own = record106(first);
  // The attribute's own record keeps its type 3, and its link word points at the derived record.
  EXPECT_EQ(own[1], 3);
  const int32_t derivedPage = own[0];
  ASSERT_GT(derivedPage, 0);
  const std::vector<int32_t> d = record106(derivedPage);
  EXPECT_EQ(d[0], -1);
  EXPECT_EQ(d[1], 4);
  EXPECT_EQ(slice(d, 3, 8), codes("STRESS"));
  // Only SX has a menu row, since SZ was sent outside the menu.
  EXPECT_EQ(slice(d, 13, 11), join({{1, 2, 1}, codes("SX")}));
  EXPECT_EQ(d[95], 0);
  ASSERT_GT(d[11], 0);
  const std::vector<int32_t> empty = page(d[11]);
  // The values page head names its own page, class 100 and -1. Its last used word is 38, so no
  // values follow the head.
  EXPECT_EQ(slice(empty, 2, 4), (std::vector<int32_t>{d[11], 100, -1, 38}));

  const int32_t header = d[10];
  ASSERT_GT(header, 0);
  EXPECT_NE(header, own[10]);
  const std::vector<int32_t> h = page(header);
  EXPECT_EQ(slice(h, 39, 58), join({entry("SX", 1, 1, 0, 0, 0), entry("SZ", 0, 1, 0, 0, 0)}));
  // One variant, id 1, with two words: SX at 1 and SZ at 2. VM is not carried into the derived
  // record.
  EXPECT_EQ(slice(h, 97, 5), (std::vector<int32_t>{1, 1, 2, 1, 2}));
  // The block starts at 97 and holds 5 words, so it ends at 101.
  EXPECT_EQ(h[4], 101);
  EXPECT_EQ(gResSel.componentPage, header);
  EXPECT_EQ(gResSel.recordPage, derivedPage);
  EXPECT_EQ(gResSel.resultsWord, 0);

  // The next attribute is linked behind the derived record.
  attribute("other", 5, {calculated("vm")});
  ASSERT_EQ(store(), 0);
  EXPECT_GT(record106(derivedPage)[0], 0);
}

// In the mode that refuses principal stresses, a value component of CTYPE 3 leaves the
// new record unused and posts E4150.
TEST_F(AttributeLoader, DerivedRecordRefusedForPrincipalStresses) {
  nodes({1});
  attribute("princ", 1, {{"p", 1, 3, 1}});
  nodal(1, {1.0f});
  ASSERT_EQ(store(), 0);
  int32_t status = -1;
  // The third argument 1 selects the mode that refuses principal stresses, and status 1 reports
  // the refusal.
  RAMAKE(gLdPage, gLdScr, 1, status);
  EXPECT_EQ(status, 1);
  const int32_t first = firstRecord();
  const int32_t made = record106(first)[0];
  ASSERT_GT(made, 0);
  // The record taken for the derived data was linked in but left unused, with its link word 0.
  EXPECT_EQ(record106(made)[0], 0);
  // On the run's message units, not on the host's standard output.
  EXPECT_TRUE(stdoutLines().empty());
  const std::vector<std::string> lines = messages();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("E4150") != std::string::npos;
  }));

  // The unused record takes the next attribute.
  attribute("next", 1, {calculated("vm")});
  ASSERT_EQ(store(), 0);
  // The record linked behind the first is the one left unused, and it now carries NEXT.
  EXPECT_EQ(record106(first)[0], made);
  EXPECT_EQ(slice(record106(made), 3, 8), codes("NEXT"));
}

}  // namespace
}  // namespace kvr
