// SPDX-License-Identifier: MIT
#include "dbinterface/topcheck.h"

#include <algorithm>
#include <bit>
#include <cstddef>

#include "dbinterface/diblocks.h"
#include "dbinterface/dicnt.h"
#include "dbinterface/dimsg.h"
#include "dbinterface/ldframe.h"
#include "dbinterface/own/diblocks.h"
#include "dbinterface/own/dicnt.h"
#include "kvr7dbio.h"

namespace kvr {
namespace {

constexpr std::string_view kElementLoader = "DIPET";

// A bitmap is used while it takes at most this many bits a node (32 bytes), or at most
// 2^23 bits (1 MB) whatever the count; sparser ids go to the hash table.
constexpr int64_t kBitsPerNode = 256;
constexpr int64_t kBitsAnyway = int64_t{1} << 23;

// Fibonacci hashing of an id into a table of 2^SHIFT slots.
std::size_t slotOf(int32_t id, int shift) {
  const uint64_t h = static_cast<uint64_t>(static_cast<uint32_t>(id)) * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(h >> (64 - shift));
}

int hashShift(std::size_t capacity) { return std::countr_zero(capacity); }

}  // namespace

void ModelNodeIds::load(std::span<int32_t> ldpage) {
  kind_ = Kind::None;
  bits_.clear();
  slots_.clear();
  if (gDicnt.coordinatesLoaded != 1 || gDicnt.nodeCount < 1) return;
  if (gDicnt.firstNodeId > 0) {
    // Ids without a gap: the first and the last say it all.
    kind_ = Kind::Range;
    first_ = gDicnt.firstNodeId;
    last_ = gDicnt.lastNodeId;
    return;
  }
  std::vector<int32_t> ids;
  ids.reserve(static_cast<std::size_t>(gDicnt.nodeCount));
  dropSlotClaim();
  // Only the ids are read: the pages left to compose are not composed for them.
  EntryCursor cursor(ldpage, kNodeDataset, EntryCursor::Reading::IntoSlot,
                     EntryCursor::Reads::Accessors);
  for (; cursor.atEntry(); cursor.next()) ids.push_back(cursor.nodeId());
  const bool missing = cursor.missing();
  dropSlotClaim();
  if (missing || ids.empty()) return;
  fill(ids);
}

void ModelNodeIds::fill(const std::vector<int32_t>& ids) {
  const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
  first_ = *low;
  last_ = *high;
  const int64_t span = int64_t{last_} - first_ + 1;
  const auto count = static_cast<int64_t>(ids.size());
  if (span <= std::max(kBitsPerNode * count, kBitsAnyway)) {
    kind_ = Kind::Bits;
    bits_.assign(static_cast<std::size_t>((span + 63) / 64), 0);
    for (int32_t id : ids) {
      const auto b = static_cast<uint64_t>(int64_t{id} - first_);
      bits_[b / 64] |= uint64_t{1} << (b % 64);
    }
    return;
  }
  kind_ = Kind::Hash;
  // At most half full: a search ends within a few slots.
  slots_.assign(std::bit_ceil(ids.size() * 2), 0);
  const int shift = hashShift(slots_.size());
  const std::size_t mask = slots_.size() - 1;
  for (int32_t id : ids) {
    std::size_t s = slotOf(id, shift);
    while (slots_[s] != 0 && slots_[s] != id) s = (s + 1) & mask;
    slots_[s] = id;
  }
}

bool ModelNodeIds::has(int32_t id) const {
  switch (kind_) {
    case Kind::None:
      return true;
    case Kind::Range:
      return id >= first_ && id <= last_;
    case Kind::Bits: {
      if (id < first_ || id > last_) return false;
      const auto b = static_cast<uint64_t>(int64_t{id} - first_);
      return (bits_[b / 64] >> (b % 64) & 1) != 0;
    }
    case Kind::Hash: {
      if (id < first_ || id > last_) return false;
      const std::size_t mask = slots_.size() - 1;
      for (std::size_t s = slotOf(id, hashShift(slots_.size()));; s = (s + 1) & mask) {
        if (slots_[s] == id) return true;
        if (slots_[s] == 0) return false;
      }
    }
  }
  return true;
}

bool ModelNodeIds::hasAll(std::span<const int32_t> ids) const {
  if (kind_ == Kind::None || ids.empty()) return true;
  if (kind_ == Kind::Range) {
    const auto [low, high] = std::minmax_element(ids.begin(), ids.end());
    return *low >= first_ && *high <= last_;
  }
  return std::all_of(ids.begin(), ids.end(), [this](int32_t id) { return has(id); });
}

bool elementNodesInModel(const ModelNodeIds& ids, int32_t ielem, std::span<const int32_t> nodes,
                         int32_t& ierr) {
  if (ids.hasAll(nodes)) return true;
  // The first node that is not one of the model's is the one named.
  for (int32_t node : nodes) {
    if (ids.has(node)) continue;
    reportLoaderError(ierr, KVR_IERR_NODE_NOT_IN_MODEL, kElementLoader, kDiNumber, ielem);
    FixedText routnm(6, kElementLoader);
    FixedText line(kDiTextLength, "NODE NAMED IS NOT A NODE OF THE MODEL");
    DIINF(routnm, line, kDiNumber, FText(), node);
    return false;
  }
  return true;
}

bool keepModelAfterTopologyRefusal(int32_t code, int32_t k) {
  if (code != KVR_IERR_NODE_NOT_IN_MODEL) return false;
  gDistat.raiseErrorFlag(k, kUnitFlagDataset);
  gDistat.topologyState = 0;
  return true;
}

}  // namespace kvr
