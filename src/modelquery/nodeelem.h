// SPDX-License-Identifier: MIT
// The elements at each node: an index of the connectivity records, so that a search for
// the elements that touch an entity's nodes costs those nodes' elements, not the model's.
//
// The index is session data. It is made on the first search that asks for it, from every
// element whose record ELCONN reads (1 up to the highest element the store holds), and
// kept while the connectivity it was made from stands: the registry set-up, the store
// array, its length, the highest element and node, the nodes a record holds and the
// writes to the array are compared on every search, and any change makes it again.
// resetNodeElementIndex (a session start) gives its memory back.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kvr {

// The elements among FIRST..LAST (internal numbers) whose records name at least one of
// NODES (internal node numbers, in any order, repeats allowed), in increasing number and
// each once. An element that ELCONN cannot read is never among them.
std::vector<int32_t> elementsAtNodes(std::span<const int32_t> nodes, int32_t first, int32_t last);

// The first element among FIRST..LAST whose record ELCONN reads with a node count other
// than 4, 6 and 8; 0 when there is none.
int32_t firstElementOtherThanFourSixOrEight(int32_t first, int32_t last);

// Forgets the index and gives back its memory.
void resetNodeElementIndex();

}  // namespace kvr
