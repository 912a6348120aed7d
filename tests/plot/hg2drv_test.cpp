// SPDX-License-Identifier: MIT
// The HP-GL/2 driver through the dispatcher (device 8): the job start and its options,
// pens and fills, coordinates, markers, labels and the title, pages and the close, and
// records sent before any job.
#include "plot/hpgl/hg2drv.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "command/own/cmdlin.h"
#include "hg2fixture.h"
#include "platform/unitio.h"
#include "plot/hpgl/hg2buf.h"
#include "plot/hpgl/own/hg2buf.h"
#include "plot/hpgl/own/hg2drv.h"
#include "plot/own/plrgb.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltctb.h"
#include "plot/own/pltdev.h"
#include "plot/own/pltopt.h"
#include "plot/own/pltpar.h"
#include "plot/own/plxfrm.h"
#include "plot/plrgb.h"
#include "plot/pltcap.h"
#include "plot/pltctb.h"
#include "plot/pltdev.h"
#include "plot/pltpar.h"
#include "plot/plxfrm.h"
#include "runtime/chrset.h"

namespace kvr {
namespace {

using test::kEscS;

// Every job's first record: the PCL landscape orientation (&l1O), the switch into HP-GL/2 (%-1B),
// then IN, NP256, the 0..9999 by 0..7070 scaling, absolute coordinates and TR0. It is 72
// characters long.
const std::string kRecord1 = kEscS + "&l1O" + kEscS + "%-1B;" + kEscS + ".I127;;17:" + kEscS +
                             ".N;19:" + "IN;NP256;PW0;SP1;SC 0,9999,0,7070,1;PA;TR0;";

// The search restarts one character past each find, so overlapping occurrences are counted too.
size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each helper sets its operands in gPltPar, sends one opcode through the dispatcher, and answers
// the commands that opcode added.
class Hg2Driver : public test::Hg2Fixture {
 protected:
  // A fill (16) in colour C of the points P.
  std::string fill(int32_t c, const std::vector<std::pair<float, float>>& p) {
    gPltPar.colour = c;
    points(p);
    return send(16);
  }
  std::string table(int32_t t) {
    gPltPar.colourTable = t;
    return send(kOpColourTable);
  }
};

// ---- the job start

// The golden file is the whole default job, opcode 1 then opcode 2: the initialisation
// record, "IR" with the default page layout and the first three of the 190 "PC" commands
// of the built-in palette, four "PC" commands a record, and a last record with the three
// last ones, the normal pen width and the page end.
TEST_F(Hg2Driver, DefaultJobMatchesTheGoldenFile) {
  start();
  PLTDSP(kOpClose);
  const std::vector<std::string> got = plotLines();
  // 49 records: record 1, the IR record with 3 PC commands, 46 records of 4 (184 PC) and a last
  // record with 3, which makes the 190 palette entries.
  ASSERT_EQ(got.size(), 49U);
  EXPECT_EQ(got[0], kRecord1);
  EXPECT_EQ(got[0].size(), 72U);
  EXPECT_EQ(got[1], "IR5,5,90,90;PC064,255,255,255;PC065,210,000,000;PC066,255,178,000;");
  for (size_t r = 2; r < 48; ++r) {
    // Four 18-character PC commands fill exactly 72 characters.
    EXPECT_EQ(got[r].size(), 72U) << r + 1;
    EXPECT_EQ(countOf(got[r], "PC"), 4U) << r + 1;
  }
  EXPECT_EQ(got[48], "PC251,255,090,255;PC252,255,100,255;PC253,255,110,255;PW0.00;SP0;" +
                         kEscS + "E");
  const std::string all = commands();
  EXPECT_EQ(countOf(all, "PC"), 190U);
  // Without Acetate there is no VS10; and without a command line there is no title, so no SR.
  EXPECT_EQ(all.find("VS10;"), std::string::npos);
  EXPECT_EQ(all.find("SR"), std::string::npos);

  const char* source = std::getenv("KVR_TEST_SOURCE");
  ASSERT_NE(source, nullptr) << "KVR_TEST_SOURCE names the tests folder";
  const std::string golden = std::string(source) + "/plot/golden/hg2default.hgl";
  // With KVR_UPDATE_GOLDEN=1 the golden file is rewritten from this run before the comparison, so
  // the comparison then passes.
  if (const char* update = std::getenv("KVR_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream out(golden, std::ios::binary);
    for (const std::string& record : got) out << record << '\n';
  }
  EXPECT_EQ(test::readLines(golden), got);
}

// A colour map of 200 lines raises the highest colour index past the 190 entries it
// fills: the entries it leaves empty are written as black, never as asterisks.
TEST_F(Hg2Driver, EmptyPaletteEntriesAreWrittenBlack) {
  // The colour-map reader depends on the character set CHRSET prepares.
  CHRSET();  // the map reader's lexer
  settings({"Colourmap: map.txt"});
  std::string map;
  // Each of the 200 lines raises the highest index, so 200 PC commands are written although the
  // map sets only one entry.
  for (int32_t k = 0; k < 200; ++k) map += "U S C P  1 1.0 0.0 0.0\n";
  test::writeFile(dir.file("map.txt"), map);
  start();
  PLTDSP(kOpClose);
  const std::string all = commands();
  EXPECT_EQ(countOf(all, "PC"), 200U);
  EXPECT_EQ(all.find('*'), std::string::npos);
  // Pens are 63 + entry (entry 1 is PC064). Pens 254..263 are therefore entries 191..200, ten past
  // the 190 the built-in palette fills.
  for (int32_t pen = 254; pen <= 263; ++pen) {
    EXPECT_NE(all.find("PC" + std::to_string(pen) + ",000,000,000;"), std::string::npos) << pen;
  }
}

TEST_F(Hg2Driver, OptionsFromSettingsVariablesAndTheCommandLine) {
  // With AutoSwitch the first record has no %-1B and carries the IR command itself.
  const std::string autoRecord1 = kEscS + "&l1O" + kEscS + ".I127;;17:" + kEscS + ".N;19:" +
                                  "IN;NP256;PW0;SP1;SC 0,9999,0,7070,1;PA;TR0;IR5,5,90,90;";
  const std::string portrait1 = kEscS + "&l0O" + kEscS + "%-1B;" + kEscS + ".I127";
  const std::string landscape1 = kEscS + "&l1O" + kEscS + "%-1B;" + kEscS + ".I127";
  struct Case {
    const char* name;
    std::vector<std::string> settings;
    std::vector<std::pair<const char*, const char*>> variables;
    std::vector<std::string> args;
    std::string record1;   // exact, or its beginning when it ends in ".I127"
    std::string contains;  // in the commands of the job start
    std::string absent;
  };
  // The precedence the cases show: a setting wins over its variable, and "Orientation: upright"
  // stays landscape even with TL_GLLAND FALSE. TL_GLSCALE is taken up to its first blank, so a
  // leading blank leaves the default layout.
  const std::vector<Case> cases = {
      {"TL_GLLAND FALSE", {}, {{"TL_GLLAND", "FALSE"}}, {}, portrait1, "", ""},
      {"TL_GLLAND f", {}, {{"TL_GLLAND", "f"}}, {}, portrait1, "", ""},
      {"TL_GLLAND TRUE", {}, {{"TL_GLLAND", "TRUE"}}, {}, landscape1, "", ""},
      {"Orientation Portrait", {"Orientation: Portrait"}, {}, {}, portrait1, "", ""},
      {"Orientation over TL_GLLAND", {"Orientation: PORTRAIT"}, {{"TL_GLLAND", "T"}}, {},
       portrait1, "", ""},
      {"Orientation upright", {"Orientation: upright"}, {{"TL_GLLAND", "FALSE"}}, {}, landscape1,
       "", ""},
      {"Orientation on the command line", {}, {}, {"prog", "-Orientation", "Portrait"},
       portrait1, "", ""},
      {"AutoSwitch TRUE", {"AutoSwitch: TRUE"}, {}, {}, autoRecord1, "", ""},
      {"TL_GL2_AUTO t", {}, {{"TL_GL2_AUTO", "t"}}, {}, autoRecord1, "", ""},
      {"bare -AutoSwitch", {}, {}, {"prog", "-AutoSwitch"}, autoRecord1, "", ""},
      {"AutoSwitch FALSE over TL_GL2_AUTO", {"AutoSwitch: FALSE"}, {{"TL_GL2_AUTO", "T"}}, {},
       kRecord1, "", ""},
      {"PageLayout", {"PageLayout: 10,10,80,80"}, {}, {}, kRecord1, "IR10,10,80,80; PC064,", ""},
      {"TL_GLSCALE", {}, {{"TL_GLSCALE", "10,10,80,80 rest"}}, {}, kRecord1,
       "IR10,10,80,80; PC064,", ""},
      {"TL_GLSCALE beginning with a blank", {}, {{"TL_GLSCALE", " 10,10"}}, {}, kRecord1,
       "IR5,5,90,90;PC064,", ""},
      {"Acetate TRUE", {"Acetate: TRUE"}, {}, {}, kRecord1, "PW0.00;VS10;", ""},
      {"TL_TRANSP T", {}, {{"TL_TRANSP", "T"}}, {}, kRecord1, "PW0.00;VS10;", ""},
      {"Acetate FALSE over TL_TRANSP", {"Acetate: FALSE"}, {{"TL_TRANSP", "T"}}, {}, kRecord1,
       "", "VS10;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings(c.settings);
    for (const auto& [name, value] : c.variables) setenv(name, value, 1);
    setArguments(c.args.empty() ? std::vector<std::string>{"prog"} : c.args);
    // The buffer is emptied so a case's first record is not appended to what the previous case
    // left.
    HG2BUF = {};
    start();
    const std::vector<std::string> got = plotLines();
    ASSERT_FALSE(got.empty());
    if (c.record1.ends_with(".I127")) {
      EXPECT_TRUE(got[0].starts_with(c.record1)) << got[0];
    } else {
      EXPECT_EQ(got[0], c.record1);
    }
    if (!c.contains.empty()) {
      EXPECT_NE(commands().find(c.contains), std::string::npos);
    }
    if (!c.absent.empty()) {
      EXPECT_EQ(commands().find(c.absent), std::string::npos);
    }
    // The job is ended and the variables removed, so neither reaches the next case.
    endJob();
    for (const auto& [name, value] : c.variables) unsetenv(name);
  }
}

TEST_F(Hg2Driver, DebugLinesGoToUnitSix) {
  for (const bool fromVariable : {false, true}) {
    SCOPED_TRACE(fromVariable ? "TL_DEBUG" : "Debug");
    const std::string out = dir.file("debug.out");
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // Unit 6 is redirected into the file. It is flushed and put back (-1) before the file is read,
    // or the lines may not yet be there.
    io::redirectStandardUnit(io::kStdoutUnit, fd);
    ::close(fd);
    if (fromVariable) {
      settings({"Acetate: TRUE"});
      setenv("TL_DEBUG", "true", 1);
    } else {
      settings({"Debug: TRUE", "Acetate: TRUE"});
    }
    start();
    endJob();
    io::unitFlush(io::kStdoutUnit);
    io::redirectStandardUnit(io::kStdoutUnit, -1);
    unsetenv("TL_DEBUG");

    const std::vector<std::string> lines = test::readLines(out);
    ASSERT_GE(lines.size(), 5U);
    EXPECT_EQ(lines[0].find_first_not_of(' '), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("KAVRO HPGL/2 Driver:  Driver Version 18"), std::string::npos);
    EXPECT_EQ(lines[2].find_first_not_of(' '), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find(" Landscape Orientation"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find(" Forcing switch to HPGL/2"), std::string::npos) << lines[4];
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    for (const char* want : {" PageLayout : IR5,5,90,90;", " FontSizeScale      : ",
                             " Thick Line Width    : ", " Assuming COLOUR output device",
                             " Transparency mode ON"}) {
      EXPECT_NE(all.find(want), std::string::npos) << want;
    }
  }
}

TEST_F(Hg2Driver, OpenTakesTheDeviceAndTheColourTables) {
  gPltDev.colourCount = 31;
  start();
  EXPECT_EQ(gPltCap.deviceName().trimmed(), "HPGL2");
  // The driver writes its own capability words over the console's, which are given back at the
  // close.
  EXPECT_EQ(gPltCap.words, (std::array<int32_t, 18>{2, 9, 1, 3, 1, 2, 6, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}));
  // Table 1, the basic colours, has 12 entries, replacing the 31 set before open.
  EXPECT_EQ(gPltDev.colourCount, 12);
  EXPECT_EQ(gPltDev.colourCount2, 12);
  EXPECT_EQ(gPltPar.colourTable, 1);
  EXPECT_EQ(gPltPar.markerScale, 1.0f);
  for (int32_t row = 1; row <= 3; ++row) {
    // In the basic table, shades 1 and 8 trade places in every row.
    EXPECT_EQ(gPltCtb.shade(kBasicColourTable, row, 1), 8);
    EXPECT_EQ(gPltCtb.shade(kBasicColourTable, row, 8), 1);
  }
  // The fixture's frame: 0..100 by 0..80 raised by 2 x 9.
  EXPECT_FLOAT_EQ(gPlXfrm.pageScale, 7070.0f / 98.0f);
  EXPECT_FLOAT_EQ(gPlXfrm.pageOriginY, 49.0f);
  EXPECT_EQ(HG2BUF.unit, plotUnit());
}

TEST_F(Hg2Driver, ADegeneratePictureWindowMapsWithExtentOne) {
  // The x2 and y2 below x1 and y1 give no positive extent, so it is taken as one and the scale
  // becomes the whole 7070.
  gPltDev.window = {5.0f, 5.0f, 3.0f, 3.0f};
  gPltDev.cellHeight = 0.0f;
  start();
  EXPECT_FLOAT_EQ(gPlXfrm.pageScale, 7070.0f);
  EXPECT_EQ(moveTo(5.0f, 3.0f), "PU5000,3600;");
}

// ---- pens and fills

TEST_F(Hg2Driver, PensChangeOnlyWithTheColour) {
  start();
  EXPECT_EQ(colour(2), "PUSP065;");
  EXPECT_EQ(colour(2), "");
  // Because of the trade, colour 8 gets pen 064 (entry 1) and colour 1 gets pen 071 (entry 8).
  EXPECT_EQ(colour(8), "PUSP064;");  // basic colours 1 and 8 trade entries
  EXPECT_EQ(colour(0), "");           // 0 is basic colour 8: the same pen
  EXPECT_EQ(colour(1), "PUSP071;");
  table(1);
  // A negative colour is a shade of the current table: -1 in table 1 is pen 076.
  EXPECT_EQ(colour(-1), "PUSP076;");  // shade 1 of table 1
  EXPECT_EQ(gPltDev.currentColour, -1);
}

TEST_F(Hg2Driver, MonochromeChoosesFillShading) {
  struct Case {
    const char* name;
    int32_t colourSwitch;
    const char* monoVariable;
    std::vector<std::string> settings;
    bool shaded;
  };
  // The precedence shown: the Colour setting beats both the HPGL2 Mono switch and TL_GLMONO, a
  // later Monochrome beats Colour, and Colour FALSE does not undo Mono.
  const std::vector<Case> cases = {
      {"HPGL2 Colour", -1, nullptr, {}, false},
      {"HPGL2 Mono", 0, nullptr, {}, true},
      {"TL_GLMONO", -1, "T", {}, true},
      {"Colour over HPGL2 Mono", 0, nullptr, {"Colour: TRUE"}, false},
      {"Colour over TL_GLMONO", -1, "t", {"Colour: true"}, false},
      {"Monochrome after Colour", -1, nullptr, {"Colour: TRUE", "Monochrome: TRUE"}, true},
      {"Colour FALSE leaves HPGL2 Mono", 0, nullptr, {"Colour: FALSE"}, true},
  };
  const std::vector<std::pair<float, float>> triangle = {{10, 10}, {20, 10}, {20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gPltOpt.word(kOptHpgl2Colour) = c.colourSwitch;
    if (c.monoVariable) setenv("TL_GLMONO", c.monoVariable, 1);
    settings(c.settings);
    HG2BUF = {};
    HG2STA = {};
    start();
    const std::string first = fill(8, triangle);
    const std::string second = fill(8, triangle);
    // Shading is written once only, because the second fill in the same colour repeats nothing.
    EXPECT_EQ(countOf(first + second, "FT10,000;"), c.shaded ? 1U : 0U) << first << second;
    endJob();
    unsetenv("TL_GLMONO");
  }
}

TEST_F(Hg2Driver, ShadingLevelsFollowTheColourCount) {
  gPltOpt.word(kOptHpgl2Colour) = 0;
  start();
  const std::vector<std::pair<float, float>> triangle = {{10, 10}, {20, 10}, {20, 20}};
  EXPECT_NE(fill(3, triangle).find("FT10,075;"), std::string::npos);
  EXPECT_NE(fill(20, triangle).find("FT10,000;"), std::string::npos);  // held to 0
  // A negative colour takes its magnitude, so -3 shades like 3.
  EXPECT_NE(fill(-3, triangle).find("FT10,075;"), std::string::npos);  // |c|
  table(0);  // no colours: no level to compute
  EXPECT_EQ(gPltDev.colourCount, 0);
  // Table 0 sets the colour count to 0, and no FT is written.
  EXPECT_EQ(fill(5, triangle).find("FT"), std::string::npos);
}

TEST_F(Hg2Driver, AFillSelectsItsPenAndGivesThePreviousBack) {
  gPltOpt.word(kOptHpgl2Colour) = 0;
  unitFrame();
  start();
  // Before any pen: none to give back.
  EXPECT_EQ(fill(2, {{99.5f, 35}, {199.5f, 35}, {199.5f, 135}}),
            "PUSP065;FT10,083;PU100,100;PM;PD200,100;PD200,200;PD100,100;PM2;FP;");
  EXPECT_EQ(gPltPar.x[1], 200.0f);  // the device points replace the operands
  EXPECT_EQ(gPltPar.y[2], 200.0f);
  colour(8);
  colour(2);
  // The pen in use before, 065 from colour 2, is selected again after the fill.
  EXPECT_EQ(fill(3, {{999.5f, 935}, {1999.5f, 935}, {1999.5f, 1935}}),
            "PUSP066;FT10,075;PU1000,1000;PM;PD2000,1000;PD2000,2000;PD1000,1000;PM2;FP;"
            "PUSP065;");
  // Fewer than three points write nothing: no pen, no shading, no polygon.
  EXPECT_EQ(fill(3, {{999.5f, 935}}), "");
  EXPECT_EQ(fill(3, {}), "");
}

// ---- coordinates, line attributes, sizes and markers on a page of scale 1

class Hg2Frame : public Hg2Driver {
 protected:
  // unitFrame makes the page scale 1, so device points are the operands shifted by the frame:
  // 4999.5,3535 becomes 5000,3600.
  void SetUp() override {
    Hg2Driver::SetUp();
    unitFrame();
    start();
    ASSERT_FLOAT_EQ(gPlXfrm.pageScale, 1.0f);
  }
};

TEST_F(Hg2Frame, ARepeatedMoveIsWrittenOnceUnlessALabelComesBetween) {
  EXPECT_EQ(moveTo(4999.5f, 3535.0f), "PU5000,3600;");
  EXPECT_EQ(moveTo(4999.5f, 3535.0f), "");
  // The label forgets the last pair, so the same move is written once more after it.
  EXPECT_EQ(label("A"), "LBA\x03");
  EXPECT_EQ(moveTo(4999.5f, 3535.0f), "PU5000,3600;");
  EXPECT_EQ(moveTo(12344.5f, 3535.0f), "PU12345,3600;");  // off the page: whole
}

TEST_F(Hg2Frame, DrawsAndPolylines) {
  gPltPar.pointX = 999.5f;
  gPltPar.pointY = 935.0f;
  EXPECT_EQ(send(15), "PD1000,1000;");
  // A draw puts the device point back into its operands.
  EXPECT_EQ(gPltPar.pointX, 1000.0f);  // a draw puts the device point back
  EXPECT_EQ(gPltPar.pointY, 1000.0f);
  points({{99.5f, 35}, {199.5f, 35}, {199.5f, 135}});
  // Opcode 29 moves to the first point and draws through the rest.
  EXPECT_EQ(send(29), "PU100,100;PD200,100;PD200,200;");
  points({});
  EXPECT_EQ(send(29), "");
}

TEST_F(Hg2Frame, TransformationsApplyAboveOneOrForFillsOtherThanOne) {
  gPltDev.mapScale = 2.0f;
  gPltDev.mapOriginX = 0.0f;
  gPltDev.mapOriginY = 0.0f;
  gPltDev.mapOffsetX = 0.0f;
  gPltDev.mapOffsetY = 0.0f;
  gPltPar.selectTransform = 2;
  send(kOpSelectTransform);
  // Transform 2 applies the map scale to both axes: 1000 × 2 = 2000 and 1000 × 2 + 65 = 2065.
  EXPECT_EQ(moveTo(1000.0f, 1000.0f), "PU2000,2065;");
  gPltPar.selectTransform = 0;
  send(kOpSelectTransform);
  EXPECT_EQ(moveTo(1000.0f, 1000.0f), "PU1000,1065;");
  points({{1000.0f, 1000.0f}, {2000.0f, 1000.0f}});
  // The first point is the current position 1000,1065 and is not written again; only the draw
  // follows.
  EXPECT_EQ(send(29), "PD2000,1065;");  // from the current position, untransformed
  // Fills are transformed under transform 0 as well, so the first fill point is 2000,2065.
  EXPECT_NE(fill(2, {{1000.0f, 1000.0f}, {2000.0f, 1000.0f}, {2000.0f, 2000.0f}}).find("PU2000,2065;PM;"),
            std::string::npos);
}

TEST_F(Hg2Frame, LineTypesAndWidths) {
  // Negative values are width classes (-1 gives 0.15, -2 gives 0.35), 0 the normal width, positive
  // values line types. A repeat of the current value writes nothing.
  EXPECT_EQ(line(-1), "PW0.15;");
  EXPECT_EQ(line(-1), "");
  EXPECT_EQ(line(0), "PW0.00;");
  EXPECT_EQ(line(-2), "PW0.35;");
  EXPECT_EQ(line(2), "LT2,3,1;");
  EXPECT_EQ(line(2), "");
  EXPECT_EQ(line(3), "LT3,3,1;");
  EXPECT_EQ(line(1), "LT;");
  EXPECT_EQ(gPltDev.lineAttribute, 1);
  // INT32_MIN has no positive counterpart, so it gets the normal width.
  EXPECT_EQ(line(-2147483647 - 1), "PW0.00;");  // no class to negate: a normal width
}

TEST_F(Hg2Frame, CharacterSizesAndMarkers) {
  EXPECT_EQ(size(1), "SR 0.60, 1.25;");
  EXPECT_EQ(gPltDev.characterSizeBase, 1);
  EXPECT_FLOAT_EQ(gPltDev.cellHeight, 132.5625f);
  // An unknown size class writes nothing and keeps the cell and its size number.
  EXPECT_EQ(size(5), "");  // unknown: cell and size number stay
  EXPECT_EQ(gPltDev.characterSizeBase, 1);
  EXPECT_FLOAT_EQ(gPltDev.cellHeight, 132.5625f);
  EXPECT_FLOAT_EQ(gPltDev.cellWidth, 89.991f);

  moveTo(4999.5f, 3535.0f);
  gPltPar.colour = 4;
  // The marker reaches the half cell width either side of 5000 (4955..5044) and is drawn solid.
  EXPECT_EQ(marker(8), "LT;PU4955,3600;PD5044,3600;");
  EXPECT_EQ(gPltDev.currentColour, 4);
  EXPECT_EQ(gPltDev.lineAttribute, 1);
  const std::string plusCrossSquare =
      "LT;PU4955,3600;PD5044,3600;PU5000,3555;PD5000,3644;PU4955,3644;PD5044,3555;"
      "PU4955,3555;PD5044,3644;PU4955,3555;PD5044,3555;PD5044,3644;PD4955,3644;PD4955,3555;";
  // Markers 0 and 9 are both outside 1..8 and draw all three shapes.
  EXPECT_EQ(marker(0), plusCrossSquare);
  EXPECT_EQ(marker(9), plusCrossSquare);

  line(-1);  // a thick pen: the marker is drawn with the normal width
  // Around a thick pen the marker is drawn at the normal width, then the thick width is set again.
  EXPECT_EQ(marker(8), "LT;PW0.00;PU4955,3600;PD5044,3600;PW0.15;");
  gPltPar.markerScale = 2.0f;
  // A marker scale of 2 widens the shape about twice, to 4911..5088.
  EXPECT_EQ(marker(8), "LT;PW0.00;PU4911,3600;PD5088,3600;PW0.15;");
}

TEST_F(Hg2Frame, ColourTablesOutsideTheTablesLeaveTheCounts) {
  // Table 11 is taken as the table count but leaves the colour counts. Table 2 has 21 colours.
  table(11);
  EXPECT_EQ(gPltDev.colourTableCount, 11);
  EXPECT_EQ(gPltDev.colourCount, 12);
  EXPECT_EQ(gPltDev.colourCount2, 12);
  table(2);
  EXPECT_EQ(gPltDev.colourCount, 21);
  EXPECT_EQ(gPltDev.colourCount2, 21);
}

TEST_F(Hg2Frame, TextsAreLabelsOfAtMost80Characters) {
  size(1);
  moveTo(4999.5f, 3535.0f);
  gPltPar.textOffsetX = 1.0f;
  gPltPar.textOffsetY = -0.5f;
  // Offsets are in cells: 1 × 89.991 moves x to 5089, and -0.5 × 132.5625 moves y to 3533.
  EXPECT_EQ(label("AB"), "PU5089,3533;LBAB\x03");
  gPltPar.textOffsetX = 0.0f;
  gPltPar.textOffsetY = 0.0f;
  EXPECT_EQ(label(""), "PU5000,3600;LB\x03");
  std::string hundred;
  for (int i = 0; i < 100; ++i) hundred += static_cast<char>('A' + i % 26);
  // A text longer than 80 characters is cut to its first 80.
  EXPECT_EQ(label(hundred), "PU5000,3600;LB" + hundred.substr(0, 80) + "\x03");

  gPltCtb.textAnswer = 0;
  gPltPar.textCount = -5;
  // A negative text count is an inquiry: it writes nothing and answers -99 in textAnswer.
  EXPECT_EQ(send(kOpText), "");  // an inquiry
  EXPECT_EQ(gPltCtb.textAnswer, -99);
}

TEST_F(Hg2Frame, OpcodesOutsideTheListWriteNothing) {
  for (int32_t opcode : {0, -1, 3, 7, 9, 13, 17, 21, 22, 25, 27, 31, 33, 34, 36, 37, 48, 49}) {
    EXPECT_EQ(send(opcode), "") << opcode;
  }
}

// ---- the title

TEST_F(Hg2Driver, TheTitleIsTheCommandLineUnderThePlot) {
  struct Case {
    std::string line;
    std::vector<std::string> settings;
    std::string want;  // after the pen width; empty: no title
  };
  // The title is the trimmed line, centred under the plot. For "RUN", 3 × 89.991 / 2 is about 135,
  // so x = 5000 - 135 = 4865, and about 1.5 cells lower gives y = -198. Afterwards the normal
  // size, not the title size, is set again.
  const std::vector<Case> cases = {
      {"RUN", {}, "SR 0.60, 1.25;PU4865,-198;LBRUN\x03SR 0.60, 1.25;"},
      {"   RUN  ", {}, "SR 0.60, 1.25;PU4865,-198;LBRUN\x03SR 0.60, 1.25;"},
      {"RUN", {"TitleFontSizeScale: 2"}, "SR 1.20, 2.50;PU4730,-397;LBRUN\x03SR 0.60, 1.25;"},
      {"RUN", {"FontSizeScale: 2"}, "SR 1.20, 2.50;PU4730,-397;LBRUN\x03SR 1.20, 2.50;"},
      {"", {}, ""},
      {"\t", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    commandLine(c.line);
    settings(c.settings);
    unitFrame();
    HG2BUF = {};
    start();
    const std::string all = commands();
    const size_t at = all.find("PW0.00;");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(all.substr(at + 7), c.want);
    endJob();
  }
  // A cleared command line holds NULs, which give no title.
  gCmdLin = {};  // codes 0 at load: NULs, no title either
  HG2BUF = {};
  start();
  EXPECT_EQ(commands().find("LB"), std::string::npos);
}

// ---- pages and the close

TEST_F(Hg2Driver, ANewPageRepeatsTheJobStartAndTheCloseGivesTheTablesBack) {
  const std::array<int32_t, 18> console = {1, 9, 1, 3, 1, 2, 6, 0, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0};
  // The console's capability words, tables and palette are saved so the close can be checked to
  // give them back.
  gPltCap.words = console;
  gPlRgb.red(5) = 17;
  gPltCtb.count(3) = 5;
  gPltDev.colourCount = 31;
  gPltDev.colourCount2 = 7;
  gPltDev.currentColour = 5;
  gPltDev.colourTableCount = 3;
  gPltDev.lineAttribute = 2;
  const PltCtb tables = gPltCtb;
  const PlRgb palette = gPlRgb;
  commandLine("RUN");

  start();
  colour(2);
  EXPECT_TRUE(commands().ends_with("LBRUN\x03SR 0.60, 1.25;PUSP065;"));
  // A page end (opcode 8) closes the page with SP0; and ESC E, then starts the job again from the
  // first record.
  EXPECT_TRUE(send(8).starts_with("SP0;" + kEscS + "E" + kRecord1));
  std::vector<std::string> lines = plotLines();
  size_t end = 0;
  while (end < lines.size() && !lines[end].ends_with("SP0;" + kEscS + "E")) ++end;
  ASSERT_LT(end + 1, lines.size());
  EXPECT_EQ(lines[end + 1], kRecord1);
  EXPECT_EQ(colour(2), "PUSP065;");  // the page end forgot the pen
  send(kOpClose);

  const std::string all = commands();
  // Both page starts write the palette and the title again.
  EXPECT_EQ(countOf(all, "PC064,"), 2U);
  EXPECT_EQ(countOf(all, "LBRUN"), 2U);
  EXPECT_TRUE(plotLines().back().ends_with("PUSP065;SP0;" + kEscS + "E"));
  EXPECT_TRUE(HG2BUF.text.empty());

  // The close gives back the tables, palette and counts saved before open. It puts back the
  // console's cell size and zeroes the current colour, the table count and the line attribute.
  EXPECT_EQ(gPltCtb.counts, tables.counts);
  EXPECT_EQ(gPltCtb.shades, tables.shades);  // shades 1 and 8 of table 10 back in place
  EXPECT_EQ(gPlRgb.reds, palette.reds);
  EXPECT_EQ(gPlRgb.greens, palette.greens);
  EXPECT_EQ(gPlRgb.blues, palette.blues);
  EXPECT_EQ(gPlRgb.deviceColours, palette.deviceColours);
  EXPECT_EQ(gPlRgb.highest, palette.highest);
  EXPECT_EQ(gPltCap.words, console);
  EXPECT_EQ(gPltDev.colourCount, 31);
  EXPECT_EQ(gPltDev.colourCount2, 7);
  EXPECT_EQ(gPltDev.cellHeight, 9.0f);
  EXPECT_EQ(gPltDev.cellWidth, 7.0f);
  EXPECT_EQ(gPltDev.currentColour, 0);
  EXPECT_EQ(gPltDev.colourTableCount, 0);
  EXPECT_EQ(gPltDev.lineAttribute, 0);
}

// ---- records before any job

TEST_F(Hg2Driver, RecordsBeforeTheFirstJobReachNoFile) {
  const PltCtb tables = gPltCtb;
  const auto words = gPltCap.words;
  // The same operands go with every drawing opcode, with the page end and the close among them,
  // before any open.
  for (int32_t opcode : {10, 11, 12, 14, 15, 16, 18, 19, 29, 8, 2}) {
    gPltPar.colour = -3;
    gPltPar.lineAttribute = -1;
    gPltPar.characterSize = 1;
    gPltPar.textCount = 4;
    points({{1, 2}, {3, 4}, {5, 6}});
    PLTDSP(opcode);
  }
  // No plot file is created: the directory holds only the fixture's home.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_TRUE(entry.is_directory()) << entry.path();  // only the fixture's home
  }
  EXPECT_EQ(HG2BUF.unit, 0);
  EXPECT_EQ(gPltCtb.shades, tables.shades);  // no page start, no close without a job
  EXPECT_EQ(gPltCap.words, words);
}

// ---- a reader of HP-GL/2

// Runs COMMAND through the shell; answers its exit status and what it printed.
std::pair<int, std::string> run(const std::string& command, const std::string& log) {
  // Both output streams go into the log and the input is empty, so the reader can neither block
  // nor print to the console.
  const int status = std::system((command + " >" + log + " 2>&1 </dev/null").c_str());
  return {status, test::readFile(log)};
}

// The file NAME without the PCL sequences around the job, which are not HP-GL/2.
std::string withoutPcl(std::string bytes) {
  for (const std::string& pcl :
       {kEscS + "&l0O", kEscS + "&l1O", kEscS + "%-1B;", kEscS + "E"}) {
    // After an erase the search restarts at the same place, because the text behind has moved up.
    for (size_t at = bytes.find(pcl); at != std::string::npos; at = bytes.find(pcl, at)) {
      bytes.erase(at, pcl.size());
    }
  }
  return bytes;
}

TEST_F(Hg2Driver, AnHpglReaderTakesAColourAndAMonochromeJob) {
  // Without hp2xx the case is skipped instead of failing.
  if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) GTEST_SKIP() << "hp2xx is not installed";
  const auto job = [&](const std::string& name, int32_t colourSwitch) {
    gPltOpt.word(kOptHpgl2Colour) = colourSwitch;
    ASSERT_TRUE(openPlotFile(name));
    commandLine("PLOT ALL ELEMENTS");
    HG2BUF = {};
    HG2STA = {};
    DEFCOL();
    PLTDSP(kOpOpen);
    // Each job has two pages, joined by a page end, using every drawing opcode on each page.
    for (int page = 0; page < 2; ++page) {
      colour(2 + page);
      moveTo(10, 10);
      gPltPar.pointX = 90;
      gPltPar.pointY = 70;
      send(15);
      line(2);
      points({{10, 70}, {50, 75}, {90, 10}});
      send(29);
      line(1);
      fill(3 + page, {{20, 20}, {40, 20}, {40, 40}, {20, 40}});
      table(2);
      fill(-5, {{60, 20}, {80, 20}, {70, 40}});
      size(2);
      moveTo(50, 50);
      label("FILLED (" + std::to_string(page + 1) + ")");
      for (int32_t m = 1; m <= 9; ++m) {
        moveTo(static_cast<float>(10 * m), 60);
        marker(m);
      }
      line(-2);
      moveTo(0, 0);
      gPltPar.pointX = 100;
      gPltPar.pointY = 0;
      send(15);
      if (page == 0) send(8);
    }
    PLTDSP(kOpClose);
  };
  job("colour.hgl", -1);
  job("mono.hgl", 0);
  // The plot file is closed so both jobs are complete on disk before they are read.
  FILCLS(kPlotFileType);

  // The reader implements no transparency mode: it reports every "TR" of the job start
  // as ignored, and only those are allowed.
  const std::regex ignored("([A-Z][A-Z]): ignored");
  const std::regex ignoredCount("HPGL command\\(s\\) ignored: *([0-9]+)");
  for (const char* name : {"colour", "mono"}) {
    SCOPED_TRACE(name);
    const std::string input = dir.file(std::string(name) + ".in.hgl");
    const std::string job = withoutPcl(test::readFile(dir.file(std::string(name) + ".hgl")));
    test::writeFile(input, job);
    const std::string output = dir.file(std::string(name) + ".png");
    const auto [status, log] = run("hp2xx -m png -f " + output + " " + input,
                                   dir.file(std::string(name) + ".log"));
    EXPECT_EQ(status, 0) << log;
    ASSERT_TRUE(std::filesystem::exists(output)) << log;
    EXPECT_GT(std::filesystem::file_size(output), 0U) << log;
    size_t reported = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), ignored); it != std::sregex_iterator();
         ++it, ++reported) {
      EXPECT_EQ((*it)[1], "TR") << log;
    }
    // Each TR0 in the job must appear once in the report, as the only ignored command.
    EXPECT_EQ(reported, countOf(job, "TR0;"));
    EXPECT_EQ(reported, 2U);  // one job start per page
    std::smatch count;
    ASSERT_TRUE(std::regex_search(log, count, ignoredCount)) << log;
    EXPECT_EQ(std::stoul(count[1]), reported) << log;
    // The reader's summary must show no unexpected events.
    EXPECT_NE(log.find("Unexpected event(s):  0"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace kvr
