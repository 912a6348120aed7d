// SPDX-License-Identifier: MIT
// docs/reference.md and the constants of kvr7dbio.h against the library's own tables: the
// dataset keys (DIKEYS), the element types (ELTPRP, named by the shape that maps to each),
// the calculation names of a results component and the exported routines
// (tests/exports.txt). A key, element type or routine added to the library fails this
// test until the header and the page have it; the failure prints the line to add.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dbinterface/diblocks.h"
#include "dbinterface/direcs_checks.h"
#include "modeldb/elttab.h"
#include "pagetable.h"

namespace kvr {
namespace {

std::string source(const std::string& relative) {
  const char* tests = std::getenv("KVR_TEST_SOURCE");
  if (tests == nullptr) return {};
  std::ifstream in(std::string(tests) + "/" + relative);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The rows of the page's table marked "<!-- NAME -->": the cells of each line up to the
// first line that is no table line, the heading and the rule left out.
std::vector<std::vector<std::string>> pageTable(const std::string& page, const std::string& name) {
  std::vector<std::vector<std::string>> rows;
  const auto at = page.find("<!-- " + name + " -->");
  if (at == std::string::npos) return rows;
  std::istringstream in(page.substr(at));
  std::string line;
  std::getline(in, line);
  int lines = 0;
  while (std::getline(in, line) && !line.empty() && line.front() == '|') {
    if (++lines <= 2) continue;
    rows.push_back(docs::cells(line));
  }
  return rows;
}

using docs::unquoted;

// The header's constants of PREFIX by value, with the comment that follows each.
struct Constant {
  std::string name;
  std::string comment;
};
std::map<int32_t, Constant> headerConstants(const std::string& header, const std::string& prefix) {
  std::map<int32_t, Constant> out;
  const std::regex entry(prefix + R"(([A-Z0-9_]+) = (\d+),?[ ]*(/\* ([^*]*) \*/)?)");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), entry); it != std::sregex_iterator(); ++it) {
    out[std::stoi((*it)[2])] = {prefix + (*it)[1].str(), (*it)[4].str()};
  }
  return out;
}

// The library's element types: the rows of ELTPRP with nodes, each with the name of the
// shape that maps to it ("no name" where none does), its kind and its order.
struct ElementType {
  std::string name;
  int32_t nodes = 0;
  std::string kind;
  std::string order;
};
std::map<int32_t, ElementType> elementTypes() {
  static constexpr std::array<std::string_view, 5> kKinds = {"", "line", "surface", "solid", "point"};
  static constexpr std::array<std::string_view, 4> kOrders = {"linear", "quadratic", "cubic", "quartic"};
  std::map<int32_t, ElementType> out;
  for (int32_t t = 1; t <= kElementTypes; ++t) {
    const EltProps& p = ELTPRP(kvr::ElementType{t});
    if (p.nodes == 0) continue;
    ElementType e{"no name", p.nodes, std::string(kKinds.at(static_cast<size_t>(p.dimension))),
                  std::string(kOrders.at(static_cast<size_t>(p.order)))};
    for (int32_t s = 1; s <= kShapeCodes; ++s) {
      if (number(SHPMAP(ShapeCode{s})) != t) continue;
      const auto word = static_cast<uint32_t>(shapeNameWord(ShapeCode{s}));
      std::string name;
      for (int k = 0; k < 4; ++k) name += static_cast<char>((word >> (8 * k)) & 0xFF);
      e.name = name.substr(0, name.find_last_not_of(' ') + 1);
    }
    out[t] = e;
  }
  return out;
}

std::string constantFor(const std::string& name) {
  std::string c;
  for (char ch : name) c += ch == '-' ? '_' : ch;
  return c;
}

class Reference : public ::testing::Test {
 protected:
  void SetUp() override {
    header = source("../include/kvr7dbio.h");
    page = source("../docs/reference.md");
    ASSERT_FALSE(header.empty()) << "KVR_TEST_SOURCE names the tests folder; no kvr7dbio.h";
    ASSERT_FALSE(page.empty()) << "no docs/reference.md";
  }
  std::string header;
  std::string page;
};

