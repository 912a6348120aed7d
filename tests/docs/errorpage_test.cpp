// SPDX-License-Identifier: MIT
// docs/errors.md, the page of the codes a host receives, against the library's own tables:
// each section of the page, marked "<!-- codes: NAME -->" above its table, lists exactly
// the codes of one table, in ascending order, each with the table's text as its meaning
// and something to do; the writing road's rows also give each code's name, KVR_IERR_
// and the table's name, as kvr7dbio.h and the Fortran module name it. A code added to a
// table fails this test until the page has its row; the failure prints the row to add. A
// new section is one line in sections().
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dbinterface/dietab.h"
#include "dbinterface/dimsg.h"
#include "dbinterface/tlfiles.h"
#include "modelquery/queries.h"
#include "platform/unitio.h"
#include "pagetable.h"

namespace kvr {
namespace {

using docs::cells;
using docs::trim;
using docs::unquoted;

using Codes = std::vector<std::pair<int32_t, std::string>>;
using Names = std::map<int32_t, std::string>;

template <typename Table>
Codes fromTable(const Table& table) {
  Codes codes;
  for (const auto& [code, meaning] : table) codes.emplace_back(code, std::string(meaning));
  return codes;
}

// The writing road's IERR: every code with a text in the message table.
Codes writingRoadCodes() {
  Codes codes;
  for (int32_t code = 1; code <= kDiMaxCode; ++code) {
    if (std::string_view text = dietabText(code); !text.empty()) codes.emplace_back(code, text);
  }
  return codes;
}

// IOSTAT of dll_opntldbf and dll_clstldbf: the missing file, then the table's meanings.
Codes fileRoutineCodes() {
  Codes codes;
  for (int32_t code : kTlFileStatuses) {
    if (code == kTlMissingFile) {
      codes.emplace_back(code, "the file does not exist (IMODE 1 or 4); nothing was opened");
      continue;
    }
    std::string meaning = "(no meaning in the IOSTAT table)";
    for (const auto& [known, text] : io::kIostatMeanings) {
      if (known == code) meaning = text;
    }
    codes.emplace_back(code, meaning);
  }
  return codes;
}

// The host's name of each writing-road code: KVR_IERR_ and its name in the table.
Names writingRoadNames() {
  Names names;
  for (const DietabRow& row : kDietabRows) names[row.code] = "KVR_IERR_" + std::string(row.name);
  return names;
}

struct Section {
  std::string name;  // the marker's NAME
  Codes codes;
  Names names;       // when the section's rows name their codes
};

std::vector<Section> sections() {
  return {
      {"ierr", writingRoadCodes(), writingRoadNames()},
      {"iostat", fileRoutineCodes(), {}},
      {"query", fromTable(kQueryStatusMeanings), {}},
      {"ustrt2", fromTable(kUstrt2StatusMeanings), {}},
  };
}

struct Row {
  int32_t code = 0;
  std::string name;  // the second of four cells; empty in a row of three
  std::string meaning;
  std::string advice;
};

// The rows of each marked table of the page, by the marker's name.
std::map<std::string, std::vector<Row>> pageTables(const std::string& file) {
  std::ifstream in(file);
  std::map<std::string, std::vector<Row>> tables;
  std::string line;
  std::vector<Row>* table = nullptr;
  bool inTable = false;
  const std::string marker = "<!-- codes: ";
  while (std::getline(in, line)) {
    if (line.rfind(marker, 0) == 0) {
      const auto end = line.find(" -->");
      table = &tables[line.substr(marker.size(), end - marker.size())];
      inTable = false;
      continue;
    }
    if (table == nullptr) continue;
    const std::vector<std::string> row = cells(line);
    if (row.empty()) {
      if (inTable) table = nullptr;
      continue;
    }
    inTable = true;
    if ((row.size() != 3 && row.size() != 4) || row[0] == "code" ||
        row[0].find("--") != std::string::npos) {
      continue;
    }
    Row r;
    try {
      r.code = std::stoi(row[0]);
    } catch (const std::exception&) {
      r.code = -1;
    }
    const std::size_t at = row.size() - 3;
    if (at == 1) r.name = unquoted(row[1]);
    r.meaning = unquoted(row[at + 1]);
    r.advice = row[at + 2];
    table->push_back(r);
  }
  return tables;
}

std::string rowToAdd(const Section& section, int32_t code, const std::string& meaning) {
  std::ostringstream out;
  out << "| " << code << " | ";
  if (section.names.contains(code)) out << "`" << section.names.at(code) << "` | ";
  out << (section.name == "ierr" ? "`" + meaning + "`" : meaning) << " | (what the host does) |";
  return out.str();
}

TEST(ErrorPage, ListsEveryCodeOfTheLibrarysTablesWithItsMeaning) {
  const char* source = std::getenv("KVR_TEST_SOURCE");
  ASSERT_NE(source, nullptr) << "KVR_TEST_SOURCE names the tests folder";
  const std::string page = std::string(source) + "/../docs/errors.md";
  std::ifstream probe(page);
  ASSERT_TRUE(probe.good()) << "no " << page;
  const auto tables = pageTables(page);
  for (const Section& section : sections()) {
    SCOPED_TRACE("docs/errors.md, section \"<!-- codes: " + section.name + " -->\"");
    ASSERT_TRUE(tables.contains(section.name)) << "the page has no such section";
    const std::vector<Row>& rows = tables.at(section.name);
    std::map<int32_t, const Row*> byCode;
    int32_t previous = -1;
    for (const Row& row : rows) {
      EXPECT_GT(row.code, previous) << "codes in ascending order, each once: " << row.code;
      previous = row.code;
      byCode[row.code] = &row;
      EXPECT_FALSE(row.advice.empty()) << "code " << row.code << " says nothing to do";
    }
    std::map<int32_t, bool> known;
    for (const auto& [code, meaning] : section.codes) {
      known[code] = true;
      auto it = byCode.find(code);
      if (it == byCode.end()) {
        ADD_FAILURE() << "code " << code << " is missing; add the row\n  "
                      << rowToAdd(section, code, meaning);
        continue;
      }
      EXPECT_EQ(it->second->meaning, meaning) << "the meaning of code " << code;
      const std::string name = section.names.contains(code) ? section.names.at(code) : "";
      EXPECT_EQ(it->second->name, name) << "the name of code " << code;
    }
    for (const Row& row : rows) {
      EXPECT_TRUE(known.contains(row.code)) << "code " << row.code << " is in no table of the library";
    }
  }
}

}  // namespace
}  // namespace kvr
