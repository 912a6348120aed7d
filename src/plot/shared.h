// SPDX-License-Identifier: MIT
// installSharedHooks: the installs of the floors that both roads share, from the message
// catalogues up to the plot output, in one list. The plot output is the highest of these
// floors, so the list lives on its floor, in a file of its own. The library's entry runs
// it once in a process, before the first call of an exported routine
// (installLibraryHooks, exports/install.h), and then the writing road's own install; a
// road's start runs none of them. A test of a floor above the plot output runs it in its
// fixture.
#pragma once

namespace kvr {

void installSharedHooks();

}  // namespace kvr
