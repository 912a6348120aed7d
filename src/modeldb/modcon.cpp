// SPDX-License-Identifier: MIT
// The model start-up's words of the model database: the model constants, the model-state
// words it sets, and the id packing.
#include "modeldb/modcon.h"

#include <span>
#include <string_view>

#include "modeldb/geosta.h"
#include "modeldb/idpack.h"
#include "modeldb/modcnt.h"
#include "modeldb/own/geosta.h"
#include "modeldb/own/idpack.h"
#include "modeldb/own/modcnt.h"
#include "modeldb/own/modcon.h"
#include "runtime/codtxt.h"
#include "runtime/ftext.h"
#include "runtime/resget.h"

namespace kvr {
namespace {

constexpr std::string_view kModelCharacters =
    " 0123456789-+=*/(),.ABCDEFGHIJKLMNOPQRSTUVWXYZ'";
constexpr int32_t kBlankWord = 0x20202020;

// The two words of the model geometry state that hold an eight-character name.
constexpr int32_t kGeoNameWords[] = {kGeoBinset, kGeoBinset + 1};
// The analysis-program code that the model-size word starts with.
constexpr int32_t kDefaultAnalysisProgram = 38;

constexpr int32_t kIdLimit = 100000000;
constexpr int32_t kOldModulus = 1000;
constexpr int32_t kModulus = 10000;

void modelConstants() {
  gModCon.words = {};
  gModCon.word(1) = 4;
  gModCon.word(2) = kModCharacters;
  FixedText characters(kModCharacters, kModelCharacters);
  int32_t last = 0;
  TXTCOD(characters, 1, std::span<int32_t>(gModCon.words).subspan(kModFirstCode - 1, kModCharacters),
         last);
  gModCon.word(50) = 0;
  gModCon.word(kModWordsPerValue) = 1;
  gModCon.setReal(52, 1.0e6f);
  gModCon.setReal(kModLongestLine, 32767.0f);
  gModCon.word(54) = 6;
  gModCon.word(55) = 6;
  gModCon.setReal(56, 9.0f);
  gModCon.word(57) = 3;
}

// The packing modulus: 1000 when the setting Pre7005 begins with "T" or "t".
int32_t packingModulus() {
  FixedText app(6, "Quorin");
  FixedText any(1, "*");
  FixedText key(7, "Pre7005");
  FixedText value(1);
  int32_t status = 0;
  RESGET(app, any, any, key, false, value, status);
  const char c = value.text().at(1);
  return c == 'T' || c == 't' ? kOldModulus : kModulus;
}

}  // namespace

void resetModelConstants() {
  modelConstants();
  gModCnt.word(kCntAnalysisProgram) = kDefaultAnalysisProgram;
  for (int32_t k : kGeoNameWords) gGeoSta.word(k) = kBlankWord;
  gIdPack.modulus = packingModulus();
  gIdPack.idLimit = kIdLimit;
}

}  // namespace kvr
