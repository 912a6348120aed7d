// SPDX-License-Identifier: MIT
// The query session: what USTRT2 derives from a loaded model for the queries beside what
// the file holds. Every later query reads it; nothing of it is written to the file, and
// the next USTRT2 builds it anew.
//
// SESCNT: word 1 the number of element groups, word 2 the largest value 3 (truncated) of
// the load entries (0 without loads).
//
// The node-condition array, named array 22 of 3-word records. Records 1..N (N the highest
// node) are NODCND, one per node: word 1 its flag word (the masks of the conditions of
// types 1 and 4 that reach it), word 2 the coordinate system of the entity that owns it
// (0 none), word 3 the number of the last condition that reached it (0 none). Behind them
// TGTREC, one record per target entity, first of the loads, then of the conditions, then
// of the type -6 entries: word 1 the owner's number, word 2 the target code (number x 10
// + kind), word 3 the code again, for a type -6 entry its value 2. The three runs are
// counted in MODCNT words 44 to 46 (word 47 cleared beside them). A load's values 5 and 6
// hold its first and last target record + 0.1 (an empty range, value 6 = value 5 - 1,
// when it has none).
//
// The group words of the entities: UGRPNO numbers the element groups in the hundreds of
// point word 8, line word 12, surface word 10 and body word 13.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "modeldb/arrayno.h"
#include "platform/stop.h"
#include "platform/wordat.h"

namespace kvr {

struct SesCnt {
  static constexpr int32_t kWords = 2;
  std::array<int32_t, kWords> words{};
  const int32_t& word(int32_t k) const { return wordOfBlock(words, k); }
  int32_t& word(int32_t k) { return wordOfBlock(words, k); }
};

// SESCNT is the query road's own (modelquery/own/session.h); no other floor reads it.

inline constexpr ArrayNo kArrNodeConditions{22};
inline constexpr int32_t kNodeConditionWords = 3;

// The node condition records: flags and last condition from the conditions' targets,
// coordinate systems from the owning bodies, surfaces, lines and points.
void UNDATR();

// The target records of loads, conditions and type -6 entries, and the loads' values 5
// and 6.
void ULDATR();

// The element groups of the points, lines, surfaces and bodies, and SESCNT.
void UGRPNO();

// At every call of an export, before its body: the model file of a session that is over
// (its thread ended, or a run took the store over) is closed, when its unit still holds
// it, so that its descriptor goes back to the host at the next call of any thread. Until
// then no query reads it, and the next USTRT2 would close it in any case. Nothing is
// thrown: where memory runs short it is left for a later call.
void giveBackEndedSession() noexcept;

// The reading road's end of a stop inside one of its calls, the recovery its exports hand
// to forwardCall. Each writes one line on the road's message unit naming what failed (the
// cause the stopping routine noted: the file, page, record or array), empties the message
// queue and the session caches, and answers the status of the call:
//  - endStoppedStart, for USTRT2: no session is left behind, as after a file that could not
//    be loaded: the model file closed, the named arrays released with no record counted,
//    the model and session counts cleared. Answers 2 (not a usable model file), or 5 when
//    memory ran short in the call.
//  - endStoppedQuery, for every other query: the model stays loaded; answers 0, the
//    routine's own refusal. The next USTRT2 starts afresh either way.
int32_t endStoppedStart(const GuestStop& stop);
int32_t endStoppedQuery(const GuestStop& stop);

}  // namespace kvr
