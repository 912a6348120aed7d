// SPDX-License-Identifier: MIT
#include "runtime/sysini.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fmtedit.h"
#include "runtime/envirn.h"
#include "runtime/iounit.h"
#include "runtime/machcn.h"
#include "runtime/own/iounit.h"
#include "runtime/own/machcn.h"
#include "runtime/platrtn.h"
#include "runtime/resget.h"

namespace kvr {
namespace {

// Logical values as the IO unit's flush words hold them: true is -1, false is 0.
constexpr int32_t kTrue = -1;
constexpr int32_t kFalse = 0;
// Settings values are read into 8 characters; only the first one is ever tested.
constexpr int32_t kValueLength = 8;
constexpr int32_t kEnvironmentLength = 80;
constexpr float kLargestReal = 3.4028235e38f;
constexpr float kRootLargestReal = 1.8446743e19f;
constexpr float kTolerance = 1.0e-32f;
constexpr float kEpsilon = 1.1920929e-7f;
constexpr float kSmallestNormal = 1.1754944e-38f;

// Only the first character counts: "True" and "t" are true, while a blank, "F" or any other letter
// is false.
bool isTrue(FText value) { return value.at(1) == 'T' || value.at(1) == 't'; }

// A setting of the application "Quorin" and program "*".
int32_t lookup(std::string_view section, std::string_view key, bool isSwitch, FText value) {
  // Each argument is a fixed text exactly as long as its string. RESGET's status is handed back
  // unchanged; switches treats a positive status as a setting found.
  FixedText app(6, "Quorin");
  FixedText prog(1, "*");
  FixedText sect(static_cast<int32_t>(section.size()), section);
  FixedText k(static_cast<int32_t>(key.size()), key);
  int32_t status = 0;
  RESGET(app, prog, sect, k, isSwitch, value, status);
  return status;
}

void environment(std::string_view name, FText value) {
  FixedText n(static_cast<int32_t>(name.size()), name);
  ENVIRN(n, value);
}

// The decimal exponent of X: written in E editing ("0.3402823E+39") the exponent is one
// above it, since the digits stand after the point.
int32_t decimalExponent(float x) {
  // kLargestReal edits as 0.3402823E+39, so 39 is read and 38 is answered. kSmallestNormal edits
  // as 0.1175494E-37, giving -38.
  const std::string text = fmt::editE(x, 15, 7);
  const size_t e = text.find('E');
  int32_t exponent = 0;
  // Text with no E, or an exponent that does not read as an integer, answers 0.
  if (e == std::string::npos || !fmt::readI(text.substr(e + 1), exponent)) return 0;
  return exponent - 1;
}

void machineConstants() {
  int32_t intBytes = 0;
  int32_t realBytes = 0;
  WordSizes(intBytes, realBytes);
  // The value bits of an integer, excluding the sign: 31 for 4-byte integers.
  const int32_t bits = 8 * intBytes - 1;
  // 2 to the power bits - 1, which is 2^30 for 4 bytes. It is held in 64 bits so that 2 * power -
  // 1 = 2147483647 is formed without overflow.
  const int64_t power = int64_t{1} << (bits - 1);
  gMachCn.word(kMachBitsLessOne) = bits;
  // The number of integer words a real takes: 4 / 4 = 1, or 8 / 4 = 2 for 8-byte reals.
  gMachCn.word(kMachWordsPerReal) = realBytes / intBytes;
  gMachCn.word(kMachIntegerBytes) = intBytes;
  gMachCn.word(kMachRealBytes) = realBytes;
  gMachCn.word(kMachLargestInteger) = static_cast<int32_t>(2 * power - 1);
  gMachCn.word(kMachLargestInteger2) = gMachCn.word(kMachLargestInteger);
  gMachCn.word(kMachPowerThirty) = static_cast<int32_t>(power);
  gMachCn.setReal(kMachLargestReal, kLargestReal);
  gMachCn.setReal(kMachRootLargestReal, kRootLargestReal);
  gMachCn.setReal(kMachTolerance, kTolerance);
  gMachCn.setReal(kMachEpsilon, kEpsilon);
  // Both exponents come from the E editing, not from a fixed table.
  gMachCn.word(kMachLargestExponent) = decimalExponent(kLargestReal);
  gMachCn.word(kMachSmallestExponent) = decimalExponent(kSmallestNormal);
}

void plotMode() {
  FText mode = gIoUnit.plotModeWord();
  // The mode is blanked first. A TL_PLOT beginning with any letter other than H, P or B (either
  // case) therefore leaves it blank, while a leading blank gives NONE.
  mode.fill(' ');
  FixedText value(kEnvironmentLength);
  environment("TL_PLOT", value);
  switch (value.text().at(1)) {
    case ' ': mode.assign("NONE"); break;
    case 'H':
    case 'h': mode.assign("HARD"); break;
    case 'P':
    case 'p': mode.assign("PLOT"); break;
    case 'B':
    case 'b': mode.assign("BOTH"); break;
    default: break;
  }
  // TL_COMM is read straight into the IO unit's command text. It is read after TL_PLOT so that a
  // blank command overrides any mode as NONE.
  FText command = gIoUnit.plotCommandText();
  command.fill(' ');
  environment("TL_COMM", command);
  if (command.isBlank()) mode.assign("NONE");
}

void switches() {
  FixedText value(kValueLength);
  // The settings entry wins. Only when the lookup status is not positive does TL_NOBELLS fill the
  // value, and isTrue then tests whichever filled it.
  if (lookup("HCI", "NoBells", true, value) <= 0) environment("TL_NOBELLS", value);
  gIoUnit.noBells = isTrue(value) ? 1 : 0;

  // The value is blanked before every lookup, so a missing setting reads as false and not as the
  // previous value.
  value.text().fill(' ');
  lookup("*", "IODebug", true, value);
  if (isTrue(value)) {
    value.text().fill(' ');
    lookup("*", "Verbose", true, value);
    // A three-character word: Verbose picks "TFM", otherwise "ON ". When IODebug is false, "OFF"
    // is written and Verbose is never read.
    gIoUnit.ioDebugWord().assign(isTrue(value) ? "TFM" : "ON ");
  } else {
    gIoUnit.ioDebugWord().assign("OFF");
  }

  gIoUnit.flushCommandFile = kFalse;
  gIoUnit.flushOtherInput = kTrue;
  value.text().fill(' ');
  if (lookup("HCI", "ForceFileFlush", false, value) > 0) {
    switch (value.text().at(1)) {
      case 'A':
      case 'a':
        gIoUnit.flushCommandFile = kTrue;
        gIoUnit.flushOtherInput = kTrue;
        break;
      case 'I':
      case 'i':
        gIoUnit.flushCommandFile = kFalse;
        gIoUnit.flushOtherInput = kTrue;
        break;
      case 'B':
      case 'b':
        gIoUnit.flushCommandFile = kTrue;
        gIoUnit.flushOtherInput = kFalse;
        break;
      case 'N':
      case 'n':
        gIoUnit.flushCommandFile = kFalse;
        gIoUnit.flushOtherInput = kFalse;
        break;
      default: break;
    }
  }
  // Cleared on every call, whatever the settings say.
  gIoUnit.forceFlush = kFalse;
}

}  // namespace

// Each step overwrites what it sets, so a second call with the same settings and environment gives
// the same state.
void SYSINI() {
  resetSettingsNotices();
  setDefaultUnitSlots();
  machineConstants();
  plotMode();
  switches();
}

}  // namespace kvr
