// SPDX-License-Identifier: MIT
// The judgement of one guard of a file's write lock.
#include "platform/lockguard.h"

namespace kvr::io {

GuardVerdict judgeGuard(const GuardFacts& f) {
  using enum GuardStep;
  using enum GuardRefusal;
  if (f.found == Found::Missing) return {};
  if (f.found != Found::Regular) return {Refuse, NotALockFile};
  if (!f.named) return {Refuse, NamesNobody};
  if (f.own && !f.namesOther) return {Again};
  GuardVerdict v{TakeOver};
  switch (f.life) {
    case Life::Unknown:
      return {Refuse, HolderUnknown};
    case Life::Gone:
      break;
    case Life::Alive:
      if (f.breaker) {
        // A take keeps the file open while its breaker stands.
        if (f.open != OpenFiles::NotOpen) return {Busy};
      } else if (!f.namesOther) {
        return {Busy};
      } else if (!f.holderIsSelf) {
        if (f.open == OpenFiles::Open) return {Busy};
        if (f.open == OpenFiles::Unseen || !f.sameDevice) return {Refuse, AnotherFile};
        v.copy = true;
      } else {
        v.copy = true;
      }
      break;
  }
  if (!f.mayRemove) return {Refuse, CannotLift};
  return v;
}

}  // namespace kvr::io
