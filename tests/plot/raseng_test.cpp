// SPDX-License-Identifier: MIT
#include "plot/raster/raseng.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "plot/own/pltdev.h"
#include "plot/own/plxfrm.h"
#include "plot/pltdev.h"
#include "plot/plxfrm.h"
#include "plot/raster/rasfnt.h"
#include "runtime/own/console.h"

namespace kvr {
namespace {

using Pixel = std::pair<int32_t, int32_t>;
using Pixels = std::set<Pixel>;

// The recording sink: every pixel stored, with its colour, in order.
struct Stored {
  // Column, height and colour exactly as the engine handed them to the sink.
  int32_t x, y, colour;
};
// The sink receives only the engine and the pixel, so results are collected in this global. SetUp
// and each measured call clear it first.
std::vector<Stored> gStored;

// Matches the engine's sink signature and appends in call order, so repeats and colours stay
// visible.
void record(const RasterEngine&, int32_t x, int32_t y, int32_t colour) {
  gStored.push_back({x, y, colour});
}

// Collapses the record into a set: order, colour and repeated stores are dropped. Tests that need
// to catch a pixel stored twice compare gStored.size() instead.
Pixels stored() {
  Pixels p;
  for (const Stored& s : gStored) p.insert({s.x, s.y});
  return p;
}

// Bresenham's walk as the engine states it, without any saving: the reference the
// engine's shortened walk must match.
Pixels plainWalk(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  Pixels p;
  // The ends are swapped so that the walk always runs left to right, and x steps by +1 only.
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // A segment whose two ends coincide gives no pixels, not a single dot.
  if (x1 == x2 && y1 == y2) return p;
  const int64_t dx = x2 - x1;
  const int64_t dy = std::abs(y2 - y1);
  const int64_t step = y2 >= y1 ? 1 : -1;
  int64_t x = x1;
  int64_t y = y1;
  p.insert({static_cast<int32_t>(x), static_cast<int32_t>(y)});
  // x-major case: the error starts at 2dy - dx and y steps when it is not negative. For (1,1) to
  // (3,2): dx 2, dy 1 and e 0. At x 2, y becomes 2 and e becomes -2. At x 3, y stays and e becomes
  // 0, so the pixels are (1,1), (2,2), (3,2).
  if (dx >= dy) {
    int64_t e = 2 * dy - dx;
    for (x = x1 + 1; x <= x2; ++x) {
      if (e < 0) {
        e += 2 * dy;
      } else {
        y += step;
        e += 2 * dy - 2 * dx;
      }
      p.insert({static_cast<int32_t>(x), static_cast<int32_t>(y)});
    }
  } else {
    // y-major case: y steps on each of the dy iterations and x only when e >= 0. For (1,1) to
    // (2,4), e starts at -1 and the pixels are (1,1), (1,2), (2,3), (2,4).
    int64_t e = 2 * dx - dy;
    for (int64_t k = 0; k < dy; ++k) {
      if (e < 0) {
        e += 2 * dx;
      } else {
        x += 1;
        e += 2 * dx - 2 * dy;
      }
      y += step;
      p.insert({static_cast<int32_t>(x), static_cast<int32_t>(y)});
    }
  }
  return p;
}

// The engine on the recording sink with scales 1.0 (device unit x lies in column x + 1),
// keeping columns 1..100 and heights 1..100; the page mapping is the identity and the
// clip window 0..99 by 0..99.
class Engine : public ::testing::Test {
 protected:
  // Every global the engine reads is reset here, so no window or scale leaks in from another test.
  // The line colour 7 and text colour 9 differ so that tests can tell which path stored a pixel.
  void SetUp() override {
    gStored.clear();
    gPltDev = {};
    gConsole = {};
    gPlXfrm = {};
    gPlXfrm.pageScale = 1.0f;
    gPltDev.transformWindow = {0.0f, 99.0f, 0.0f, 99.0f};
    e.sx = 1.0f;
    e.sy = 1.0f;
    e.columns = 100;
    e.lowest = 1;
    e.highest = 100;
    e.lineColour = 7;
    e.textColour = 9;
    e.sink = record;
  }
  // The globals are reset again so that later suites do not inherit this test's window or page
  // scale.
  void TearDown() override {
    gPltDev = {};
    gConsole = {};
    gPlXfrm = {};
  }

  // The record is cleared first, so the set holds only this segment's pixels.
  Pixels line(float x1, float y1, float x2, float y2) {
    gStored.clear();
    RASLIN(e, x1, y1, x2, y2);
    return stored();
  }

