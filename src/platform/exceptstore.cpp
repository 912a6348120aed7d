// SPDX-License-Identifier: MIT
#include "platform/exceptstore.h"

#include <cxxabi.h>

namespace kvr::os {

namespace detail {

constinit thread_local bool tExceptionStoreTaken [[gnu::tls_model("initial-exec")]] = false;

void takeExceptionStoreFirst() {
  // Asking for the record's address makes the storage that holds it; the runtime declares
  // the call free of effects, so the answer is kept where the compiler must store it.
  void* volatile record = abi::__cxa_get_globals();
  static_cast<void>(record);
  tExceptionStoreTaken = true;
}

}  // namespace detail

namespace {

// The thread that loads the library takes its record as the library loads.
[[gnu::constructor]] void takeLoadingThreadStore() { detail::takeExceptionStoreFirst(); }

}  // namespace

}  // namespace kvr::os
