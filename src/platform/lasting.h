// SPDX-License-Identifier: MIT
// State that outlives the process's statics.
#pragma once

#include <new>
#include <type_traits>

namespace kvr {

namespace detail {
using LastingEnd = void (*)(void* object) noexcept;
// Notes OBJECT, just made, for releaseLasting, with END that destroys it. Allocates
// nothing.
void noteLasting(void* object, LastingEnd end) noexcept;
}  // namespace detail

// The one way to keep state that outlives the process's statics. An object made on first
// use and destroyed only when the library is unloaded (releaseLasting): at the process's
// normal end it is left as it stands, since the exit actions and the end of a host that
// never ended its run come after every function-local static made since is gone, and may
// still need it (the system takes its memory back with the process). Nor is it
// allocated: it is made in storage of its own, so that neither its first use nor a use
// when memory has run out can fail for want of memory. KWHICH tells apart two objects of
// one type.
template <class T, int kWhich = 0>
T& lasting() {
  alignas(T) static unsigned char storage[sizeof(T)];
  static T* const object = [] {
    T* const made = new (storage) T;
    detail::noteLasting(made, [](void* p) noexcept { static_cast<T*>(p)->~T(); });
    return made;
  }();
  return *object;
}

// The same, made once from what MAKE answers: each call site (each MAKE, a lambda of its
// own) has an object of its own.
template <class T, class Make>
T& lasting(Make make) {
  using Made = std::remove_const_t<T>;
  alignas(Made) static unsigned char storage[sizeof(Made)];
  static Made* const object = [&make] {
    Made* const made = new (storage) Made(make());
    detail::noteLasting(made, [](void* p) noexcept { static_cast<Made*>(p)->~Made(); });
    return made;
  }();
  return *object;
}

// At the unload of the library, its last step: every lasting object made is destroyed,
// the last made first, giving back what it holds. Nothing may use one afterwards, and
// nothing does: the library is about to be unmapped.
void releaseLasting() noexcept;

}  // namespace kvr
