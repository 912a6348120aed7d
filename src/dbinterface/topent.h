// SPDX-License-Identifier: MIT
// The small readers of a stored element entry of the topology dataset, and the one layout
// of a node entry and of an element entry.
//
// A node entry (DBLEVL.nodeEntryWords = 3w + 4 words): 0, the node id, its sequence
// number (1, 2, ...), ISYS, then x, y, z of w words each.
//
// Node k of an element entry stands at word 6 + 2k, or at word 6 + k x (3w + 2) when the
// database's record-layout word is 5000 (the long entries; w the integer words per REAL).
// The nodes stand in the stored order of their element type (ELNORD, modeldb/elnord.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

namespace kvr {

// The word of an element entry that holds its node K, for the record-layout word in
// force (DBLEVL).
int32_t topologyNodeWord(int32_t k);

// Node K of the element entry whose first word is word Q of PAGE.
int32_t TOPNOD(std::span<const int32_t> page, int32_t q, int32_t k);

// Word Q + 3 of PAGE: for an element entry beginning at Q, its IEATT1.
int32_t ENTW3(std::span<const int32_t> page, int32_t q);

// The words of an element entry before its nodes.
struct ElementEntryHead {
  int32_t id = 0;
  int32_t sequence = 0;  // the element's position in the dataset, from 1
  int32_t type = 0;
  int32_t ieatt1 = 0;
  int32_t ieatt2 = 0;
  int32_t isys = 0;
  int32_t corners = 0;   // ELTCOR of its type; the entry keeps it plus one
};

// Lays out the LENGTH words (RECCLS of its type) of an element entry at ENTRY: all 0, then
// words 1 to 7 from HEAD. The caller then stores node k at word topologyNodeWord(k); the
// words the display build fills later (the nodes' sequence numbers, the faces) stay 0.
// The one layout of an entry: DIPET builds its pages with it and the page composer
// composes them with it, so that a composed page is the page DIPET builds.
inline void writeElementEntry(int32_t* entry, int32_t length, const ElementEntryHead& head) {
  std::fill_n(entry, length, 0);
  entry[0] = head.id;
  entry[1] = head.sequence;
  entry[2] = head.type;
  entry[3] = head.ieatt1;
  entry[4] = head.ieatt2;
  entry[5] = head.isys;
  entry[6] = head.corners + 1;
}

// Word K (from 1) of the element entry of LENGTH words that writeElementEntry lays out
// from HEAD, its NODES nodes stored after it (NODEOF(k) the id of node k): what the page
// holds there, read without laying the entry out; 0 past the entry.
template <class NodeOf>
int32_t elementEntryWord(int32_t k, int32_t length, const ElementEntryHead& head, int32_t nodes,
                         NodeOf nodeOf) {
  // The words before the nodes (node 1 stands after them in either layout).
  switch (k) {
    case 1: return head.id;
    case 2: return head.sequence;
    case 3: return head.type;
    case 4: return head.ieatt1;
    case 5: return head.ieatt2;
    case 6: return head.isys;
    case 7: return head.corners + 1;
    default: break;
  }
  if (k < 1 || k > length) return 0;
  // Node n stands at topologyNodeWord(n), one step of words after node n - 1.
  const int32_t before = topologyNodeWord(0);
  const int32_t step = topologyNodeWord(1) - before;
  if (step > 0 && k > before && (k - before) % step == 0 && (k - before) / step <= nodes) {
    return nodeOf((k - before) / step);
  }
  return 0;
}

// The words of a node entry before its coordinates.
struct NodeEntryHead {
  int32_t id = 0;
  int32_t sequence = 0;  // the node's position in the dataset, from 1
  int32_t isys = 0;
};

// Lays out the 4 + 3w words of a node entry at ENTRY: 0, then HEAD's words, then COORDS
// (x, y, z of w words each, moved bit for bit). The one layout of a node entry: DIPNC
// builds its pages with it and the page composer composes them with it.
inline void writeNodeEntry(int32_t* entry, const NodeEntryHead& head,
                           std::span<const int32_t> coords) {
  entry[0] = 0;
  entry[1] = head.id;
  entry[2] = head.sequence;
  entry[3] = head.isys;
  std::copy(coords.begin(), coords.end(), entry + 4);
}

// Word K (from 1) of the node entry that writeNodeEntry lays out from HEAD and COORDS: what
// the page holds there, read without laying the entry out; 0 past the coordinates.
inline int32_t nodeEntryWord(int32_t k, const NodeEntryHead& head,
                             std::span<const int32_t> coords) {
  switch (k) {
    case 2: return head.id;
    case 3: return head.sequence;
    case 4: return head.isys;
    default: {
      const int64_t c = int64_t{k} - 5;
      const bool coordinate = c >= 0 && c < static_cast<int64_t>(coords.size());
      return coordinate ? coords[static_cast<std::size_t>(c)] : 0;
    }
  }
}

}  // namespace kvr
