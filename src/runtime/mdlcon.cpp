// SPDX-License-Identifier: MIT
// The model constants, the database layout words and the version words.
#include <array>
#include <string_view>

#include "runtime/codtxt.h"
#include "runtime/displaystate.h"
#include "runtime/eltnam.h"
#include "runtime/filtyp.h"
#include "runtime/iomode.h"
#include "runtime/iounit.h"
#include "runtime/machcn.h"
#include "runtime/msgarg.h"
#include "runtime/own/displaystate.h"
#include "runtime/own/eltnam.h"
#include "runtime/own/iomode.h"
#include "runtime/own/iounit.h"
#include "runtime/own/machcn.h"
#include "runtime/own/msgarg.h"
#include "runtime/setget.h"
#include "runtime/startup.h"

namespace kvr {
namespace {

// Release words that INICON stores into IOMODE.
constexpr int32_t kRelease = 1;
constexpr int32_t kDatabaseConstant = 5000;

// Four blank bytes, the fill of every packed word before the lists are written.
constexpr int32_t kBlankWord = 0x20202020;

// The element-type names, one literal list after the other, and the entity-kind codes.
constexpr std::string_view kNameLists[] = {
    "BE2 BE3 ",
    "BE4 BE5 P-EL",
    "TR3 ----QU4 ----TR6 QU7 QU8 QU9 ",
    "PE6 TE4 HE8 PE15HE16TE10HE20HE27",
    "TR9 QU12TR12QU16TR15 ",
    "TE16PE24HE32",
    "IP11IL22IL32IL33IL44IL55",
    "IS33IS44IS84IS66IS88",
    "SP8  SP10",
    "ALL     SUP ",
};
constexpr std::string_view kKindLists[] = {
    "T   G   M   P   L   S   B   SH  E   N   CS  LO  MA  ",
    "CO  PH  SE  ET  FE  D   ME  xxxxEQ  AX  PA  xxxx",
};

constexpr int32_t kEltNamCount = 31;
constexpr int32_t kSelectionItems = 31;

constexpr int32_t kFormatCode = 9071;
constexpr int32_t kModelPageFactor1 = 2000;
constexpr int32_t kModelPageFactor2 = 1;
constexpr int32_t kTypeOfUnitWord = 18;
constexpr int32_t kPageHeaderLength = 4;
constexpr int32_t kBufferSize = 4000;

constexpr int32_t kSplineAngleSetting = 13;
constexpr int32_t kSplineWarpSetting = 14;

constexpr int32_t kLineScale = 15000;
constexpr int32_t kLineLimit = 9;

// Packs the literal lists one after the other into WORDS, each taking (length + 3) / 4
// words with its blanks.
template <size_t N, size_t M>
void packLists(const std::string_view (&lists)[N], std::array<int32_t, M>& words) {
  // Words are blanked first, so a list whose length is not a multiple of 4 leaves blank bytes in
  // its last word.
  words.fill(kBlankWord);
  int32_t at = 1;
  for (std::string_view list : lists) {
    FixedText text(static_cast<int32_t>(list.size()), list);
    int32_t last = 0;
    TXTA4(text, at, words, last);
    // "BE2 BE3 " has 8 characters and takes 2 words, so the next list starts at word 3; "BE4 BE5
    // P-EL" has 12 and takes 3, so the third starts at word 6.
    at += static_cast<int32_t>((list.size() + 3) / 4);
  }
}

void databaseParameters() {
  gIoUnit.dbparm.formatCode = kFormatCode;
  gIoUnit.dbparm.pageFactor1 = kModelPageFactor1;
  gIoUnit.dbparm.pageFactor2 = kModelPageFactor2;
  // Reads a unit slot, so the unit slots must already hold their units; the row of file type 18
  // gives which slot through its close-slot column.
  gIoUnit.dbparm.type18Unit = gIoUnit.slot(fileTypeRow(kTypeOfUnitWord)->closeSlot);
  gIoUnit.dbparm.pageHeaderLength = kPageHeaderLength;
  gIoUnit.dbparm.bufferSize = kBufferSize;
}

// Only the real answer of SETGET is kept; the integer and the 255-character text are dropped.
float realSetting(int32_t number) {
  int32_t integer = 0;
  float real = 0.0f;
  FixedText text(255);
  SETGET(number, integer, real, text);
  return real;
}

}  // namespace

void MDLCON() {
  // The message arguments go back to their defaults before the third word is set to 3.
  gMsgArg = {};
  gMsgArg.third() = 3;
  // The display title's codes 1..kTitleCodes become blank.
  BLKCOD(gDspSta.state.title, 1, DisplayCopy::kTitleCodes);
  databaseParameters();
  // Both packed tables are rebuilt from the literal lists at each call, so a second MDLCON gives
  // the same words.
  packLists(kNameLists, gEltNam.names);
  packLists(kKindLists, gEltNam.kindCodes);
  gEltNam.blank = kBlankWord;
  // The spline angle and warp tolerances are read from settings 13 and 14 through SETGET at this
  // call.
  gEltNam.splineAngleTolerance = realSetting(kSplineAngleSetting);
  gEltNam.splineWarpTolerance = realSetting(kSplineWarpSetting);
  gEltNam.count = kEltNamCount;
  gDspSel.itemCount = kSelectionItems;
  gDspSta.further = 0;
  // Words 14 and 15 of MACHCN are set here rather than with the other machine constants.
  gMachCn.word(kMachLineScale) = kLineScale;
  gMachCn.word(kMachLineLimit) = kLineLimit;
  USEMPT();
}

// The version number is not touched and keeps whatever value it has.
void INICON() {
  gIoMode.release = kRelease;
  gIoMode.releaseLetter = 0;
  gIoMode.databaseConstant = kDatabaseConstant;
}

// An empty body: MDLCON calls it last and nothing happens.
void USEMPT() {}

}  // namespace kvr
