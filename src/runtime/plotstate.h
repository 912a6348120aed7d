// What the floors below the plot output read and change of its state. The device words
// (PLTDEV), the device description (PLTCAP) and the operand block (PLTPAR) belong to the
// plot output, which stands above these floors; they reach them through the routines
// here, which go through gPlotStateHooks. The plot output fills its slots in
// installPlotHooks(). A slot left empty stands for a library without plot output: a read
// answers what the block holds before anything sets it (0, no output mode, unit 0) and a
// change does nothing.
#pragma once

#include <cstdint>

#include "runtime/ftext.h"

namespace kvr {

// Output modes.
inline constexpr int32_t kOutputNone = 0;
inline constexpr int32_t kOutputConsole = 1;
inline constexpr int32_t kOutputGraphics = 2;

// The picture window of the device in use and its upper coordinate limit.
struct PlotPage {
  float xMin = 0.0f;
  float xMax = 0.0f;
  float yMin = 0.0f;
  float yMax = 0.0f;
  float coordMax = 0.0f;
};

struct PlotStateHooks {
  // Reads of PLTDEV: the output mode, the device number, the hard-copy raster format,
  // the object kind of the last opcode 25 and the graphics record count.
  int32_t (*outputMode)() = nullptr;
  int32_t (*device)() = nullptr;
  int32_t (*rasterFormat)() = nullptr;
  int32_t (*objectKind)() = nullptr;
  int32_t (*recordCount)() = nullptr;
  // The picture window and coordinate limit of PLTDEV.
  PlotPage (*page)() = nullptr;
  // PLTPAR words 1 and 2: the console output and input units.
  int32_t (*outputUnit)() = nullptr;
  int32_t (*inputUnit)() = nullptr;
  // Integer word K (1..18) of PLTCAP.
  int32_t (*capability)(int32_t k) = nullptr;

  // Sets integer operand word WORD of PLTPAR (3 the status word, 5 the colour index,
  // 587 the object kind) to VALUE; other words are left alone.
  void (*setOperand)(int32_t word, int32_t value) = nullptr;
  // The message-box request: builds it in PLTPAR, sends opcode 49 and answers the
  // answer word.
  int32_t (*messageBox)(FText title, FText text, int32_t icon, int32_t buttons,
                        int32_t defaultButton) = nullptr;
  // The plot defaults of start-up: both open-state words closed, no output mode, the
  // plot-file device word 1, and the plot options but the HP-GL/2 colour switch.
  void (*resetDefaults)() = nullptr;
  // The device number chosen by the plotter format, and its HP-GL/2 colour switch.
  void (*setDevice)(int32_t device) = nullptr;
  void (*setHpgl2Colour)(int32_t colour) = nullptr;
};

inline PlotStateHooks gPlotStateHooks;

// Operand words of PLTPAR that the floors below set.
inline constexpr int32_t kOperandStatus = 3;
inline constexpr int32_t kOperandColour = 5;
inline constexpr int32_t kOperandObjectKind = 587;

int32_t plotOutputMode();
int32_t plotDevice();
int32_t plotRasterFormat();
int32_t plotObjectKind();
int32_t plotRecordCount();
PlotPage plotPage();
int32_t consoleOutputUnit();
int32_t consoleInputUnit();
int32_t plotCapabilityWord(int32_t k);

void setPlotOperand(int32_t word, int32_t value);
// Empty slot: 0, no button.
int32_t plotMessageBox(FText title, FText text, int32_t icon, int32_t buttons,
                       int32_t defaultButton);
void resetPlotDefaults();
void setPlotDevice(int32_t device);
void setHpgl2Colour(int32_t colour);

}  // namespace kvr
