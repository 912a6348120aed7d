// installPlotHooks: puts this floor's entries into the tables that the floors below it
// declare for reaching up to it. installSharedHooks runs it, once in a process, before the
// first call goes down; a test of a floor above this one runs it in its fixture.
#pragma once

namespace kvr {

void installPlotHooks();

// The installs of every floor from the message catalogues up to the plot output, which
// both roads share. The library's entry runs it once in a process, before the first call
// of an exported routine (installLibraryHooks), together with each road's own install; a
// road's start runs none of them.
void installSharedHooks();

}  // namespace kvr
