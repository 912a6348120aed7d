// installPlotHooks: puts this floor's entries into the tables that the floors below it
// declare for reaching up to it. Both roads run it when they start, before their first
// call goes down; a test of a floor above this one runs it in its fixture.
#pragma once

namespace kvr {

void installPlotHooks();

// The installs of every floor from the message catalogues up to the plot output, which
// both roads share: each road's start runs it first of all, before the installs of its
// own floor.
void installSharedHooks();

}  // namespace kvr
