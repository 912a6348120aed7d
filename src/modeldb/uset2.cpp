// SPDX-License-Identifier: MIT
// The set member query USET2.
#include "modeldb/own/modcnt.h"
#include "modeldb/own/reghed.h"
#include "modeldb/uset2.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "modeldb/entqry.h"
#include "modeldb/entrec.h"
#include "modeldb/modcnt.h"
#include "modeldb/qrystat.h"
#include "modeldb/recheld.h"
#include "modeldb/reghed.h"
#include "modeldb/setrec.h"
#include "runtime/codtxt.h"

namespace kvr {
namespace {

// USET2's own status beside those every query shares (qrystat.h).
constexpr int32_t kNothing = 3;
constexpr int32_t kNameWords = 2;
constexpr int32_t kNameChars = 8;

// The record of stored set S when the set exists. Stored set 1 heads the free chain and
// is never a set.
bool setRecord(int64_t s, SetRec& r) {
  if (s > std::numeric_limits<int32_t>::max()) return false;
  const auto id = static_cast<int32_t>(s);
  if (SETEXS(id) == 0 || !recordHeld(kArrSets, id)) return false;
  RECIO(RecordIo::Read, kArrSets, id, r.words);
  return true;
}

}  // namespace

void USET2(const int32_t& set, const int32_t& kind, FText name, std::span<int32_t> members,
           const int32_t& size, int32_t& count, int32_t& status) {
  count = 0;
  if (gModCnt.word(kCntSets) <= 1) {
    status = kNothing;
    return;
  }
  status = kQueryDone;
  const int64_t s = int64_t{set} + 1;
  SetRec r;
  if (s < 1 || !setRecord(s, r)) {
    status = kQueryMissing;
    return;
  }
  // The name, when its record is held as two words.
  if (recordHeld(kArrSetNames, s) && gRegHed.ARRWID(kArrSetNames) == kNameWords) {
    std::array<int32_t, kNameWords> label{};
    RECIO(RecordIo::Read, kArrSetNames, static_cast<int32_t>(s), label);
    A4TXT(label, kNameChars, name);
  }

  const bool pairKinds = SETMXD(r.word(kSetType));
  if (!pairKinds && r.word(kSetKind) != kind) {
    status = kNothing;
    return;
  }
  const auto room = static_cast<int32_t>(
      std::clamp<int64_t>(size, 0, static_cast<int64_t>(members.size())));
  walkSetMembers(r, [&](int32_t k, int32_t number) {
    if (pairKinds && k != kind) return true;
    if (count == room) {
      status = kQueryTooSmall;
      return false;
    }
    members[static_cast<size_t>(count++)] = number;
    return true;
  });
  if (status == kQueryDone && count == 0) status = kNothing;
}

}  // namespace kvr
