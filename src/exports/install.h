// installLibraryHooks: fills, once in a process, every table through which a floor reaches
// up to a higher one: the shared floors' entries (installSharedHooks, from the message
// catalogues up to the plot output), then the writing road's (installDbInterfaceHooks;
// the reading road fills none). Every exported routine runs it before its body (forwardCall);
// later calls cost one test. It is the one place the tables are filled: a road's start
// fills none, and an entry that must know whether its road is running asks that itself.
#pragma once

namespace kvr {

void installLibraryHooks();

}  // namespace kvr
