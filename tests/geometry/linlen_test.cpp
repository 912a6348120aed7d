// SPDX-License-Identifier: MIT
// The length of a line by its type (LINLEN) on the line model: the length answered, its
// status, and the length code it keeps in word 1 of the line record.
#include "geometry/linlen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "geometry/georec.h"
#include "linemodel_fixture.h"
#include "modeldb/arrreg.h"
#include "modeldb/linrec.h"
#include "modeldb/own/modcnt.h"

namespace kvr::test {
namespace {

class LineLengths : public LineModel {
 protected:
  // The status and the length LINLEN answers for LINE.
  static std::pair<int32_t, float> measure(int32_t line) {
    float length = -7.5f;
    int32_t status = -1;
    LINLEN(line, length, status);
    return {status, length};
  }
};

TEST_F(LineLengths, ByLineType) {
  point(81, {2, 0, 0});        // on the ellipse of semi-axes 2 and 1 about the origin
  point(82, {0, 2, 0});        // radius 2
  point(83, {5, 0, 0});        // on the ellipse's first axis
  point(84, {1.0005f, 0, 0});  // 0.0005 from Q1
  point(85, {2, 0.5f, 0});
  point(86, {-2, 0.5f, 0});    // level with 85 across the centre
  // Stored points of a type-3 line: a header giving n = 3 and the two points between.
  int32_t c = 0;
  int32_t stat = 0;
  ARRALC(kArrGeoLinePoints, 3, c, stat);
  putReals(number(kArrGeoLinePoints), c, {0, -103.0f, 0, 0, 1, 0, 1, 1, 0});
  const int32_t q0 = QueryModel::kQ0, q1 = QueryModel::kQ1, q2 = QueryModel::kQ2;
  const float pi = std::numbers::pi_v<float>;
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> words;
    int32_t status;
    float length;
    float tolerance = 1.0e-5f;
  };
  const Case cases[] = {
      {"straight", {{2, q0}, {3, 84}, {7, 100}}, 0, 1.0005f},
      {"negative end stored", {{2, -q0}, {3, q1}, {7, 100}}, 0, 1.0f},
      {"spiral", {{2, q1}, {3, 82}, {6, q0}, {7, 200}}, 0, 2.566043f},
      {"half turn", {{2, q1}, {3, 81}, {6, 84}, {7, 200}}, 2, 1.0f},  // centre on the chord
      {"ellipse", {{2, 81}, {3, q2}, {5, 83}, {6, q0}, {7, 200}}, 0, 2.4221121f, 1.0e-4f},
      {"stored points", {{2, q0}, {3, q1}, {7, 300}, {15, c}}, 0, 3.0f},
      {"type 5 without points", {{2, q0}, {3, q2}, {7, 500}}, 0, 1.0f},
      {"nodes 13-14", {{2, q0}, {3, q1}, {5, 13}, {6, 14}, {7, 400}}, 0, 7.0f},
      {"nodes reversed", {{2, q0}, {3, 82}, {5, 14}, {6, 13}, {7, 400}}, 0, 2.0f},
      {"type 7", {{2, q0}, {3, 85}, {7, 700}}, 0, std::hypot(2.0f, 0.5f)},
      {"type 8", {{2, q1}, {3, q2}, {7, 812}}, 0, std::sqrt(2.0f)},
      {"shorter than the tolerance", {{2, q1}, {3, 84}, {7, 100}}, 1, 0.0005f, 1.0e-3f},
      {"type 99", {{2, q0}, {3, q1}, {7, 9900}}, 3, 0.0f},
      {"type 0", {{2, q0}, {3, q1}, {7, 12}}, 3, 0.0f},
      {"end point outside", {{2, q0}, {3, 1 << 30}, {7, 100}}, 3, 0.0f},
      {"end point 0", {{2, 0}, {3, q1}, {7, 100}}, 3, 0.0f},
      // Chord fallbacks (status 2).
      {"centre on an end", {{2, q0}, {3, q1}, {6, q0}, {7, 200}}, 2, 1.0f},
      {"centre outside", {{2, q1}, {3, q2}, {6, 1 << 30}, {7, 200}}, 2, std::sqrt(2.0f)},
      {"axis point outside", {{2, 81}, {3, q2}, {5, 1 << 30}, {6, q0}, {7, 200}}, 2,
       std::sqrt(5.0f)},
      {"circle with an axis point", {{2, q1}, {3, q2}, {5, 83}, {6, q0}, {7, 200}}, 0,
       pi / 2},
      {"ellipse undetermined", {{2, 85}, {3, 86}, {5, 83}, {6, q0}, {7, 200}}, 2, 4.0f},
      {"axis point at the centre", {{2, 81}, {3, q2}, {5, q0}, {6, q0}, {7, 200}}, 2,
       std::sqrt(5.0f)},
      {"stored points outside", {{2, q0}, {3, q1}, {7, 500}, {15, 1 << 30}}, 2, 1.0f},
      {"nodes beyond the highest",
       {{2, q0}, {3, q1}, {5, 13}, {6, QueryModel::kAllNodes + 1}, {7, 400}}, 2, 1.0f},
      {"node 0", {{2, q0}, {3, q1}, {5, 0}, {6, 2}, {7, 400}}, 2, 1.0f},
  };
  constexpr int32_t kLine = 90;
  for (const Case& k : cases) {
    std::vector<int32_t> rec(kLineWords, 0);
    for (auto [w, v] : k.words) rec[static_cast<size_t>(w - 1)] = v;
    rec[0] = -5;  // word 1: the length code, left as it was unless one is stored
    putInts(number(kArrLines), (kLine - 1) * kLineWords + 1, rec);
    gModCnt.word(kCntLines) = std::max(gModCnt.word(kCntLines), kLine);
    const auto [status, length] = measure(kLine);
    EXPECT_EQ(status, k.status) << k.what;
    EXPECT_NEAR(length, k.length, k.tolerance * std::max(1.0f, k.length)) << k.what;
    // The length code only when the length was measured and long enough.
    const int32_t code = status == 0 ? static_cast<int32_t>(length / 10.0f * 32767.0f) : -5;
    EXPECT_NEAR(LNG01(kLine), code, 1) << k.what;
  }
}

}  // namespace
}  // namespace kvr::test
