// SPDX-License-Identifier: MIT
// The lines on a surface. The surfaces of types 5 to 8 and the bodies of types 4 and 5
// name sets of lines or surfaces (a set word and a list of further sets in the chained
// list store, facsrc.h); their members are expanded into the search work array (named
// array 21) from position 1 on. The adjacency and face searches of the reading road and
// the mesh along a line (CONMSH) read them.
#pragma once

#include <cstdint>
#include <vector>

namespace kvr {

// A writer of a set's members into the search work array: SETLIN or SETSRF (setsrf.h).
using SetWriter = void (*)(int32_t set, int32_t& position);

// The members that WRITE gives for SET and for each entry above 0 of the list of N
// entries at START of the chained list store, in absolute value, through the search work
// array.
std::vector<int32_t> setMembers(SetWriter write, int32_t set, int32_t n, int32_t start);

// The number of ways in which LINE bounds SURFACE: as a boundary word of a surface of type
// 1 to 4 (a composite boundary line counting through its members), or among the line
// members of the sets of a surface of type 5 to 8. 0 for a number that is no surface.
int32_t lineWaysOnSurface(int32_t line, int32_t surface);

}  // namespace kvr
