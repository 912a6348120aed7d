// SPDX-License-Identifier: MIT
// The node-to-element index of the face searches.
#include "modelquery/nodeelem.h"

#include <algorithm>
#include <array>
#include <utility>

#include "modeldb/arrreg.h"
#include "modeldb/entrec.h"
#include "modeldb/modcnt.h"
#include "modeldb/reghed.h"
#include "modelquery/qrydata.h"

namespace kvr {
namespace {

// What the index was made from; a search that finds any of it changed makes it again.
struct Source {
  uint64_t generation = 0;
  uint64_t writes = 0;
  int32_t file = 0;
  int32_t array = 0;
  int32_t length = 0;
  int32_t highestElement = 0;
  int32_t highestNode = 0;
  int32_t elementNodes = 0;
  bool operator==(const Source&) const = default;
};

Source current() {
  Source s;
  s.generation = registryGeneration();
  s.writes = arrayWrites(kArrConnectivity);
  s.file = REGHED.file;
  const bool registered = REGHED.top >= number(kArrConnectivity);
  s.array = registered ? REGHED.ARRCOR(kArrConnectivity) : 0;
  s.length = registered ? REGHED.ARRLEN(kArrConnectivity) : 0;
  s.highestElement = highestElement();
  s.highestNode = highestNode();
  s.elementNodes = MODCNT.word(kCntElementNodes);
  return s;
}

struct Index {
  bool made = false;
  Source source;
  int32_t nodes = 0;             // nodes 1..this have a run of their own
  std::vector<int32_t> start;    // node v's elements are entries start[v - 1] .. start[v] - 1
  std::vector<int32_t> entries;  // element numbers, increasing within each node's run
  // (node, element) for a node number outside 1..the highest node that a record names,
  // in that order.
  std::vector<std::pair<int32_t, int32_t>> others;
  // The readable elements whose node count is neither 4, 6 nor 8, increasing.
  std::vector<int32_t> otherCounts;
};

Index gIndex;

// Visits every element whose record ELCONN reads, in increasing number, with its nodes.
template <class Visit>
void eachElement(Visit visit) {
  const int32_t held = elementsHeld();
  std::array<int32_t, kElementNodes> nodes{};
  for (int32_t e = 1; e <= held; ++e) {
    int32_t count = 0, shape = 0, stat = 0;
    ELCONN(e, nodes, count, shape, stat);
    if (stat != 0 || count < 1 || count > kElementNodes) continue;
    visit(e, std::span<const int32_t>(nodes).first(static_cast<size_t>(count)));
  }
}

void make() {
  Index index;
  index.source = current();
  const int32_t highest = std::max(index.source.highestNode, 0);
  // Two reads of the records, the store's own words: the runs' lengths, then the runs,
  // so that the memory taken is the index's alone. The runs reach as far as the highest
  // node a record names, so that a damaged highest node cannot make the index larger
  // than the records. An element that names a node twice is in its run twice; the
  // searches take each element once.
  std::vector<int32_t>& start = index.start;
  start.assign(1, 0);
  eachElement([&](int32_t e, std::span<const int32_t> nodes) {
    for (const int32_t v : nodes) {
      if (v >= 1 && v <= highest) {
        if (static_cast<size_t>(v) >= start.size()) start.resize(static_cast<size_t>(v) + 1, 0);
        ++start[static_cast<size_t>(v)];
      } else {
        index.others.emplace_back(v, e);
      }
    }
    if (nodes.size() != 4 && nodes.size() != 6 && nodes.size() != 8) index.otherCounts.push_back(e);
  });
  const auto top = static_cast<int32_t>(start.size()) - 1;
  index.nodes = top;
  // start[v] counted node v's entries; summed, start[v - 1] is where its run begins.
  int32_t total = 0;
  for (int32_t v = 1; v <= top; ++v) {
    const int32_t length = start[static_cast<size_t>(v)];
    start[static_cast<size_t>(v - 1)] = total;
    total += length;
  }
  start[static_cast<size_t>(top)] = total;
  index.entries.resize(static_cast<size_t>(total));
  std::vector<int32_t> next(start.begin(), start.end() - 1);
  // The records are read in increasing element number: each node's run is in order.
  eachElement([&](int32_t e, std::span<const int32_t> nodes) {
    for (const int32_t v : nodes) {
      if (v >= 1 && v <= top) index.entries[static_cast<size_t>(next[static_cast<size_t>(v - 1)]++)] = e;
    }
  });
  std::sort(index.others.begin(), index.others.end());
  index.made = true;
  gIndex = std::move(index);
}

const Index& index() {
  if (!gIndex.made || !(gIndex.source == current())) make();
  return gIndex;
}

}  // namespace

std::vector<int32_t> elementsAtNodes(std::span<const int32_t> nodes, int32_t first, int32_t last) {
  std::vector<int32_t> found;
  if (first > last) return found;
  const Index& x = index();
  auto take = [&](auto from, auto to, auto elementOf) {
    for (auto it = from; it != to; ++it) {
      const int32_t e = elementOf(*it);
      if (e > last) break;
      if (e >= first) found.push_back(e);
    }
  };
  const int32_t highest = x.source.highestNode;
  for (const int32_t v : nodes) {
    if (v >= 1 && v <= highest) {
      // A node beyond the highest one a record names has no elements.
      if (v > x.nodes) continue;
      const auto begin = x.entries.begin() + x.start[static_cast<size_t>(v - 1)];
      const auto end = x.entries.begin() + x.start[static_cast<size_t>(v)];
      take(std::lower_bound(begin, end, first), end, [](int32_t e) { return e; });
    } else {
      const auto [from, to] = std::equal_range(
          x.others.begin(), x.others.end(), std::pair{v, first},
          [](const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b) {
            return a.first < b.first;
          });
      take(from, to, [](const std::pair<int32_t, int32_t>& p) { return p.second; });
    }
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

int32_t firstElementOtherThanFourSixOrEight(int32_t first, int32_t last) {
  const Index& x = index();
  const auto it = std::lower_bound(x.otherCounts.begin(), x.otherCounts.end(), first);
  return it != x.otherCounts.end() && *it <= last ? *it : 0;
}

void resetNodeElementIndex() { gIndex = Index{}; }

}  // namespace kvr
