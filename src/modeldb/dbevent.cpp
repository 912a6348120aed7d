// SPDX-License-Identifier: MIT
#include "modeldb/dbevent.h"

#include <string>

#include "runtime/ftext.h"
#include "runtime/hostcb.h"
#include "runtime/msglin.h"

namespace kvr {
namespace {

uint64_t& openings() {
  static uint64_t count = 0;
  return count;
}

}  // namespace

uint64_t databaseOpenings() { return openings(); }

void countDatabaseOpening() { ++openings(); }

void dbNotice(std::string_view text, std::string_view name, int32_t number) {
  const OutLine notice{.kind = OutLine::kNotice, .text = text, .name = name, .number = number};
  if (lineTaken(notice)) return;
  // Appended to the literal: GCC 12 at -O3 warns of a false overlap in "literal" + temporary.
  std::string line = std::string(" ").append(text).append(" ");
  line += name.empty() ? std::to_string(number) : std::string(name);
  MSGWRT(FixedText(static_cast<int32_t>(line.size()), line).text(),
         static_cast<int32_t>(line.size()));
}

}  // namespace kvr
