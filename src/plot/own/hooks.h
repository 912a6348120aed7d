// SPDX-License-Identifier: MIT
// The tables of hooks that the plot output fills for the floors below it
// (installPlotHooks): declared here, for its code alone, and defined where they are called
// through.
#pragma once

#include "runtime/console.h"
#include "runtime/pltops.h"

namespace kvr {

extern DispatcherHooks gDispatcherHooks;
extern ConsoleHooks gConsoleHooks;

}  // namespace kvr
