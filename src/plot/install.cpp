#include "plot/install.h"

#include "plot/pltsta.h"
#include "runtime/plotstate.h"

namespace kvr {

void installPlotHooks() {
  // The plot state as the floors below read and change it (runtime/plotstate.h).
  gPlotStateHooks.outputMode = plotStateOutputMode;
  gPlotStateHooks.device = plotStateDevice;
  gPlotStateHooks.rasterFormat = plotStateRasterFormat;
  gPlotStateHooks.objectKind = plotStateObjectKind;
  gPlotStateHooks.recordCount = plotStateRecordCount;
  gPlotStateHooks.page = plotStatePage;
  gPlotStateHooks.outputUnit = plotStateOutputUnit;
  gPlotStateHooks.inputUnit = plotStateInputUnit;
  gPlotStateHooks.capability = plotStateCapability;
  gPlotStateHooks.setOperand = plotStateSetOperand;
  gPlotStateHooks.messageBox = plotStateMessageBox;
  gPlotStateHooks.resetDefaults = plotStateResetDefaults;
  gPlotStateHooks.setDevice = plotStateSetDevice;
  gPlotStateHooks.setHpgl2Colour = plotStateSetHpgl2Colour;
}

}  // namespace kvr
