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
// use from what MAKE answers, and destroyed only when the library is unloaded
// (releaseLasting): at the process's normal end it is left as it stands, since the exit
// actions and the end of a host that never ended its run come after every function-local
// static made since is gone, and may still need it (the system takes its memory back with
// the process). Nor is it allocated: it is made in storage of its own, so that neither its
// first use nor a use when memory has run out can fail for want of memory.
//
// The object is known by MAKE's type, and MAKE is a lambda written where the object is
// wanted (`lasting<Search>([] { return Search(); })`): every lambda is a type of its own,
// so each call site has an object of its own, and two modules that want objects of one
// type never share one by accident. Places that must share an object reach it through the
// one function that holds the call. A function cannot be MAKE: every function of one type
// would name the same object.
template <class T, class Make>
T& lasting(Make make) {
  static_assert(std::is_class_v<Make>, "lasting<T>() is made by a lambda of its call site");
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
