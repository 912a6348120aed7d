// SPDX-License-Identifier: MIT
#include "runtime/iomode.h"

#include <algorithm>

#include "runtime/codtxt.h"

namespace kvr {

void setCommandInput(int32_t unit, int32_t mode) {
  IOMODE.inputUnit = unit;
  IOMODE.inputMode = mode;
}

void setCommandFileName(std::span<const int32_t> name, int32_t n) {
  IOMODE.commandFileLength = n;
  if (n <= 0) return;
  IOMODE.commandFile.fill(kBlankCode);
  const auto given = std::min({static_cast<size_t>(n), name.size(), IOMODE.commandFile.size()});
  std::copy_n(name.begin(), given, IOMODE.commandFile.begin());
}

void noteEndOfInput(bool reached) { IOMODE.endOfInput = reached ? 1 : 0; }

}  // namespace kvr
