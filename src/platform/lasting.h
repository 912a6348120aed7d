// SPDX-License-Identifier: MIT
// State that outlives the process's statics.
#pragma once

#include <new>

namespace kvr {

// An object made on first use and never destroyed: the exit actions and the end of a
// host that never ended its run come after every function-local static made since is
// gone, and may still need it. Nor is it allocated: it is made in storage of its own, so
// that neither its first use nor a use when memory has run out can fail for want of
// memory. KWHICH tells apart two objects of one type.
template <class T, int kWhich = 0>
T& lasting() {
  alignas(T) static unsigned char storage[sizeof(T)];
  static T* const object = new (storage) T;
  return *object;
}

}  // namespace kvr
