// SPDX-License-Identifier: MIT
// The set queries: the members of a set sorted by kind (SETMBR, with their counts in
// SETCNT). USET2, the host's member list of one kind, and NDSET, the nodes of a set's
// members, are the model database's (modeldb/uset2.h, modeldb/nodlst.h); the searches fill
// their work array through NAWORD (modeldb/arrreg.h).
//
// Sets are numbered in the store from 2: stored set 1 heads the chain of free member
// blocks and is never a set. The queries number sets one lower than the store. Members
// are read through the set walk of the model database (setrec.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "geometry/setcnt.h"

namespace kvr {

// Sorts the existing points, plain lines, composite lines, surfaces and bodies of stored
// set |SET|, in that order and each in block order, into LIST (at most CAPACITY of them
// and never past LIST's end), or, for a negative SET, into positions 1.. of the search
// work array. KIND, FIRST and LAST tell the highest-dimension group present: its kind and
// its positions (lines count the composite lines with them); all 0 when the set does not
// exist or holds nothing. SETCNT words 2-8 get the counts. When the members reach 5 x L
// (L the node limit of MODCNT word 16) message F0000 is posted once, with 9, that
// position, L and the member.
void SETMBR(int32_t set, std::span<int32_t> list, int32_t capacity, int32_t& kind,
            int32_t& first, int32_t& last);

// SETMBR into a LIST that holds every member of the set (the session start's own list):
// no guard is needed, so none is posted however many members the set holds.
void listSetMembers(int32_t set, std::span<int32_t> list, int32_t& kind, int32_t& first,
                    int32_t& last);


}  // namespace kvr
