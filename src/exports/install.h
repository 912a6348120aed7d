// SPDX-License-Identifier: MIT
// installLibraryHooks: fills, once in a process, every table through which a floor reaches
// up to a higher one: the shared floors' entries (installSharedHooks, from the message
// catalogues up to the plot output), then the writing road's (installDbInterfaceHooks;
// the reading road fills none). Every exported routine runs it before its body (forwardCall);
// later calls cost one test. It is the one place the tables are filled: a road's start
// fills none, and an entry that must know whether its road is running asks that itself.
#pragma once

#include <atomic>

namespace kvr {

// Set once the tables are filled; read by every call without calling out of line.
extern std::atomic<bool> gLibraryHooksInstalled;

// Fills the tables, once however often it runs (the first call of an export).
void fillLibraryHooks();

inline void installLibraryHooks() {
  if (!gLibraryHooksInstalled.load(std::memory_order_acquire)) fillLibraryHooks();
}

}  // namespace kvr
