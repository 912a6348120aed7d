// SPDX-License-Identifier: MIT
// The writing road's display, view and input defaults, the output mode switch, and the
// display options.
#include <array>

#include "runtime/displaystate.h"
#include "runtime/hostcb.h"
#include "runtime/interrupt.h"
#include "runtime/iomode.h"
#include "runtime/iounit.h"
#include "runtime/journal.h"
#include "runtime/own/displaystate.h"
#include "runtime/own/iomode.h"
#include "runtime/own/iounit.h"
#include "runtime/own/journal.h"
#include "runtime/pltops.h"
#include "runtime/setget.h"
#include "runtime/startup.h"

namespace kvr {
namespace {

// LOGOPN enters graphics mode only for this value, console mode for any other.
constexpr int32_t kGraphicsMode = 2;
// The END value at which LOGOPN first closes graphics through GFXCLS.
constexpr int32_t kEndGraphics = 2;

// Set by PFWSET, read by PFWGET and cleared to 0 by PFWCLR, which GFXDEF calls last.
int32_t gPlotFormatWord = 0;

constexpr int32_t kPathTrackingSetting = 6;
constexpr int32_t kTextLength = 255;
constexpr int32_t kViewports = 5;
constexpr float kViewAngle = 30.0f;
constexpr float kScale = 0.25f;
constexpr float kTableValue = 0.5f;
constexpr int32_t kTableSixth = 6;
constexpr int32_t kWindowDefault = 5;
constexpr int32_t kWindowDefault2 = 4;
// The entries of the picture-validity row that a change of the display selection voids.
constexpr std::array<int32_t, DspSta::kValiditySelectors> kValiditySelectors = {1, 2, 8, 10};

// Each table holds 0.5 throughout except 1.0 in its sixth entry.
void viewDefaults() {
  gViewDf.angle = kViewAngle;
  gViewDf.directionComponents = {0.70711f, -0.70711f, 0.57735f, -0.57735f};
  gViewDf.scales.fill(kScale);
  for (auto& table : gViewDf.tables) {
    table.fill(kTableValue);
    table[kTableSixth - 1] = 1.0f;
  }
  for (auto& table : gViewDf.zeroTables) table.fill(0.0f);
}

}  // namespace

// Order matters: the window default is stored before HCWIN receives it, and terminal input is
// chosen before setting 6 is read back into path tracking.
void GFXDEF() {
  gJrnFlg.channel2.used = 0;
  OPTRST();
  gDspSta.state.words = {};
  gDspSta.validitySelectors = kValiditySelectors;
  DSPRST(1, 0);
  gDspSta.currentWindow = 0;
  gDspSta.state.windowDefaults[0] = kWindowDefault;
  HCWIN(gDspSta.currentWindow, gDspSta.state.windowDefaults[0]);
  gDspSta.state.windowDefaults[1] = kWindowDefault2;
  for (int32_t v = 0; v < kViewports; ++v) VWPSET(1, v, 0);

  viewDefaults();

  gIoMode.inputUnit = gIoUnit.slot(kSlotTerminalInput);
  gIoMode.inputMode = kInputTerminal;

  SETGT1(kPathTrackingSetting, gDspSta.pathTracking);
  resetInterrupt();
  SIGSET();
  PFWCLR();
}

// The real and the 255-character text only receive SETGET's other outputs and are discarded.
void SETGT1(int32_t number, int32_t& value) {
  float real = 0.0f;
  FixedText text(kTextLength);
  SETGET(number, value, real, text);
}

void LOGOPN(int32_t mode, int32_t end) {
  if (end == kEndGraphics) GFXCLS(kEndGraphics);
  if (mode == kGraphicsMode) {
    enterGraphicsMode();
  } else {
    enterConsoleMode();
  }
}

void VIEWID() {
  // Both view matrices become the 4-by-4 identity.
  for (Matrix4* m : {&gViewMt.view, &gViewMt.view2}) {
    for (int32_t i = 0; i < 4; ++i) {
      for (int32_t j = 0; j < 4; ++j) (*m)[i][j] = i == j ? 1.0f : 0.0f;
    }
  }
}

void OPTRST() {
  gDspOpt.records = {};
  gDspOpt.words = {};
  gDspOpt.records11 = {};
  // Switches and list entries start at 1, after the record and word blocks are zeroed.
  gDspOpt.switches.fill(1);
  gDspOpt.list.fill(1);
}

void PFWCLR() { gPlotFormatWord = 0; }
void PFWSET(int32_t value) { gPlotFormatWord = value; }
int32_t PFWGET() { return gPlotFormatWord; }

}  // namespace kvr
