// SPDX-License-Identifier: MIT
// The fixture of the entity tests: the full model registry with empty arrays, MODCNT set by
// each test, the model constants that mark names and labels, the stop trapped and the dump
// counted.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "modeldb/arrreg.h"
#include "modeldb/attlst.h"
#include "modeldb/corsto.h"
#include "modeldb/elttab.h"
#include "modeldb/entqry.h"
#include "modeldb/incftb.h"
#include "modeldb/modcnt.h"
#include "modeldb/modcon.h"
#include "modeldb/nodcol.h"
#include "modeldb/own/arrreg.h"
#include "modeldb/own/entqry.h"
#include "modeldb/own/hooks.h"
#include "modeldb/own/incftb.h"
#include "modeldb/own/modcnt.h"
#include "modeldb/own/modcon.h"
#include "modeldb/own/reghed.h"
#include "modeldb/reghed.h"
#include "runtime/displaystate.h"
#include "runtime/gridmd.h"
#include "runtime/iomode.h"
#include "runtime/msgarg.h"
#include "runtime/own/displaystate.h"
#include "runtime/own/iomode.h"
#include "runtime/own/msgarg.h"
#include "runtime/own/slttab.h"
#include "runtime/slttab.h"
#include "testsupport.h"

namespace kvr {

constexpr int32_t kBlank = 0x20202020;
constexpr int32_t kMarker = 0x2020202A;
using Words = std::vector<int32_t>;
using Label = std::array<int32_t, 2>;

inline int gDumps = 0;

inline Label nameOf(const char* s) {
  const std::string t(s);
  return {a4Word(t.substr(0, std::min<size_t>(4, t.size()))),
          t.size() > 4 ? a4Word(t.substr(4)) : kBlank};
}

// The full model registry with empty arrays, MODCNT set by each test, the model constants
// that mark names and labels, the stop trapped and the dump counted.
class ModelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    gModCon.word(kModFirstCode) = kBlank;
    gModCon.word(kModDeletedMarker) = kMarker;
    gModCon.word(kModWordsPerValue) = 1;
    int32_t stat = -1;
    ARRNUM(1);
    ARRREG(2, 1, stat);
    ASSERT_EQ(stat, 0);
    gMsgArg.suppress() = 1;
    gMessageDatabaseHooks.dump = [] { ++gDumps; };
    gDumps = 0;
  }
  void TearDown() override {
    gMessageDatabaseHooks.dump = nullptr;
    reset();
  }
  static void reset() {
    CoreFreeFile(-1);
    gRegHed = {};
    gAppSta = {};
    gSltTab = {};
    gIncFtb = {};
    gModCnt = {};
    gMsgArg = {};
    gGfxDfs = {};
    gIoMode = {};
    gNapBlk = {};
  }

  static void put(int32_t k, int32_t first, Words w) {
    int32_t stat = 0;
    const auto n = static_cast<int32_t>(w.size()) / REGHED.ARRWID(k);
    ARRIO(RecordIo::Write, ArrayNo{k}, first, n, -1, w, {}, stat);
  }
  static Words get(int32_t k, int32_t first, int32_t n) {
    Words w(static_cast<size_t>(n * REGHED.ARRWID(k)));
    int32_t stat = 0;
    ARRIO(RecordIo::Read, ArrayNo{k}, first, n, -1, w, {}, stat);
    return w;
  }
  // Entry (TYPE, ID) made through ATTFND with the label NAME and the given values.
  static void entry(int32_t type, int32_t id, const char* name, Words values) {
    Label lab = nameOf(name);
    int32_t key = id;
    auto count = static_cast<int32_t>(values.size());
    ATTFND(AttributeMode::Write, lab, type, key, count);
    int32_t stat = 0;
    std::vector<float> reals(values.begin(), values.end());
    count = static_cast<int32_t>(values.size());
    ATTVAL(AttributeMode::Write, type, id, 1, count, values, reals, stat);
  }

  test::StopTrap trap;
};

}  // namespace kvr
