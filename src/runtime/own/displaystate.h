// SPDX-License-Identifier: MIT
// The objects of the display-state blocks (runtime/displaystate.h), which the runtime's
// code writes; VIEWDF, DSPSEL, DSPTAB, VWPTAB and GFXDFS are its own.
#pragma once

#include "runtime/displaystate.h"

namespace kvr {

inline ViewMt gViewMt;
inline ViewDf gViewDf;
inline DspSta gDspSta;
inline DspSel gDspSel;
inline DspSl2 gDspSl2;
inline DspTab gDspTab;
inline VwpTab gVwpTab;
inline DspOpt gDspOpt;
inline WinSta gWinSta;
inline GfxDfs gGfxDfs;

}  // namespace kvr