  RasterEngine e;
};

TEST_F(Engine, LinesFollowBresenhamWithBothEndsIncluded) {
  struct Case {
    float x1, y1, x2, y2;
    Pixels want;
  };
  // The pixels are in the fixture's coordinates: device unit x lies in column x + 1. For {0,0,1,3}
  // the plainWalk trace for (1,1) to (2,4) gives the four expected pixels. The falling case walks
  // from the left end, so its heights descend.
  const std::vector<Case> cases = {
      {0, 0, 0.5f, 0.5f, {}},                        // both ends on one pixel
      {0, 0, 1, 0, {{1, 1}, {2, 1}}},                // two pixels
      {0, 0, 2, 1, {{1, 1}, {2, 2}, {3, 2}}},        // an error of 0 steps in y
      {2, 1, 0, 0, {{1, 1}, {2, 2}, {3, 2}}},        // the ends ordered by x
      {0, 0, 1, 3, {{1, 1}, {1, 2}, {2, 3}, {2, 4}}},  // y-major
      {0, 3, 1, 0, {{1, 4}, {1, 3}, {2, 2}, {2, 1}}},  // y-major, falling
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    EXPECT_EQ(line(c.x1, c.y1, c.x2, c.y2), c.want);
  }
  // Every pixel of a plain line carries the engine's lineColour, 7.
  line(0, 0, 3, 0);
  for (const Stored& s : gStored) EXPECT_EQ(s.colour, 7);
}

TEST_F(Engine, AWalkStartedAtTheKeptPixelsMatchesTheWholeWalk) {
  // The kept region is cut down to columns 1..40 and heights 11..50. Random ends in -300..300 then
  // cross it on every side.
  e.columns = 40;
  e.lowest = 11;
  e.highest = 50;
  // The fixed seed makes any failing segment reproducible from the printed ends.
  std::mt19937 random(62);
  std::uniform_int_distribution<int32_t> coordinate(-300, 300);
  for (int k = 0; k < 2000; ++k) {
    const int32_t x1 = coordinate(random), y1 = coordinate(random);
    const int32_t x2 = coordinate(random), y2 = coordinate(random);
    Pixels want;
    // The reference is the whole walk of the shifted ends, filtered to the kept region. The engine
    // must give exactly this set even when it starts its walk inside the region.
    for (const Pixel& p : plainWalk(x1 + 1, y1 + 1, x2 + 1, y2 + 1)) {
      if (p.first >= 1 && p.first <= 40 && p.second >= 11 && p.second <= 50) want.insert(p);
    }
    ASSERT_EQ(line(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                   static_cast<float>(y2)),
              want)
        << x1 << "," << y1 << " - " << x2 << "," << y2;
  }
}

TEST_F(Engine, PixelsBeyondTheKeptOnesNeverReachTheSink) {
  // These three calls go through line(), which clears the record each time. The two RASLIN calls
  // and the fill below then accumulate, and all of their pixels are checked together.
  line(-2.0e9f, 5.0f, 2.0e9f, 7.0f);
  line(50.0f, -3.0e9f, 51.0f, 3.0e9f);
  line(-1.0e30f, -1.0e30f, 1.0e30f, 1.0e30f);
  gStored.clear();
  // The ends reach ±3e9 and, in the line() calls above, ±1e30, well beyond the int32_t range, so
  // the checks below cover coordinates that overflow integer pixel positions.
  RASLIN(e, -2.0e9f, 5.0f, 2.0e9f, 7.0f);
  RASLIN(e, 50.0f, -3.0e9f, 51.0f, 3.0e9f);
  const std::array<float, 3> x{-500.0f, 700.0f, 50.0f};
  const std::array<float, 3> y{-500.0f, 20.0f, 900.0f};
  RASFIL(e, 3, x, y, 4);
  // The record must not be empty, so the bounds loop cannot pass with nothing to check.
  ASSERT_FALSE(gStored.empty());
  for (const Stored& s : gStored) {
    EXPECT_TRUE(s.x >= 1 && s.x <= 100 && s.y >= 1 && s.y <= 100) << s.x << "," << s.y;
  }
}

TEST_F(Engine, ThickCopiesArePressedOntoTheWindowEdge) {
  gPltDev.transformWindow = {0.0f, 99.0f, 0.0f, 10.0f};
  gStored.clear();
  // RASTHK draws only the copies: the expected heights lack the line's own height of 10. The upper
  // copies at y 10, 11 and 12 are all pressed to 10 and land at height 11. The lower copies at y
  // 8, 7 and 6 land at heights 9, 8 and 7.
  RASTHK(e, 2.0f, 9.0f, 8.0f, 9.0f, 3);  // the window's top is y 10
  Pixels heights;
  for (const Stored& s : gStored) heights.insert({0, s.y});
  EXPECT_EQ(heights, (Pixels{{0, 7}, {0, 8}, {0, 9}, {0, 11}}));  // 9 - i + 1 and min(9 + i, 10) + 1

  gStored.clear();
  gPltDev.transformWindow = {0.0f, 99.0f, 0.0f, 99.0f};
  // Width 1 on a rising line gives two copies. One is shifted by (-1,+1): pixels (10,12) to
  // (20,22). The other is shifted by (+1,-1): (12,10) to (22,20). The line's own pixels from
  // (11,11) to (21,21) are not among them.
  RASTHK(e, 10.0f, 10.0f, 20.0f, 20.0f, 1);  // rising: moved up-left, then down-right
  EXPECT_EQ(stored(), [] {
    Pixels p = plainWalk(10, 12, 20, 22);
    for (const Pixel& q : plainWalk(12, 10, 22, 20)) p.insert(q);
    return p;
  }());
  gStored.clear();
  // A width of 0 gives no copies at all.
  RASTHK(e, 10.0f, 20.0f, 10.0f, 30.0f, 0);
  EXPECT_TRUE(gStored.empty());
}

TEST_F(Engine, AWidthFarBeyondThePageDrawsWhatAPageWideOneDoes) {
  gPltDev.transformWindow = {0.0f, 40.0f, 0.0f, 60.0f};
  // The window is 41 by 61 units, so widths of 200 and INT32_MAX both press every copy onto the
  // edges. They must give the same pixels, which shows that the large width does not overflow.
  for (auto [x1, y1, x2, y2] : {std::array<float, 4>{5, 30, 35, 30}, std::array<float, 4>{20, 5, 20, 50},
                               std::array<float, 4>{5, 5, 30, 40}, std::array<float, 4>{5, 40, 30, 5}}) {
    gStored.clear();
    RASTHK(e, x1, y1, x2, y2, 200);
    const Pixels wide = stored();
    gStored.clear();
    RASTHK(e, x1, y1, x2, y2, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(stored(), wide);
  }
  e.columns = 30;  // a window beyond the kept pixels
  // The window reaches far beyond the 30 kept columns. Pressing onto a window edge would then put
  // copies outside what is kept, yet some pixels must still be stored.
  gPltDev.transformWindow = {-1.0e9f, 1.0e9f, -1.0e9f, 1.0e9f};
  gStored.clear();
  RASTHK(e, 5.0f, 5.0f, 25.0f, 40.0f, std::numeric_limits<int32_t>::max());
  EXPECT_FALSE(gStored.empty());
}

// The segment is cut to the window widened by the width first: what lies further out
// cannot reach the window, and is not pressed onto its edge.
TEST_F(Engine, ThickCopiesComeFromTheSegmentWithinTheWidenedWindow) {
  gPltDev.transformWindow = {0.0f, 99.0f, 0.0f, 99.0f};
  gStored.clear();
  // At y -50 with width 3, the segment lies outside the window widened by 3, so no copy is pressed
  // onto the bottom edge.
  RASTHK(e, 10.0f, -50.0f, 60.0f, -50.0f, 3);  // 50 units below a window 3 wide
  EXPECT_TRUE(gStored.empty());
  gStored.clear();
  // The copies lie at y -5..-3 and -1..1. Those below 0 are pressed to 0, which gives height 1;
  // the copy at 1 gives height 2. The columns run from 11 to 61.
  RASTHK(e, 10.0f, -2.0f, 60.0f, -2.0f, 3);  // its upper copies reach the window
  EXPECT_EQ(stored(), [] {
    Pixels p;
    for (int32_t y : {1, 2}) {
      for (const Pixel& q : plainWalk(11, y, 61, y)) p.insert(q);
    }
    return p;
  }());
}

// A far end cuts the segment where the near end puts it, whichever end comes first: the
// cut is not lost in the far end's rounding.
TEST_F(Engine, AThickLineToAFarEndDrawsTheSameFromEitherEnd) {
  struct Case {
    float nx, ny, fx, fy;
  };
  // The far ends are 1e30, 1e20, -3e38 (close to the float limit) and 1e9. Each must cut the
  // segment at the same place whichever end is passed first.
  for (const Case c : {Case{20.0f, 30.0f, 1.0e30f, 60.0f}, Case{20.0f, 30.0f, -1.0e20f, 1.0e20f},
                       Case{50.0f, 50.0f, 40.0f, -3.0e38f}, Case{10.0f, 80.0f, 1.0e9f, 1.0e9f}}) {
    // Width 3 keeps the copies close to the segment. Width 48 spreads them across half the window.
    for (const int32_t width : {3, 48}) {
      SCOPED_TRACE(testing::Message() << c.fx << "," << c.fy << " width " << width);
      gStored.clear();
      RASTHK(e, c.nx, c.ny, c.fx, c.fy, width);
      const Pixels forward = stored();
      gStored.clear();
      RASTHK(e, c.fx, c.fy, c.nx, c.ny, width);
      EXPECT_FALSE(forward.empty());
      EXPECT_EQ(stored(), forward);
    }
  }
}

TEST_F(Engine, PolylinesDrawTheirSegmentsThenTheirCopies) {
  const std::array<float, 3> x{0, 4, 4};
  const std::array<float, 3> y{0, 0, 4};
  // A single point gives no segment and nothing is stored.
  RASPLN(e, 1, x, y, 0);
  EXPECT_TRUE(gStored.empty());
  // The two segments meet at (5,1). The set holds that corner once, although both segments store
  // it.
  RASPLN(e, 3, x, y, 0);
  Pixels want = plainWalk(1, 1, 5, 1);
  for (const Pixel& p : plainWalk(5, 1, 5, 5)) want.insert(p);
  EXPECT_EQ(stored(), want);
  gStored.clear();
  RASPLN(e, 3, x, y, 1);
  // With width 1, each of the two five-pixel segments stores 5 pixels, which is 10 with the shared
  // corner counted twice. Each segment then adds two shifted copies of 5 pixels each: 10 + 10 + 10
  // = 30 stores.
  EXPECT_EQ(gStored.size(), 10u + 2 * 5 + 2 * 5);
}

TEST_F(Engine, FillsPaintEveryRowBetweenTheirEdges) {
  // A square with two horizontal edges: 5 columns by 4 rows, no division by zero.
  const std::array<float, 4> x{0, 4, 4, 0};
  const std::array<float, 4> y{0, 0, 3, 3};
  // Device 0..4 by 0..3 becomes columns 1..5 and heights 1..4. Its horizontal edges have a zero y
  // change, which an edge-slope division must not divide by.
  RASFIL(e, 4, x, y, 3);
  Pixels square;
  for (int32_t r = 1; r <= 4; ++r) {
    for (int32_t c = 1; c <= 5; ++c) square.insert({c, r});
  }
  EXPECT_EQ(stored(), square);
  for (const Stored& s : gStored) EXPECT_EQ(s.colour, 3);

  // A notch: rows below the inner vertex are split in two.
  gStored.clear();
  const std::array<float, 5> nx{0, 10, 10, 5, 0};
  const std::array<float, 5> ny{0, 0, 10, 5, 10};
  // The polygon's inner vertex (5,5) becomes pixel (6,6). Device (5,8) becomes pixel (6,9) and
  // lies inside the notch, while (2,9) and (10,9) lie on its two arms.
  RASFIL(e, 5, nx, ny, 3);
  const Pixels notch = stored();
  EXPECT_TRUE(notch.count({6, 6}));   // the inner vertex
  EXPECT_FALSE(notch.count({6, 9}));  // above it, inside the notch
  EXPECT_TRUE(notch.count({2, 9}) && notch.count({10, 9}));

  gStored.clear();
  // Two vertices enclose no area, so nothing is painted.
  RASFIL(e, 2, nx, ny, 3);
  EXPECT_TRUE(gStored.empty());
}

TEST_F(Engine, ARowOfThreeCrossingsIsPaintedFromTheFirstToTheThird) {
  e.fill.crossing[0] = 9;
  e.fill.crossing[1] = 2;
  e.fill.crossing[2] = 5;
  // The crossings 9, 2, 5 are not in order. Row 4 is painted from 2 to 9, from the lowest crossing
  // to the highest.
  paintFillRow(e, 3, 4, 6);
  Pixels want;
  for (int32_t c = 2; c <= 9; ++c) want.insert({c, 4});
  EXPECT_EQ(stored(), want);

  gStored.clear();
  e.fill.crossing = {};
  const std::array<int64_t, 5> five{1, 2, 4, 5, 8};
  std::copy(five.begin(), five.end(), e.fill.crossing.begin());
  // Crossings 1, 2, 4 and 5 are painted as pairs (1..2 and 4..5). The unpaired 8 is dropped.
  paintFillRow(e, 5, 4, 6);  // pairs; the odd last is dropped
  EXPECT_EQ(stored(), (Pixels{{1, 4}, {2, 4}, {4, 4}, {5, 4}}));
}

// The dots of glyph G: (column, row) from the top left, 1-based.
Pixels dotsOf(std::string_view g, int32_t rows) {
  Pixels p;
  for (int32_t i = 1; i <= rows; ++i) {
    for (int32_t j = 1; j <= 5; ++j) {
      if (g[static_cast<size_t>((i - 1) * 5 + j - 1)] == '1') p.insert({j, i});
    }
  }
  return p;
}

TEST_F(Engine, TextASetsTheSmallA) {
  float w = 0.0f;
  float h = 0.0f;
  // Size code 2 with multiplier 1: one glyph dot is one pixel.
  RASCSZ(e, 2, 1, w, h);
  RASTXT(e, 0.0f, 0.0f, "A", 1, 1);
  const std::array<const char*, 7> a{"00100", "01010", "10001", "11111", "10001", "10001", "10001"};
  Pixels want;
  for (int32_t i = 1; i <= 7; ++i) {
    for (int32_t j = 1; j <= 5; ++j) {
      // Pattern row i is stored at height 8 - i, so the top row lies at height 7 and the bottom
      // row at height 1.
      if (a[static_cast<size_t>(i - 1)][j - 1] == '1') want.insert({j, 8 - i});
    }
  }
  EXPECT_EQ(stored(), want);
  for (const Stored& s : gStored) EXPECT_EQ(s.colour, 9);
}

TEST_F(Engine, AtMultiplierThreeEveryDotIsADiagonalAndBlanksOnlyAdvance) {
  float w = 0.0f;
  float h = 0.0f;
  RASCSZ(e, 2, 3, w, h);
  // Four characters are drawn: the last argument is the count, as "AAAA" with 0 shows below. 0x7F,
  // the blank and 0x01 store nothing but each advance one cell. A cell is cw + gx = 15 + 6 = 21
  // columns, so "A" starts at column 3 * 21 + 1 = 64.
  RASTXT(e, 0.0f, 0.0f, std::string("\x7F \x01" "A"), 3, 4);
  // Three cells of 7 x 3 columns go by without a pixel; "A" starts at column 64.
  Pixels want;
  for (const Pixel& d : dotsOf(RASFNT.small[static_cast<size_t>('A' - 32)], 7)) {
    const int32_t column = 64 + (d.first - 1) * 3;
    // Seven rows of 3 pixels put row 1's dots at height 21. Each dot is a down-right diagonal of 3
    // pixels, not a filled 3-by-3 block.
    const int32_t top = 21 - (d.second - 1) * 3;
    for (int32_t p = 1; p <= 3; ++p) want.insert({column + p - 1, top - p + 1});
  }
  EXPECT_EQ(stored(), want);
  // Equal sizes mean that no pixel was stored twice.
  EXPECT_EQ(gStored.size(), want.size());

  gStored.clear();
  RASTXT(e, 0.0f, 0.0f, "AAAA", 3, 0);
  EXPECT_TRUE(gStored.empty());
}

TEST_F(Engine, GlyphsComeFromTheFontOfTheSizeCode) {
  e.sizeCode = 1;
  // Size code 1 takes its glyphs from the large font, which has 60 characters per glyph, 5 wide by
  // 12 rows.
  EXPECT_EQ(RASGLY(e, 'a'), "000000000001110100010000101111100011000101111000000000000000");
  EXPECT_EQ(RASGLY(e, 'a').size(), 60u);
  EXPECT_EQ(RASGLY(e, ' '), RASFNT.large[0]);
  // Codes outside the table (here 200) fall back to glyph 0, the blank. Code 127 maps to the last
  // entry, 95.
  EXPECT_EQ(RASGLY(e, 200), RASFNT.large[0]);
  EXPECT_EQ(RASGLY(e, 127), RASFNT.large[95]);
  e.sizeCode = 3;
  // The small font's lower-case letters share the capitals' glyphs. Only 7 of its rows are used,
  // so from character 35 on the glyph is blanks.
  EXPECT_EQ(RASGLY(e, 'a'), RASGLY(e, 'A'));  // small lower case has the capitals' shapes
  EXPECT_EQ(RASGLY(e, 'A').substr(35), std::string(25, ' '));
  // Glyphs 0 and 95 have no dots in either font, while every large glyph in 1..94 has at least
  // one.
  for (size_t g : {size_t{0}, size_t{95}}) {
    EXPECT_EQ(RASFNT.small[g].find('1'), std::string_view::npos);
    EXPECT_EQ(RASFNT.large[g].find('1'), std::string_view::npos);
  }
  for (size_t g = 1; g < 95; ++g) {
    EXPECT_EQ(RASFNT.small[g].size(), 60u);
    EXPECT_EQ(RASFNT.large[g].size(), 60u);
    EXPECT_NE(RASFNT.large[g].find('1'), std::string_view::npos) << g;
  }
}

TEST_F(Engine, MarkerNineDrawsPlusCrossAndSquare) {
  auto marker = [&](int32_t k) {
    gStored.clear();
    // Every marker is centred at (50,50) with size 4, so its shapes reach 4 units either side.
    RASSYM(e, 50.0f, 50.0f, k, 4.0f, 0);
    return stored();
  };
  Pixels together = marker(1);
  for (int32_t k : {3, 4}) {
    for (const Pixel& p : marker(k)) together.insert(p);
  }
  // Marker 9, like -1, is the union of markers 1, 3 and 4.
  EXPECT_EQ(marker(9), together);
  EXPECT_EQ(marker(-1), together);
  // Marker 8 is the horizontal line from 46 to 54 through the centre.
  EXPECT_EQ(marker(8), line(46.0f, 50.0f, 54.0f, 50.0f));
  EXPECT_TRUE(marker(5).count({47, 51}));  // the diamond's left corner
}

TEST_F(Engine, WithTheWholeBoxRuleAMarkerLeavingTheWindowIsNotDrawn) {
  // The window is 10..60 in both directions for the box checks that follow.
  e.wholeBoxMarkers = true;
  gPltDev.transformWindow = {10.0f, 60.0f, 10.0f, 60.0f};
  // Marker 4 reaches 4 units right of the centre at 57, that is, to 61, beyond 60. Under the rule
  // it is dropped whole.
  RASSYM(e, 57.0f, 30.0f, 4, 4.0f, 0);  // its right edge at 61
  EXPECT_TRUE(gStored.empty());
  RASSYM(e, 56.0f, 30.0f, 4, 4.0f, 0);
  EXPECT_FALSE(gStored.empty());
  gStored.clear();
  e.wholeBoxMarkers = false;
  // Without the rule, the same marker is drawn and only its parts outside the window are clipped.
  RASSYM(e, 57.0f, 30.0f, 4, 4.0f, 0);
  EXPECT_FALSE(gStored.empty());
}

TEST_F(Engine, TheCellFollowsTheSizeCode) {
  e.sx = 0.5f;
  e.sy = 0.25f;
  gPlXfrm.pageScale = 2.0f;
  struct Case {
    int32_t s, m, ch;
    float width, height;
  };
  // Size codes 1 and 3 have 12-row cells, and 2 and 4 have 7-row cells, each times m. Worked
  // example for case 4: cw 15, gx 6, ch 21, gy 6. The width is 21 / (sx 0.5 * pageScale 2) = 21
  // and the height is 27 / (0.25 * 2) = 54.
  for (const Case& c : {Case{1, 1, 12, 7.0f, 28.0f}, Case{3, 2, 24, 14.0f, 56.0f}, Case{2, 1, 7, 7.0f, 18.0f},
                        Case{4, 3, 21, 21.0f, 54.0f}}) {
    float w = 0.0f;
    float h = 0.0f;
    RASCSZ(e, c.s, c.m, w, h);
    EXPECT_EQ(e.cw, 5 * c.m);
    EXPECT_EQ(e.ch, c.ch);
    EXPECT_EQ(e.gx, 2 * c.m);
    EXPECT_EQ(e.gy, 2 * c.m);
    EXPECT_EQ(e.sizeCode, c.s);
    EXPECT_EQ(gPltDev.characterSizeBase, c.s);
    EXPECT_FLOAT_EQ(w, c.width);
    EXPECT_FLOAT_EQ(h, c.height);
  }
  // A zero x scale gives a cell of 0 by 0 rather than a division by zero.
  e.sx = 0.0f;
  float w = 1.0f;
  float h = 1.0f;
  RASCSZ(e, 1, 1, w, h);
  EXPECT_EQ(w, 0.0f);
  EXPECT_EQ(h, 0.0f);
}

}  // namespace
}  // namespace kvr
