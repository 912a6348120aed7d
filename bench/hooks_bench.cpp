// SPDX-License-Identifier: MIT
// The tables through which the floors below reach the floors both roads share, filled
// before any benchmark runs, as a road's start fills them: the benchmarks of internal
// routines call them without a road.
#include "plot/shared.h"

namespace {

[[maybe_unused]] const bool gInstalled = [] {
  kvr::installSharedHooks();
  return true;
}();

}  // namespace
