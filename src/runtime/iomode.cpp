// SPDX-License-Identifier: MIT
#include "runtime/iomode.h"

#include <algorithm>

#include "runtime/codtxt.h"
#include "runtime/own/iomode.h"

namespace kvr {

void setCommandInput(int32_t unit, int32_t mode) {
  gIoMode.inputUnit = unit;
  gIoMode.inputMode = mode;
}

void setCommandFileName(std::span<const int32_t> name, int32_t n) {
  // The length is stored even for N of 0 or less, and then the name positions keep their old
  // codes.
  gIoMode.commandFileLength = n;
  if (n <= 0) return;
  gIoMode.commandFile.fill(kBlankCode);
  // With N 100 and an 80-code NAME, 80 codes are copied; positions past the copy stay blank.
  const auto given = std::min({static_cast<size_t>(n), name.size(), gIoMode.commandFile.size()});
  std::copy_n(name.begin(), given, gIoMode.commandFile.begin());
}

void noteEndOfInput(bool reached) { gIoMode.endOfInput = reached ? 1 : 0; }

}  // namespace kvr
