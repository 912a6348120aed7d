// SPDX-License-Identifier: MIT
// Reading the tables of the documentation pages: the cells of a line, trimmed, and a cell's
// text without its backticks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvr::docs {

inline std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

// The cells of a table line "| a | b | c |"; empty for any other line.
inline std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  if (line.size() < 2 || line.front() != '|' || line.back() != '|') return out;
  std::string cell;
  for (size_t k = 1; k < line.size(); ++k) {
    if (line[k] == '|' && line[k - 1] != '\\') {
      out.push_back(trim(cell));
      cell.clear();
    } else {
      cell += line[k];
    }
  }
  return out;
}

// A cell as the page shows a text of the library: in backticks.
inline std::string unquoted(const std::string& cell) {
  if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') {
    return cell.substr(1, cell.size() - 2);
  }
  return cell;
}

}  // namespace kvr::docs
