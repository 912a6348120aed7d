// SPDX-License-Identifier: MIT
// installPlotHooks: puts this floor's entries into the tables that the floors below it
// declare for reaching up to it. installSharedHooks (plot/shared.h) runs it, once in a
// process, before the first call goes down.
#pragma once

namespace kvr {

void installPlotHooks();

}  // namespace kvr
