// SPDX-License-Identifier: MIT
#include "platform/lasting.h"

#include <array>
#include <atomic>
#include <cassert>
#include <cstddef>

namespace kvr {
namespace {

struct Made {
  void* object;
  detail::LastingEnd end;
};

// The lasting objects in the order they were made: one slot for each kind the library
// has, with room to spare. Made on two threads at once (two kinds first used together),
// two objects take two slots.
constexpr std::size_t kMostLasting = 128;
constinit std::array<Made, kMostLasting> gMade{};
constinit std::atomic<std::size_t> gMadeCount{0};

}  // namespace

void detail::noteLasting(void* object, LastingEnd end) noexcept {
  const std::size_t at = gMadeCount.fetch_add(1, std::memory_order_acq_rel);
  // Past the table an object is never destroyed: what it holds stays with the process.
  assert(at < kMostLasting);
  if (at < kMostLasting) gMade[at] = {object, end};
}

void releaseLasting() noexcept {
  std::size_t n = gMadeCount.exchange(0, std::memory_order_acq_rel);
  if (n > kMostLasting) n = kMostLasting;
  while (n > 0) {
    --n;
    gMade[n].end(gMade[n].object);
  }
}

}  // namespace kvr
