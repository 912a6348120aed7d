// The plot output's side of runtime/plotstate.h: the routines that installPlotHooks()
// puts into the slots of gPlotStateHooks, through which the floors below read and change
// the device words (PLTDEV), the device description (PLTCAP), the operand block (PLTPAR)
// and the plot options (PLTOPT).
#pragma once

#include <cstdint>

#include "runtime/ftext.h"
#include "runtime/plotstate.h"

namespace kvr {

int32_t plotStateOutputMode();
int32_t plotStateDevice();
int32_t plotStateRasterFormat();
int32_t plotStateObjectKind();
int32_t plotStateRecordCount();
PlotPage plotStatePage();
int32_t plotStateOutputUnit();
int32_t plotStateInputUnit();
int32_t plotStateCapability(int32_t k);

// Operand word WORD of PLTPAR: 3 the status word, 5 the colour index, 587 the object
// kind; any other word is left alone.
void plotStateSetOperand(int32_t word, int32_t value);

// The message-box request (MBXREQ): the title cut at 200 codes and followed by the icon
// style, the button set and the default button, the text in the second text; the answer
// word cleared, so that without a device to answer no earlier box's answer is taken for
// this one's; then opcode 49 through the dispatcher. Answers the answer word.
int32_t plotStateMessageBox(FText title, FText text, int32_t icon, int32_t buttons,
                            int32_t defaultButton);

// Start-up's plot defaults: both open-state words closed (1), no output mode, the
// plot-file device word 1, PLTOPT words 1-15 and 17-33 their start values.
void plotStateResetDefaults();

// The device number of the plotter format, and its HP-GL/2 colour switch (PLTOPT word 16).
void plotStateSetDevice(int32_t device);
void plotStateSetHpgl2Colour(int32_t colour);

// Puts the routines above into the slots of gPlotStateHooks (installPlotHooks runs it; so
// do the tests of the floors below, which have the plot blocks but not the plot output).
void fillPlotStateHooks();

}  // namespace kvr
