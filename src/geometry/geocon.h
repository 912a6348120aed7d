// GEOCON: the geometric constants of the kernel, 10 words, set by the reading road's
// start (USTRT2, through resetGeometryConstants) and zero until then: pi (the REAL with the
// bits 0x40490FDC), degrees to radians 0.01745329, 0.001, 0.001, 1.0e-5, 1.0e-7, the
// integer 10, 15.0, 165.0, the integer 12. REAL words are held as their bits.
#pragma once

#include "modeldb/modcon.h"

namespace kvr {

inline ConstantWords<10> GEOCON;

// Puts the ten words of GEOCON into their start state.
void resetGeometryConstants();

}  // namespace kvr
