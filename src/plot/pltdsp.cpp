// SPDX-License-Identifier: MIT
#include "plot/pltdsp.h"

#include <array>
#include <cstdint>

#include "geometry/matrix4.h"
#include "plot/alpdrv.h"
#include "plot/install.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltdev.h"
#include "plot/own/pltpar.h"
#include "plot/pltcap.h"
#include "plot/pltdev.h"
#include "plot/pltdrv.h"
#include "plot/pltpar.h"
#include "runtime/console.h"
#include "runtime/iounit.h"
#include "runtime/vocswp.h"

namespace kvr {
namespace {

constexpr int32_t kOpenState = 2;

bool carriesText(int32_t opcode) {
  return opcode == kOpText || opcode == kOpTextOutput || opcode == kOpTextOutput2;
}

// Keeps the counts of the record within the arrays of PLTPAR, which every device indexes
// by them: 20 points, 255 text codes (the sign of the text count marks an inquiry).
void clampCounts() {
  int32_t& points = gPltPar.pointCount;
  if (points < 0) points = 0;
  if (points > PltPar::kMaxPoints) points = PltPar::kMaxPoints;
  int32_t& count = gPltPar.textCount;
  if (count > PltPar::kMaxText) count = PltPar::kMaxText;
  if (count < -PltPar::kMaxText) count = -PltPar::kMaxText;
}

}  // namespace

void PLTDSP(int32_t opcode) {
  clampCounts();
  if (carriesText(opcode)) {
    const int32_t count = gPltPar.textCount;
    int32_t n = count < 0 ? -count : count;
    if (n >= 1) {
      VOCSWP(gPltPar.text, n);
      gPltPar.textCount = count < 0 ? -n : n;
    }
  }
  if (CONSOLE.outputMode == kOutputConsole) {
    if (CONSOLE.recordCount >= 1) STPN45();
    ALPDRV(opcode);
    return;
  }
  if (CONSOLE.device == kDeviceStopped) STPN13();
  if (PlotDriver driver = driverOf(CONSOLE.device)) driver(opcode);
}

void PLTALP() {
  setConsoleOutput(kOutputConsole, IOUNIT.slot(kSlotTerminalOutput));
  gPltPar.inUnit = IOUNIT.slot(kSlotTerminalInput);
  if (gPltDev.openState1 != kOpenState || gPltDev.openState2 != kOpenState) PLTDSP(kOpOpen);
  gPltDev.openState1 = kOpenState;
  gPltDev.openState2 = kOutputConsole;
}

void PLTGRA() {
  // Routed to graphics before the matrix is asked for, which goes to the device and not
  // to the console.
  setConsoleOutput(kOutputGraphics, IOUNIT.slot(kSlotPlotFile));
  // The device description is still the previous device's: the new one is not open yet.
  if (gPltCap.word(kCapDisplaySwitch) == 1) {
    Matrix4 view = VIEWMT.view;
    Matrix4 inverse = VIEWMT.view2;
    PLTMAT(view, inverse);
    setViewMatrices(view, inverse);
  }
  PLTDSP(kOpOpen);
  gPltDev.openState2 = kOutputGraphics;
}

void PLTMAT(Matrix4& matrix, Matrix4& inverse) {
  if (gPltCap.word(kCapDisplaySwitch) == 0) return;
  PLTDSP(kOpDeviceMatrix);
  Frame4R m{};
  InvFrame4R r{};
  for (size_t k = 0; k < m.values.size(); ++k) {
    m.values[k] = gPltPar.deviceMatrix[k];
    matrix[k / 4][k % 4] = m.values[k];
    r.values[k] = inverse[k / 4][k % 4];
  }
  TRFIVR(m, r);
  for (size_t k = 0; k < r.values.size(); ++k) inverse[k / 4][k % 4] = r.values[k];
}

}  // namespace kvr
