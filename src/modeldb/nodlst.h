// SPDX-License-Identifier: MIT
// Entity node lists: the nodes of a point, line, surface or body as one list (NDPNT,
// NDLIN, NDSRF, NDBOD), the nodes of a set's members marked in a flag array (NDSET), and
// the host's node query over them (UNODEG), which the reading road exports.
//
// The lists hold internal node numbers, UNODEG's the host's (shifted by MODCNT word 61).
// Sets are numbered in the store from 2: stored set 1 heads the chain of free member blocks
// and is never a set; NDSET takes the stored number, UNODEG the host's, one lower.
#pragma once

#include <cstdint>
#include <span>

namespace kvr {

// The nodes of a point, line, surface or body (internal numbers, duplicates removed) into
// LIST(1..COUNT); STATUS 0, or 9 when SIZE cannot hold them (COUNT 0).
using NodeCollector = void (*)(const int32_t& number, int32_t& count, std::span<int32_t> list,
                               const int32_t& size, int32_t& status);
void NDPNT(const int32_t& point, int32_t& count, std::span<int32_t> list,
           const int32_t& size, int32_t& status);
void NDLIN(const int32_t& line, int32_t& count, std::span<int32_t> list,
           const int32_t& size, int32_t& status);
void NDSRF(const int32_t& surface, int32_t& count, std::span<int32_t> list,
           const int32_t& size, int32_t& status);
void NDBOD(const int32_t& body, int32_t& count, std::span<int32_t> list,
           const int32_t& size, int32_t& status);

// Marks the nodes of the points, lines, surfaces and bodies of stored set |SET| in MARKS
// (MARKS(n) > 0 for node n, at most SIZE of them): COUNT the highest node marked. STATUS
// 0, or the first non-zero status of a marker (9 a node above SIZE, COUNT 0). A missing
// set marks nothing.
void NDSET(int32_t set, int32_t& count, std::span<int32_t> marks, int32_t size, int32_t& status);

// The nodes of entity NUMBER of KIND (0 the whole model, 1 point, 2 line, 3 surface, 4
// body, 7 set) in the host's numbering into NODES(1..COUNT), at most SIZE of them.
void UNODEG(const int32_t& kind, const int32_t& number, int32_t& count,
            std::span<int32_t> nodes, const int32_t& size, int32_t& status);

}  // namespace kvr
