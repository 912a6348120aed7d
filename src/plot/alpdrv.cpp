// SPDX-License-Identifier: MIT
#include "plot/alpdrv.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/unitio.h"
#include "plot/alpbox.h"
#include "plot/defcol.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltctb.h"
#include "plot/own/pltdev.h"
#include "plot/own/pltpar.h"
#include "plot/pltcap.h"
#include "plot/pltctb.h"
#include "plot/pltdev.h"
#include "plot/pltdrv.h"
#include "plot/pltpar.h"
#include "runtime/codtxt.h"
#include "runtime/console.h"
#include "runtime/pltops.h"
#include "runtime/replyb.h"
#include "runtime/resget.h"
#include "runtime/txtutil.h"

namespace kvr {
namespace {

constexpr int32_t kOpenState = 2;
constexpr int32_t kCellWidth = 7;
constexpr int32_t kCellHeight = 9;
constexpr float kCoordLimit = 32767.0f;
constexpr int32_t kMaxPage = 32767;
constexpr int32_t kLineCharacters = 80;
constexpr int32_t kTitleCodes = 200;
constexpr int32_t kSettingLength = 80;

constexpr int32_t kOpReadLine = 21;
constexpr int32_t kOpClearStatus = 34;
constexpr int32_t kOpMessageBox = 49;

// The console page: 679 x 480 unless the setting Geometry of section Alpha says
// otherwise (its characters before the first blank, "<width>x<height>").
void consolePage(int32_t& width, int32_t& height) {
  // The defaults stand unless the setting both exists and parses, so a missing or malformed
  // Geometry still leaves a usable 679 x 480 page.
  width = kConsoleWidth;
  height = kConsoleHeight;
  FixedText key(8, "Geometry");
  FixedText value(kSettingLength);
  int32_t status = 0;
  // A flag of 0 reads Geometry as a valued key; a status of 0 or below means no value was found,
  // and the defaults are kept.
  ALPSET(key, value, 0, status);
  if (status <= 0) return;
  // Only the characters before the first blank are parsed: "800x600 big" gives length 7, and a
  // value with no blank is read across all 80 characters.
  const size_t blank = value.view().find(' ');
  const int32_t length =
      blank == std::string_view::npos ? kSettingLength : static_cast<int32_t>(blank);
  int32_t w = 0;
  int32_t h = 0;
  int32_t failed = 0;
  ALPGEO(value, w, h, failed, length);
  if (failed != 0) return;
  if (w != 0) width = w;
  if (h != 0) height = h;
}

// Does nothing while openState1 holds kOpenState, so the page, cell and colour words set by an
// earlier open are kept.
void open() {
  if (gPltDev.openState1 == kOpenState) return;
  int32_t width = 0;
  int32_t height = 0;
  consolePage(width, height);
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  const PlotWindow page{1.0f, w, 1.0f, h};

  gPltCap.deviceName().assign("Alpha");
  gPltCap.words = deviceDescription(DeviceRow::Console);
  gPltCap.scale = 1.0f;
  // Width is at least 1, since ALPGEO accepts only 1..32767 and the default is 679, so this never
  // divides by zero.
  gPltCap.inverseWidth = 1.0f / w;
  gPltCap.xMin = 1.0f;
  gPltCap.xMax = w;
  gPltCap.yMin = 1.0f;
  gPltCap.yMax = h;
  gPltCap.coordMin = -kCoordLimit;
  gPltCap.coordMax = kCoordLimit;
  gPltCap.last = 1;

  gPltDev.colourTableCount = 0;
  gPltDev.currentColour = 0;
  gPltDev.further = 0;
  gPltDev.objectKind = 0;
  gPltDev.lineAttribute = 0;
  gPltDev.one = 1;
  gPltDev.selectedTransform = 1;
  // Integer division: the default 679 x 480 page gives (678 / 7) = 96 cells across and (479 / 9) =
  // 53 down.
  gPltDev.cellsAcross = (width - 1) / kCellWidth;
  gPltDev.cellsDown = (height - 1) / kCellHeight;
  gPltDev.cellHeight = static_cast<float>(kCellHeight);
  gPltDev.cellWidth = static_cast<float>(kCellWidth);
  gPltDev.window = page;
  gPltDev.coordMin = -kCoordLimit;
  gPltDev.coordMax = kCoordLimit;
  gPltDev.transformNumber = 0;
  gPltDev.transformWindow = page;
  gPltDev.cellHeightWord = kCellHeight;
  gPltDev.cellWidthWord = kCellWidth;
  gPltDev.window2 = page;
  gPltDev.characterSizeBase = 1;
  gPltDev.sevens.fill(static_cast<float>(kCellWidth));
  gPltDev.nines.fill(static_cast<float>(kCellHeight));

  gPltPar.textOffsetX = 0.0f;
  gPltPar.textOffsetY = 0.0f;

  // DEFCOL runs first, so the counts copied below are those of the freshly defined basic table.
  DEFCOL();
  gPltDev.colourCount = gPltCtb.count(kBasicColourTable);
  gPltDev.colourCount2 = gPltDev.colourCount;
}

// Text output: an empty record for a count below 1 (as "(1X)" writes it), else the codes
// in lines of 80 characters, each behind one blank.
void textOutput() {
  // When the host takes the dialogues, text output writes nothing to the console.
  if (gPltCap.hostDialogue > kHostDialogueThreshold) return;
  const int32_t n = std::min(gPltPar.textCount, PltPar::kMaxText);
  if (n < 1) {
    io::writeRecord(CONSOLE.outputUnit, "");
    return;
  }
  // For example, 170 codes give lines of 80, 80 and 10 characters, each written with a leading
  // blank.
  for (int32_t first = 1; first <= n; first += kLineCharacters) {
    std::string line = " ";
    for (int32_t k = first; k <= n && k < first + kLineCharacters; ++k) {
      line.push_back(charOf(gPltPar.text[static_cast<size_t>(k - 1)]));
    }
    io::writeRecord(CONSOLE.outputUnit, line);
  }
}

// The message box of the request in PLTPAR.
void messageBox() {
  FixedText title(PltPar::kMaxText);
  FixedText text(PltPar::kMaxText);
  // The title is limited to the first 200 codes because the words just past them carry the icon,
  // button set and default button.
  CODTXT(gPltPar.text, std::min(gPltPar.textCount, kTitleCodes), title);
  CODTXT(gPltPar.text2, gPltPar.text2Count, text);
  const int32_t icon = gPltPar.text[kTitleCodes];
  const int32_t buttons = gPltPar.text[kTitleCodes + 1];
  const int32_t defaultButton = gPltPar.text[kTitleCodes + 2];
  if (gPltCap.hostDialogue > kHostDialogueThreshold) {
    TXTNUL(title, 0);
    TXTNUL(text, 0);
    gPltPar.answer = HCMBOX(title, text, icon, buttons, defaultButton);
  } else {
    gPltPar.answer = ALPBOX(title, text, icon, buttons, defaultButton);
  }
}

}  // namespace

void ALPDRV(int32_t opcode) {
  // The device words of opcodes 10, 11, 12, 25, 31, 33 and 35 and the answer to a text
  // inquiry, as every device keeps them; the console has no colour counts by table.
  sharedStep(opcode, false);
  switch (opcode) {
    case kOpOpen: open(); break;
    // The prompt is shown to at most gPltCap.promptLength characters. The reply replaces the
    // stored console reply even when end of input has left it blank.
    case kOpReadLine: {
      FixedText prompt(ReplyB::kLength, REPLYB.promptView());
      FixedText reply(ReplyB::kLength);
      PRMRDL(prompt, gPltCap.promptLength, gPltPar.inUnit, CONSOLE.outputUnit, reply);
      setConsoleReply(reply.view());
      break;
    }
    case kOpTextOutput:
    case kOpTextOutput2: textOutput(); break;
    case kOpClearStatus: gPltPar.status = 0; break;
    case kOpMessageBox: messageBox(); break;
    default: break;
  }
}

void ALPGEO(FText text, int32_t& width, int32_t& height, int32_t& failed, int32_t length) {
  width = 0;
  height = 0;
  failed = 1;
  // At least three characters are needed, since "1x1" is the shortest accepted form.
  const int32_t n = std::clamp(length, 0, text.length());
  if (n <= 2) return;
  std::string_view s = text.view().substr(0, static_cast<size_t>(n));
  // For an all-blank text, find_first_not_of gives npos; the min then empties s, and the search
  // for "x" fails.
  s.remove_prefix(std::min(s.size(), s.find_first_not_of(' ')));
  // Only digits and one "x" make a page; a sign, a separator or an overlong number would
  // give a nonsense or negative page size.
  const size_t x = s.find_first_of("xX");
  if (x == std::string_view::npos) return;
  // The check against 32767 after each digit keeps value * 10 + 9 far below the int32 limit.
  // "80000x1" fails at its fifth digit, and "0x480" fails because a size must be at least 1.
  auto number = [](std::string_view digits, int32_t& value) {
    if (digits.empty()) return false;
    value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
      if (value > kMaxPage) return false;
    }
    return value >= 1;
  };
  int32_t w = 0;
  int32_t h = 0;
  // The height is everything after the first "x", so "1x2x3" fails on the second "x", which is not
  // a digit; "800x600" gives 800 and 600.
  if (!number(s.substr(0, x), w) || !number(s.substr(x + 1), h)) return;
  width = w;
  height = h;
  failed = 0;
}

void ALPSET(FText key, FText value, int32_t defaultFlag, int32_t& status) {
  FixedText app(6, "Quorin");
  FixedText prog(1, "*");
  FixedText section(5, "Alpha");
  // The lookup treats the key as a switch only when defaultFlag is non-zero; the status is passed
  // back unchanged.
  RESGET(app, prog, section, key, defaultFlag != 0, value, status);
}

}  // namespace kvr
