// SPDX-License-Identifier: MIT
// The plot output's start words on the writing road: the plot part of its display
// defaults, which its start runs after the runtime's (GFXDEF).
#pragma once

#include <cstdint>

namespace kvr {

// Both open-state words closed (1), the plot-file device word 1, PLTOPT words 1-15 and
// 17-33 their start values; the view of the current display state centred on the page as
// the device words stand; then the console with no output mode and the device of the
// plotter format (PLTFMT).
void resetPlotDefaults();

// DEVICE from the plotter format (numbered setting 19, compared without regard to case):
// "Neutral" 1, "Postscript Mono" 2, "Interleaf" 3, "Postscript Colour" 4, "Laserjet" 5,
// "Paintjet" 6, "HPGL" 7, "HPGL2 Mono" and "HPGL2 Colour" 8, "Deskjet" 9, "CGM" 10,
// "Hardcopy" 11, "TIFF" 12; any other value, or none, 1. The two HP-GL/2 formats also
// set the colour switch of PLTOPT: 0 for Mono, -1 for Colour.
void PLTFMT(int32_t& device);

}  // namespace kvr