TEST_F(Reference, DatasetKeysAreTheLibrarys) {
  const std::map<int32_t, Constant> constants = headerConstants(header, "KVR_DATASET_");
  std::set<int32_t> keys(DIKEYS.begin(), DIKEYS.end());
  for (int32_t key : keys) {
    EXPECT_TRUE(constants.contains(key)) << "kvr7dbio.h names no dataset key " << key
                                         << "; add KVR_DATASET_<NAME> = " << key << " /* dataset: routines */";
  }
  for (const auto& [key, c] : constants) {
    EXPECT_TRUE(keys.contains(key)) << c.name << " = " << key << " is no key of the library";
    EXPECT_NE(c.comment.find(": "), std::string::npos) << c.name << " says its dataset and routines";
  }
  const auto rows = pageTable(page, "table: datasets");
  std::set<int32_t> listed;
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 4u);
    const int32_t key = std::stoi(row[0]);
    EXPECT_TRUE(listed.insert(key).second) << "key " << key << " twice";
    ASSERT_TRUE(constants.contains(key)) << "the page's key " << key << " is not in the header";
    EXPECT_EQ(unquoted(row[1]), constants.at(key).name) << "key " << key;
  }
  EXPECT_EQ(listed, keys) << "the page's dataset table lists the library's keys";
}

TEST_F(Reference, ElementTypesAreTheLibrarys) {
  const std::map<int32_t, ElementType> types = elementTypes();
  const std::map<int32_t, Constant> constants = headerConstants(header, "KVR_ELEMENT_");
  for (const auto& [t, e] : types) {
    const std::string want = e.name + ": " + std::to_string(e.nodes) + (e.nodes == 1 ? " node, " : " nodes, ") +
                             e.kind + ", " + e.order;
    const std::string name = "KVR_ELEMENT_" + (e.name == "no name" ? "TYPE_" + std::to_string(t) : constantFor(e.name));
    auto it = constants.find(t);
    if (it == constants.end()) {
      ADD_FAILURE() << "kvr7dbio.h names no element type " << t << "; add\n  " << name << " = " << t
                    << ", /* " << want << " */";
      continue;
    }
    EXPECT_EQ(it->second.name, name) << "type " << t;
    EXPECT_EQ(it->second.comment, want) << "type " << t;
  }
  for (const auto& [t, c] : constants) EXPECT_TRUE(types.contains(t)) << c.name << " is no element type";

  const auto rows = pageTable(page, "table: elements");
  std::set<int32_t> listed;
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 6u);
    const int32_t t = std::stoi(row[0]);
    listed.insert(t);
    ASSERT_TRUE(types.contains(t)) << "the page's type " << t << " is no element type";
    const ElementType& e = types.at(t);
    EXPECT_EQ(unquoted(row[1]), constants.contains(t) ? constants.at(t).name : "") << "type " << t;
    EXPECT_EQ(row[2], e.name == "no name" ? "(none)" : e.name) << "type " << t;
    EXPECT_EQ(row[3], std::to_string(e.nodes)) << "type " << t;
    EXPECT_EQ(row[4], e.kind) << "type " << t;
    EXPECT_EQ(row[5], e.order) << "type " << t;
  }
  EXPECT_EQ(listed.size(), types.size()) << "the page's element table lists every type";
}

TEST_F(Reference, CalculationNamesAreTheLibrarys) {
  std::vector<std::string> want;
  for (std::string_view name : kCalculationNames) want.emplace_back(name.substr(0, name.find_last_not_of(' ') + 1));
  std::vector<std::string> listed;
  for (const auto& row : pageTable(page, "table: calculations")) listed.push_back(unquoted(row.at(0)));
  EXPECT_EQ(listed, want);
  for (const std::string& name : want) {
    EXPECT_NE(header.find("\"" + name + "\""), std::string::npos) << "kvr7dbio.h names " << name;
  }
}

TEST_F(Reference, ListsEveryExportedRoutineOnce) {
  std::istringstream exports(source("exports.txt"));
  std::set<std::string> want;
  for (std::string line; std::getline(exports, line);) {
    if (!line.empty() && line.front() != '#') want.insert(line);
  }
  ASSERT_EQ(want.size(), 74u);
  std::set<std::string> listed;
  for (const auto& row : pageTable(page, "routines")) {
    ASSERT_EQ(row.size(), 2u);
    EXPECT_TRUE(listed.insert(unquoted(row[0])).second) << row[0] << " twice";
    EXPECT_FALSE(row[1].empty()) << row[0] << " says what it does";
  }
  EXPECT_EQ(listed, want);
}

}  // namespace
}  // namespace kvr
