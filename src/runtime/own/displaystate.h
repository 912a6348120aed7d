// SPDX-License-Identifier: MIT
// The objects of the display-state blocks (runtime/displaystate.h), which the runtime's
// code writes; VIEWDF, DSPSEL, DSPTAB, VWPTAB and GFXDFS are its own.
#pragma once

#include "runtime/displaystate.h"

namespace kvr {

inline ViewMt gViewMt;
inline ViewDf VIEWDF;
inline DspSta gDspSta;
inline DspSel DSPSEL;
inline DspSl2 gDspSl2;
inline DspTab DSPTAB;
inline VwpTab VWPTAB;
inline DspOpt gDspOpt;
inline WinSta gWinSta;
inline GfxDfs GFXDFS;

}  // namespace kvr
