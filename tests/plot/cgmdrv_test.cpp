// SPDX-License-Identifier: MIT
// The CGM driver through the dispatcher (device 10): the metafile and picture starts in
// both encodings, the settings, attributes written once before their primitive, the
// drawing switch and StripBorder, markers, pictures of a job, the close, and records
// sent outside a job. Every metafile written is read back with the tests' own reader.
#include "plot/cgm/cgmdrv.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cgmreader.h"
#include "command/cmdlin.h"
#include "command/own/cmdlin.h"
#include "platform/fmtedit.h"
#include "plot/cgm/cgmenc.h"
#include "plot/cgm/own/cgmdrv.h"
#include "plot/cgm/own/cgmenc.h"
#include "plot/own/plrgb.h"
#include "plot/own/pltcap.h"
#include "plot/own/pltctb.h"
#include "plot/own/pltdev.h"
#include "plot/own/pltpar.h"
#include "plot/own/plxfrm.h"
#include "plot/plrgb.h"
#include "plot/pltcap.h"
#include "plot/pltctb.h"
#include "plot/pltdev.h"
#include "plot/pltdsp.h"
#include "plot/pltpar.h"
#include "plot/plxfrm.h"
#include "plot/raster/rasfile.h"
#include "rasterfixture.h"
#include "runtime/chrset.h"
#include "runtime/codtxt.h"
#include "testsupport.h"

namespace kvr {
namespace {

namespace cgm = test::cgm;
using Element = std::pair<int, int>;

// The dispatcher's device number for the CGM driver; SetUp binds it to CGMDRV, and the colour
// table checks below use the same number 10 in gPltCtb.shade and gPltCtb.count.
constexpr int32_t kCgm = 10;

// Turns blank-separated hexadecimal pairs into raw bytes; each token is read by std::stoi in base
// 16 and cast to char, so "FF 00" gives the two bytes 0xFF and 0x00. A blank or empty argument
// gives an empty string, and a token stoi cannot read throws std::invalid_argument.
std::string hex(const std::string& pairs) {
  std::istringstream in(pairs);
  std::string out;
  std::string pair;
  while (in >> pair) out.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
  return out;
}

// The search restarts one byte past each hit, so overlapping matches all count: "AA" in "AAA"
// gives 2.
size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The CGM driver as the dispatcher reaches it (device 10), the plot file "picture.cgm"
// opened in the directory, the picture window 0..100 by 0..80 and the previous cell of
// the plot fixture, no transformation (1); the driver and encoder states and the
// variables it reads as at process start.
class CgmDriver : public test::RasterFixture {
 protected:
  // Base setup runs first, then the two variables the driver reads are saved and unset, and the
  // driver, encoder and command-line globals are reset, because these globals keep their values
  // from one test to the next.
  void SetUp() override {
    RasterFixture::SetUp();
    env_ = std::make_unique<test::SavedEnv>(std::vector<std::string>{"TL_DEBUG", "TL_CGM_ENCODING"});
    unsetenv("TL_DEBUG");
    unsetenv("TL_CGM_ENCODING");
    CGMSTA = CgmSta{};
    CGMENC = CgmEnc{};
    gCmdLin = CmdLin{};
    // Device 10 must be bound before any PLTDSP call, or the dispatcher has no CGM driver to
    // reach.
    useDriver(kCgm, CGMDRV);
    // Transformation 1 means no transformation; without it, the VDC checks made through vdcX and
    // vdcY would not match the driver's own mapping.
    gPltDev.selectedTransform = 1;
  }
  void TearDown() override {
    // A plot file left open by a test is closed before the globals are cleared and the saved
    // variables are dropped; the steps run in the reverse order of SetUp.
    RasClose();
    CGMSTA = CgmSta{};
    CGMENC = CgmEnc{};
    gCmdLin = CmdLin{};
    env_.reset();
    RasterFixture::TearDown();
  }

  // Each call replaces the whole settings file, so a test that changes settings between jobs calls
  // it again before the next open; an empty argument leaves no key at all.
  static void settings(const std::string& lines) { test::writeFile("quorin.ini", lines); }

  // Copies the characters as codes from position 0 and stops at the end of lineCodes. Positions
  // past the end of S keep their old codes, so a shorter line after a longer one needs gCmdLin
  // cleared first.
  static void commandLine(const std::string& s) {
    for (size_t k = 0; k < s.size() && k < gCmdLin.lineCodes.size(); ++k) gCmdLin.lineCodes[k] = codeOf(s[k]);
  }

  // ASSERT_TRUE inside a void helper leaves only this helper, not the test, when the plot file
  // cannot be opened; the name is kept so that close can read the file back.
  void open(const std::string& name = "picture.cgm") {
    ASSERT_TRUE(openPlotFile(name));
    file_ = name;
    PLTDSP(kOpOpen);
  }

  // Closes the job and answers the metafile's bytes.
  std::string close() {
    // The close makes the driver finish the metafile, and only then are its bytes read from the
    // directory.
    PLTDSP(kOpClose);
    return test::readFile(dir.file(file_));
  }

  // Closes the job and reads the metafile back; any element that does not read fails.
  test::CgmFile closeAndRead() {
    // The encoding is read before the close so that the reader matches the job just written.
    const bool character = CGMSTA.encoding == kCgmCharacter;
    const std::string b = close();
    test::CgmFile f = character ? test::readCharacterCgm(b) : test::readBinaryCgm(b);
    // EXPECT rather than ASSERT, so a caller still gets the items read before the failing element.
    EXPECT_EQ(f.error, "");
    return f;
  }

  // Each helper below sets the gPltPar field its operation reads, then dispatches that operation;
  // the order matters because the driver reads the field during the call.
  static void kind(int32_t k) {
    gPltPar.objectKind = k;
    PLTDSP(kOpObjectKind);
  }
  static void colour(int32_t c) {
    gPltPar.colour = c;
    PLTDSP(kOpColour);
  }
  static void line(int32_t a) {
    gPltPar.lineAttribute = a;
    PLTDSP(kOpLineAttribute);
  }
  static void size(int32_t k) {
    gPltPar.characterSize = k;
    PLTDSP(kOpCharacterSize);
  }
  static void move(float x, float y) {
    gPltPar.pointX = x;
    gPltPar.pointY = y;
    PLTDSP(kOpMove);
  }
  static void draw(float x, float y) {
    gPltPar.pointX = x;
    gPltPar.pointY = y;
    PLTDSP(kOpDraw);
  }
  // Fills gPltPar.x and gPltPar.y from index 0 and sets pointCount; gPltPar.x and gPltPar.y must
  // hold at least p.size() entries, and an empty P gives a count of 0.
  static void points(const std::vector<std::array<float, 2>>& p) {
    gPltPar.pointCount = static_cast<int32_t>(p.size());
    for (size_t k = 0; k < p.size(); ++k) {
      gPltPar.x[k] = p[k][0];
      gPltPar.y[k] = p[k][1];
    }
  }
  // The colour is stored before the points and the dispatch, since the fill takes its colour from
  // gPltPar.colour.
  static void fill(int32_t c, const std::vector<std::array<float, 2>>& p) {
    gPltPar.colour = c;
    points(p);
    PLTDSP(kOpFill);
  }
  static void polyline(const std::vector<std::array<float, 2>>& p) {
    points(p);
    PLTDSP(kOpPolyline);
  }
  // The count is P-size and may be 0; the empty text case later expects a TEXT element with an
  // empty string. A negative textCount, set directly elsewhere, is an inquiry instead.
  static void text(const std::string& s) {
    for (size_t k = 0; k < s.size(); ++k) gPltPar.text[k] = codeOf(s[k]);
    gPltPar.textCount = static_cast<int32_t>(s.size());
    PLTDSP(kOpText);
  }
  static void marker(int32_t m) {
    gPltPar.marker = m;
    PLTDSP(kOpMarker);
  }

  // A picture point in VDC as the driver maps it: its real, and its integer.
  static float vdcX(float x) { return (x - gPlXfrm.pageOriginX) * gPlXfrm.pageScale + gPlXfrm.pageOffsetX; }
  static float vdcY(float y) { return (y - gPlXfrm.pageOriginY) * gPlXfrm.pageScale + gPlXfrm.pageOffsetY; }
  // Rounds to nearest by adding 0.5 before intOf. A point at the page origin maps to pageOffsetX,
  // 16383.5, which rounds to 16384, as the degenerate-window test expects.
  static int64_t ix(float x) { return intOf(vdcX(x) + 0.5f); }
  static int64_t iy(float y) { return intOf(vdcY(y) + 0.5f); }

 private:
  // Constructed in SetUp and reset in TearDown, after the driver globals have been cleared.
  std::unique_ptr<test::SavedEnv> env_;
  // Name of the current job's plot file, set by open and used by close to read it back.
  std::string file_;
};

// The elements of each picture, from BEGIN PICTURE to END PICTURE.
std::vector<std::vector<test::CgmItem>> pictures(const test::CgmFile& f) {
  // Items before the first BEGIN PICTURE, or between an END PICTURE and the next BEGIN PICTURE,
  // belong to no picture and are dropped; END PICTURE itself is kept because the push comes before
  // the flag is cleared.
  std::vector<std::vector<test::CgmItem>> out;
  bool in = false;
  for (const test::CgmItem& i : f.items) {
    const Element e{i.cls, i.id};
    if (e == cgm::BeginPicture) {
      out.emplace_back();
      in = true;
    }
    if (in) out.back().push_back(i);
    if (e == cgm::EndPicture) in = false;
  }
  return out;
}

// The elements a picture draws: after its CLIP INDICATOR, before END PICTURE.
std::vector<test::CgmItem> body(const std::vector<test::CgmItem>& picture) {
  // CLIP INDICATOR itself is left out because the flag is set only after the push test, and END
  // PICTURE is left out because the loop breaks before pushing; a picture with no CLIP INDICATOR
  // gives an empty body.
  std::vector<test::CgmItem> out;
  bool in = false;
  for (const test::CgmItem& i : picture) {
    const Element e{i.cls, i.id};
    if (e == cgm::EndPicture) break;
    if (in) out.push_back(i);
    if (e == cgm::ClipIndicator) in = true;
  }
  return out;
}
// Uses the file's last picture, so the file must hold at least one picture.
std::vector<test::CgmItem> body(const test::CgmFile& f) { return body(pictures(f).back()); }

std::vector<Element> sequence(const std::vector<test::CgmItem>& items) {
  std::vector<Element> s;
  for (const test::CgmItem& i : items) s.emplace_back(i.cls, i.id);
  return s;
}

// The element sequence of a picture's start: BEGIN PICTURE to CLIP INDICATOR with
// ENTRIES colour table elements.
std::vector<Element> pictureStart(size_t entries) {
  // The fixed order the driver writes at every picture start; ENTRIES is 190 for the default
  // palette and 192 when a long colour map fills every index from 64 to 255.
  std::vector<Element> s{cgm::BeginPicture, cgm::ScalingMode, cgm::ColourSelectionMode,
                         cgm::LineWidthMode, cgm::MarkerSizeMode, cgm::VdcExtent,
                         cgm::BackgroundColour, cgm::BeginPictureBody};
  s.insert(s.end(), entries, cgm::ColourTable);
  s.insert(s.end(), {cgm::VdcRealPrecision, cgm::Transparency, cgm::ClipIndicator});
  return s;
}

// The exact bytes every binary metafile begins with under default settings, from BEGIN METAFILE
// through the element list; tests compare a metafile's leading bytes against this string byte for
// byte.
const std::string kBinaryStart =
    hex("00 30 0F") + "Quorin Metafile" + hex("10 22 00 01 10 5F 00 21 20") +
    "Quorin Ltd Metafile Driver V1.24" +
    hex("00 10 62 00 00 10 82 00 10 10 A6 00 01 00 10 00 10 10 C2 00 10 10 E2 00 08 "
        "11 02 00 10 11 22 00 FF 11 46 00 00 00 FF FF FF 11 66 00 01 FF FF 00 01");

// The same start in the character encoding, compared byte for byte when the encoding setting or
// its variable picks character.
const std::string kCharacterStart =
    hex("30 20 1B 5C 1B 58") + "Quorin Metafile" + hex("1B 5C 31 20 41 31 21 1B 58") +
    "Quorin Ltd Metafile Driver V1.24" +
    hex("1B 5C 31 22 40 31 23 4A 31 24 4A 5A 5A 41 31 25 4A 31 26 46 31 27 4A 31 28 67 5F "
        "31 29 40 40 40 7F 7F 7F 31 2A 1B 58 41 1B 5C");

// Checks what the open sets up, then checks the whole default metafile byte by byte and reads it
// back.
TEST_F(CgmDriver, BinaryDefaultsWriteTheMetafileStartAndOnePicture) {
  open();
  EXPECT_EQ(gPltCap.deviceName().trimmed(), "CGM");
  EXPECT_EQ(gPltCap.words, (std::array<int32_t, 18>{2, 9, 1, 3, 1, 2, 6, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}));
  EXPECT_EQ(gPltPar.markerScale, 1.0f);
  // The picture window's top raised by two cells of the previous device (9 high).
  EXPECT_FLOAT_EQ(gPlXfrm.pageScale, 32767.0f / 100.0f);
  EXPECT_FLOAT_EQ(gPlXfrm.pageOriginY, 49.0f);
  EXPECT_EQ(gPlXfrm.pageOffsetX, 16383.5f);
  EXPECT_EQ(gPltDev.colourCount, 12);
  EXPECT_FLOAT_EQ(gPltDev.cellHeight, 1.3f * 491.505f / gPlXfrm.pageScale);
  EXPECT_FLOAT_EQ(gPltDev.cellWidth, 0.85f * 491.505f / gPlXfrm.pageScale);
  EXPECT_EQ(gPltDev.characterSizeBase, 1);
  const std::string b = close();
  // The total is the start, the picture header, 190 table entries of 8 bytes each and the 20
  // closing bytes.
  ASSERT_EQ(b.size(), 1690u);

  // BEGIN PICTURE with one NUL as its name; SCALING MODE 0, 0.0; COLOUR SELECTION MODE 0;
  // LINE WIDTH MODE 1; MARKER SIZE MODE 0; VDC EXTENT;
  // BACKGROUND COLOUR white with its pad byte; BEGIN PICTURE BODY.
  const std::string picture =
      hex("00 62 01 00 20 26 00 00 00 00 00 00 20 42 00 00 20 62 00 01 20 82 00 00 "
          "20 C8 00 00 00 00 7F FF 7F FF 20 E3 FF FF FF 00 00 80");
  EXPECT_EQ(b.substr(0, kBinaryStart.size()), kBinaryStart);
  EXPECT_EQ(b.substr(kBinaryStart.size(), picture.size()), picture);
  // 190 COLOUR TABLE elements: palette entry i at CGM index 63 + i.
  const size_t table = kBinaryStart.size() + picture.size();
  // Each entry is 8 bytes: entry 1 has index byte 64 and entry 190 has 253, which matches the 0xFD
  // of the last entry checked below; byte 7 is the zero pad.
  for (size_t i = 1; i <= 190; ++i) {
    const std::string entry = b.substr(table + 8 * (i - 1), 8);
    EXPECT_EQ(entry.substr(0, 4), hex("54 45 00") + static_cast<char>(63 + i)) << i;
    EXPECT_EQ(entry[7], '\0') << i;
  }
  EXPECT_EQ(b.substr(table, 8), hex("54 45 00 40 FF FF FF 00"));
  EXPECT_EQ(b.substr(table + 8 * 189, 8), hex("54 45 00 FD FF 6E FF 00"));
  // VDC REAL PRECISION, TRANSPARENCY, CLIP INDICATOR, END PICTURE, END METAFILE.
  EXPECT_EQ(b.substr(table + 8 * 190),
            hex("30 46 00 01 00 10 00 10 30 82 00 01 30 C2 00 01 00 A0 00 40"));

  const test::CgmFile f = test::readBinaryCgm(b);
  EXPECT_EQ(f.error, "");
  // The metafile descriptor elements in the order the driver writes them; items[2] below is the
  // third one, METAFILE DESCRIPTION.
  const std::vector<Element> head{cgm::BeginMetafile, cgm::MetafileVersion, cgm::MetafileDescription,
                                  cgm::VdcType, cgm::IntegerPrecision, cgm::RealPrecision,
                                  cgm::IndexPrecision, cgm::ColourPrecision, cgm::ColourIndexPrecision,
                                  cgm::MaximumColourIndex, cgm::ColourValueExtent, cgm::MetafileElementList};
  std::vector<Element> want = head;
  for (const Element& e : pictureStart(190)) want.push_back(e);
  want.insert(want.end(), {cgm::EndPicture, cgm::EndMetafile});
  EXPECT_EQ(f.sequence(), want);
  EXPECT_EQ(f.items[2].text, "Quorin Ltd Metafile Driver V1.24");
}

// A value starting with c in either case picks character, and any other value, including an empty
// one, picks binary. The variable is read only when the key is missing, so "Binary" with variable
// "c" stays binary.
TEST_F(CgmDriver, TheEncodingSettingOrItsVariableChoosesTheEncoding) {
  struct Case {
    std::string setting;
    const char* variable;
    bool character;
  };
  const Case cases[] = {
      {"character", nullptr, true}, {"CHAR", nullptr, true},   {"c1", nullptr, true},
      {"Binary", nullptr, false},   {"x", nullptr, false},     {"", nullptr, false},
      {"-", nullptr, false},        {"-", "c", true},          {"Binary", "c", false},
      {"", "Character", false},     {"-", "binary", false},
  };
  // Every case runs a full job of its own; the file is overwritten each time and checked against
  // the start of its encoding.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting + " / " + (c.variable ? c.variable : "(no variable)"));
    // "-": no key at all; "": the key with an empty value, which is set and reads binary.
    settings(c.setting == "-" ? "" : "Quorin.*.CGM.Encoding: " + c.setting + "\n");
    if (c.variable) {
      setenv("TL_CGM_ENCODING", c.variable, 1);
    } else {
      unsetenv("TL_CGM_ENCODING");
    }
    open();
    const std::string b = close();
    const std::string& start = c.character ? kCharacterStart : kBinaryStart;
    EXPECT_EQ(b.substr(0, start.size()), start);
    const test::CgmFile f = c.character ? test::readCharacterCgm(b) : test::readBinaryCgm(b);
    EXPECT_EQ(f.error, "");
  }
}

// The character form of a picture start, its colour table and its close, located by byte pattern
// and then read back.
TEST_F(CgmDriver, TheCharacterEncodingWritesItsOwnForms) {
  settings("Quorin.*.CGM.Encoding: character\n");
  open();
  const std::string b = close();
  const std::string picture = hex("30 22 1B 58 00 1B 5C");
  EXPECT_EQ(b.substr(kCharacterStart.size(), picture.size()), picture);
  // BACKGROUND COLOUR 63, 63, 63, BEGIN PICTURE BODY, then palette entry 1 at index 64
  // with the integer 0 before its colour.
  EXPECT_EQ(occurrences(b, hex("32 26 7F 7F 7F 30 23 36 30 62 40 40 7F 7F 7F")), 1u);
  EXPECT_EQ(b.substr(b.size() - 4), hex("30 24 30 21"));
  const test::CgmFile f = test::readCharacterCgm(b);
  ASSERT_EQ(f.error, "");
  // The reader marks a stray terminator on the first element, and this test requires that mark.
  EXPECT_TRUE(f.items[0].strayTerminator);
  EXPECT_EQ(f.items[0].text, "Quorin Metafile");
  const auto tables = f.all(5, 34);
  ASSERT_EQ(tables.size(), 190u);
  // Entry 22 (37, 235, 255) on 63: 9, 58, 63.
  EXPECT_EQ(tables[21].numbers, std::vector<int64_t>{85});
  EXPECT_EQ(tables[21].colours[0], (std::array<int64_t, 3>{9, 58, 63}));
  // COLOUR VALUE EXTENT runs from 0,0,0 to 63,63,63 in this encoding.
  EXPECT_EQ(f.all(1, 10)[0].colours, (std::vector<std::array<int64_t, 3>>{{0, 0, 0}, {63, 63, 63}}));
}

// Only the first word counts and it is matched without case, so "Black and white" gives black
// while "blackish" does not; each case runs in both encodings.
TEST_F(CgmDriver, TheFirstWordOfBackgroundChoosesBlack) {
  struct Case {
    std::string setting;
    bool black;
  };
  const Case cases[] = {{"", false},          {"black", true},     {"BLACK", true},
                        {"Black and white", true}, {"blackish", false}, {"white", false}};
  for (const char* encoding : {"binary", "character"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(encoding) + " / " + c.setting);
      std::string lines = std::string("Quorin.*.CGM.Encoding: ") + encoding + "\n";
      if (!c.setting.empty()) lines += "Quorin.*.CGM.Background: " + c.setting + "\n";
      settings(lines);
      open();
      // White paper: basic colours 1 and 8 trade palette entries.
      EXPECT_EQ(gPltCtb.shade(10, 2, 1), c.black ? 1 : 8);
      EXPECT_EQ(gPltCtb.shade(10, 3, 8), c.black ? 8 : 1);
      const test::CgmFile f = closeAndRead();
      // Full white is 255 in binary and 63 in the character encoding.
      const int64_t top = std::string(encoding) == "binary" ? 255 : 63;
      const std::array<int64_t, 3> want = c.black ? std::array<int64_t, 3>{0, 0, 0}
                                                  : std::array<int64_t, 3>{top, top, top};
      ASSERT_EQ(f.count(2, 7), 1u);
      EXPECT_EQ(f.all(2, 7)[0].colours[0], want);
    }
  }
}

// Leading and trailing blanks are dropped and inner blanks are kept. Three blanks and 100 x's give
// 77 x's, the rest of an 80-column line, and a line with nothing in its first 80 columns gives the
// one NUL of the default name.
TEST_F(CgmDriver, ThePictureNameIsTheCommandLineStripped) {
  commandLine("   plot the  beam   ");
  open();
  test::CgmFile f = closeAndRead();
  EXPECT_EQ(f.all(0, 3)[0].text, "plot the  beam");

  commandLine(std::string(3, ' ') + std::string(100, 'x'));
  open();
  f = closeAndRead();
  EXPECT_EQ(f.all(0, 3)[0].text, std::string(77, 'x'));

  // Cleared so that the x's from the previous line do not remain past the new line's end.
  gCmdLin = CmdLin{};
  commandLine(std::string(80, ' ') + "beyond the name");
  open();
  f = closeAndRead();
  EXPECT_EQ(f.all(0, 3)[0].text, std::string(1, '\0'));
}

// Attributes are written lazily and only on change: the repeated colour 3 gives one LINE COLOUR,
// written before the first POLYLINE rather than at the colour call, and the text attributes come
// before the first TEXT.
TEST_F(CgmDriver, AttributesAreWrittenOnceJustBeforeTheirPrimitive) {
  open();
  kind(1);
  colour(3);
  colour(3);
  move(10.0f, 10.0f);
  draw(20.0f, 30.0f);
  draw(40.0f, 30.0f);
  text("AB");
  // Size 5 is not a known size, so it must leave the cell height and size base as they were.
  const float cellHeight = gPltDev.cellHeight;
  size(5);  // no such size: nothing changes
  EXPECT_EQ(gPltDev.cellHeight, cellHeight);
  EXPECT_EQ(gPltDev.characterSizeBase, 1);
  text("CD");
  // Line attributes 0 and -2 write no LINE TYPE, so none appears in the expected sequence.
  line(0);
  line(-2);
  fill(3, {{10.0f, 10.0f}, {20.0f, 20.0f}});  // two points: nothing
  polyline({});
  text("");
  text(std::string(80, 'x') + std::string(20, 'y'));
  const std::string b = close();
  const test::CgmFile f = test::readBinaryCgm(b);
  ASSERT_EQ(f.error, "");

  const std::vector<test::CgmItem> items = body(f);
  EXPECT_EQ(sequence(items),
            (std::vector<Element>{cgm::LineColour, cgm::Polyline, cgm::Polyline, cgm::TextPrecision,
                                  cgm::TextColour, cgm::CharacterHeight, cgm::Text, cgm::Text,
                                  cgm::Polyline, cgm::Text, cgm::Text}));
  // 66 is 63 + 3, the palette index of colour 3; 492 is 491.505 rounded by adding 0.5.
  EXPECT_EQ(occurrences(b, hex("50 82 00 42")), 1u);  // LINE COLOUR 66, colour 3
  EXPECT_EQ(occurrences(b, hex("51 E2 01 EC")), 1u);  // CHARACTER HEIGHT 492
  EXPECT_EQ(items[1].numbers, (std::vector<int64_t>{ix(10), iy(10), ix(20), iy(30)}));
  EXPECT_EQ(items[2].numbers, (std::vector<int64_t>{ix(20), iy(30), ix(40), iy(30)}));
  EXPECT_EQ(items[3].numbers, std::vector<int64_t>{2});   // stroke precision
  EXPECT_EQ(items[4].numbers, std::vector<int64_t>{66});
  EXPECT_EQ(items[6].text, "AB");
  // The text stands at the current point, which the last draw left at 40, 30.
  EXPECT_EQ(items[6].numbers, (std::vector<int64_t>{ix(40), iy(30), 1}));  // final flag 1
  EXPECT_EQ(items[7].text, "CD");
  EXPECT_TRUE(items[8].numbers.empty());  // the empty POLYLINE of n = 0
  EXPECT_NE(b.find(hex("40 20")), std::string::npos);
  EXPECT_TRUE(items[9].hasText);
  EXPECT_EQ(items[9].text, "");
  // The 100-character text is cut to its first 80 characters.
  EXPECT_EQ(items[10].text, std::string(80, 'x'));
}

// LINE TYPE is written only before a line, and only when the type differs from the last one
// written; the second line(2) adds nothing.
TEST_F(CgmDriver, ALineTypeIsWrittenBeforeTheNextLine) {
  open();
  kind(1);
  line(2);
  move(10.0f, 10.0f);
  draw(20.0f, 20.0f);
  line(2);
  draw(30.0f, 20.0f);
  line(1);
  draw(40.0f, 20.0f);
  const test::CgmFile f = closeAndRead();
  const std::vector<test::CgmItem> items = body(f);
  EXPECT_EQ(sequence(items), (std::vector<Element>{cgm::LineType, cgm::Polyline, cgm::Polyline,
                                                   cgm::LineType, cgm::Polyline}));
  EXPECT_EQ(items[0].numbers, std::vector<int64_t>{2});
  EXPECT_EQ(items[3].numbers, std::vector<int64_t>{1});
}

// 491.505 × 2 = 983.01 → 983; size 2 is 0.75 × 491.505 = 368.6 → 369; size 4 with
// SmallFontSizeScale 2 gives 737.26 → 737; a title scale of 0.5 gives 245.75 → 246.
TEST_F(CgmDriver, CharacterSizesAndTheirScales) {
  struct Case {
    int32_t size;
    std::string settings;
    int64_t height;
  };
  const Case cases[] = {
      {1, "", 492},
      {3, "", 492},
      {1, "Quorin.*.CGM.FontSizeScale: 2.0\n", 983},
      {2, "", 369},
      {4, "Quorin.*.CGM.SmallFontSizeScale: 2\n", 737},
      {-3, "Quorin.*.CGM.TitleFontSizeScale: 0.5\n", 246},
      {-3, "Quorin.*.CGM.FontSizeScale: 2.0\n", 983},  // the title scale follows it
      {1, "Quorin.*.CGM.FontSizeScale: big\n", 0},     // not a number: 0.0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " " + c.settings);
    settings(c.settings);
    open();
    kind(1);
    size(c.size);
    EXPECT_EQ(gPltDev.characterSizeBase, c.size);
    text("A");
    const test::CgmFile f = closeAndRead();
    const auto heights = f.all(5, 15);
    ASSERT_FALSE(heights.empty());
    EXPECT_EQ(heights.back().numbers, std::vector<int64_t>{c.height});
  }
}

// Drawing stays off until an object kind is set, and only the marker gets past it. Marker 1 gives
// two POLYLINEs under LINE COLOUR 65 = 63 + 2.
TEST_F(CgmDriver, NothingIsDrawnBeforeTheFirstObjectKindButMarkers) {
  open();
  gPltPar.colour = 2;
  move(10.0f, 10.0f);
  draw(20.0f, 20.0f);
  fill(2, {{10.0f, 10.0f}, {20.0f, 20.0f}, {30.0f, 10.0f}});
  text("no");
  polyline({{10.0f, 10.0f}, {20.0f, 20.0f}});
  marker(1);
  const test::CgmFile f = closeAndRead();
  EXPECT_EQ(sequence(body(f)), (std::vector<Element>{cgm::LineColour, cgm::Polyline, cgm::Polyline}));
  EXPECT_EQ(body(f)[0].numbers, std::vector<int64_t>{64 + 1});  // colour 2: palette entry 2
}

// StripBorder TRUE sets stripKind to 3, and -1 without it; in kind 3 only the marker is drawn.
TEST_F(CgmDriver, StripBorderDropsKindThreeButItsMarkers) {
  settings("Quorin.*.CGM.StripBorder: TRUE\n");
  auto everything = [&] {
    move(10.0f, 10.0f);
    draw(20.0f, 20.0f);
    fill(2, {{10.0f, 10.0f}, {20.0f, 20.0f}, {30.0f, 10.0f}});
    text("t");
    polyline({{10.0f, 10.0f}, {20.0f, 20.0f}});
    marker(8);
  };
  open();
  EXPECT_EQ(CGMSTA.stripKind, 3);
  kind(3);
  everything();
  kind(4);
  everything();
  const test::CgmFile f = closeAndRead();
  // Kind 3: the marker alone. Kind 4: the line, the fill, the text (no colour was set
  // for it), the polyline and the marker.
  const std::vector<Element> withAttributes{cgm::LineColour, cgm::Polyline,
                                            cgm::Polyline, cgm::InteriorStyle, cgm::FillColour,
                                            cgm::Polygon, cgm::TextPrecision,
                                            cgm::CharacterHeight, cgm::Text, cgm::Polyline,
                                            cgm::Polyline};
  EXPECT_EQ(sequence(body(f)), withAttributes);

  // Without StripBorder kind 3 draws.
  settings("");
  open();
  EXPECT_EQ(CGMSTA.stripKind, -1);
  kind(3);
  move(10.0f, 10.0f);
  draw(20.0f, 20.0f);
  EXPECT_EQ(closeAndRead().count(4, 1), 1u);
}

// The object kind set in the first job still enables drawing after its close and a new open,
// because the switch lives past the job.
TEST_F(CgmDriver, TheDrawingSwitchOutlivesAJob) {
  open();
  kind(1);
  close();
  open();
  move(10.0f, 10.0f);
  draw(20.0f, 20.0f);
  EXPECT_EQ(closeAndRead().count(4, 1), 1u);
}

// Number of POLYLINE elements per marker; 0 and -1 draw the same 5 as marker 9.
TEST_F(CgmDriver, MarkersAreDrawnAsPolylines) {
  struct Case {
    int32_t marker;
    size_t polylines;
  };
  const Case cases[] = {{1, 2}, {2, 4}, {3, 2}, {4, 1}, {5, 1}, {6, 3},
                        {7, 1}, {8, 1}, {9, 5}, {0, 5}, {-1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    open();
    move(50.0f, 40.0f);
    marker(c.marker);
    EXPECT_EQ(closeAndRead().count(4, 1), c.polylines);
  }

  // A square of half size s = cell height x page scale / 3 x SymbolScale around the point.
  settings("Quorin.*.CGM.SymbolScale: 2\n");
  open();
  move(50.0f, 40.0f);
  line(3);
  marker(4);
  // The marker sets the line attribute to 1, so the LINE TYPE 3 set just before is never written.
  EXPECT_EQ(gPltDev.lineAttribute, 1);
  // With the default cell, 1.95 × 327.67 / 3 × 2 = 425.97 VDC units; the square closes on its
  // first corner, so it has five points.
  const float s = gPltDev.cellHeight * gPlXfrm.pageScale / 3.0f * 2.0f;
  const float x = vdcX(50.0f);
  const float y = vdcY(40.0f);
  auto i = [](float v) { return static_cast<int64_t>(intOf(v + 0.5f)); };
  const test::CgmFile f = closeAndRead();
  const std::vector<test::CgmItem> items = body(f);
  // Line type 3, then 1 for the marker: the last value set goes out.
  ASSERT_EQ(sequence(items), (std::vector<Element>{cgm::LineType, cgm::LineColour, cgm::Polyline}));
  EXPECT_EQ(items[0].numbers, std::vector<int64_t>{1});
  EXPECT_EQ(items[2].numbers, (std::vector<int64_t>{i(x - s), i(y - s), i(x + s), i(y - s), i(x + s),
                                                    i(y + s), i(x - s), i(y + s), i(x - s), i(y - s)}));
}

// Each debug job adds 8 lines. The first line carries the version (checked for "26"), and the
// fourth carries a scale starting "1.".
TEST_F(CgmDriver, DebugLinesFollowTheSettingOrTheVariable) {
  settings("Quorin.*.CGM.Debug: TRUE\n");
  open();
  close();
  const std::vector<std::string> lines = unit6Lines();
  const std::vector<std::string> wanted{
      "CGMDRV: CGM Driver Version", "CGMDRV: Binary encoding", "CGMDRV: Border will be drawn",
      "CGMDRV: FontSizeScale      : ", "CGMDRV: SmallFontSizeScale : ",
      "CGMDRV: TitleFontSizeScale : ", "CGMDRV: SymbolScale        : ",
      "CGMDRV: Using WHITE background"};
  ASSERT_EQ(lines.size(), wanted.size());
  for (size_t k = 0; k < wanted.size(); ++k) EXPECT_NE(lines[k].find(wanted[k]), std::string::npos) << lines[k];
  EXPECT_NE(lines[0].find("26"), std::string::npos);
  EXPECT_NE(lines[3].find("1."), std::string::npos);

  // The variable stands in for a missing key; a key that is not TRUE wins over it. A new
  // page writes no background line.
  setenv("TL_DEBUG", "t", 1);
  settings("Quorin.*.CGM.Encoding: c\nQuorin.*.CGM.StripBorder: T\nQuorin.*.CGM.Background: black\n");
  open();
  PLTDSP(kOpNewPage);
  close();
  const std::vector<std::string> more = unit6Lines();
  ASSERT_EQ(more.size(), 16u);
  EXPECT_NE(more[9].find("CGMDRV: Character encoding"), std::string::npos);
  EXPECT_NE(more[10].find("CGMDRV: Border will NOT be drawn"), std::string::npos);
  EXPECT_NE(more[15].find("CGMDRV: Using BLACK background"), std::string::npos);
  // Debug FALSE overrides the still-set variable, so the count stays at 16.
  settings("Quorin.*.CGM.Debug: FALSE\n");
  open();
  close();
  EXPECT_EQ(unit6Lines().size(), 16u);
}

// The values set before the open must come back after the close. The colour and character
// attributes are written again in each picture, since every picture starts with the driver's
// attribute memory cleared.
TEST_F(CgmDriver, EveryPictureOfAJobSetsItsAttributesAgain) {
  gPlRgb.red(1) = 12;
  gPltCtb.count(10) = 3;
  gPltCtb.shade(10, 2, 1) = 77;
  gPltDev.currentColour = 5;
  open();
  kind(1);
  colour(3);
  auto drawing = [&] {
    fill(3, {{10.0f, 10.0f}, {20.0f, 20.0f}, {30.0f, 10.0f}});
    move(50.0f, 40.0f);
    text("T");
    polyline({{10.0f, 10.0f}, {20.0f, 20.0f}});
  };
  drawing();
  PLTDSP(kOpNewPage);
  drawing();
  const test::CgmFile f = closeAndRead();
  const auto pics = pictures(f);
  ASSERT_EQ(pics.size(), 2u);
  // One BEGIN METAFILE and one END METAFILE for the whole job, however many pictures it holds.
  EXPECT_EQ(f.count(0, 1), 1u);
  EXPECT_EQ(f.count(0, 2), 1u);
  const std::vector<Element> drawn{cgm::InteriorStyle, cgm::FillColour,   cgm::Polygon,
                                   cgm::TextPrecision, cgm::TextColour,   cgm::CharacterHeight,
                                   cgm::Text,          cgm::LineColour,   cgm::Polyline};
  for (const auto& p : pics) {
    std::vector<Element> want = pictureStart(190);
    want.insert(want.end(), drawn.begin(), drawn.end());
    want.push_back(cgm::EndPicture);
    EXPECT_EQ(sequence(p), want);
    const std::vector<test::CgmItem> items = body(p);
    EXPECT_EQ(items[0].numbers, std::vector<int64_t>{1});     // solid
    EXPECT_EQ(items[1].numbers, std::vector<int64_t>{66});    // colour 3
    EXPECT_EQ(items[3].numbers, std::vector<int64_t>{2});     // stroke
    EXPECT_EQ(items[5].numbers, std::vector<int64_t>{492});
    EXPECT_EQ(items[7].numbers, std::vector<int64_t>{66});
  }
  EXPECT_EQ(gPlRgb.red(1), 12);
  EXPECT_EQ(gPltCtb.count(10), 3);
  EXPECT_EQ(gPltCtb.shade(10, 2, 1), 77);
  // After the close the current colour is 0, and the cell height is back at 9, the previous
  // device's value.
  EXPECT_EQ(gPltDev.currentColour, 0);
  EXPECT_EQ(gPltDev.cellHeight, 9.0f);
}

// The close restores the device words and colour counts saved at the open, but it leaves
// colourTableCount at 0 rather than at the 4 set before the open.
TEST_F(CgmDriver, CloseGivesTheDeviceWordsBack) {
  gPltCap.words = {1, 9, 1, 3, 1, 2, 6, 0, 1, 0, 0, 0, 0, 0, 4, 0, 0, 0};
  gPltDev.colourCount = 5;
  gPltDev.colourCount2 = 6;
  gPltDev.colourTableCount = 4;
  open();
  // A negative text count is an inquiry: it writes no TEXT and answers -99 in textAnswer.
  gPltPar.textCount = -3;
  PLTDSP(kOpText);  // an inquiry draws nothing
  EXPECT_EQ(gPltCtb.textAnswer, -99);
  gPltPar.colourTable = 3;
  PLTDSP(kOpColourTable);
  EXPECT_EQ(gPltDev.colourCount, 21);
  // Table 11 still sets colourTableCount, but both colour counts keep the 21 of table 3.
  gPltPar.colourTable = 11;  // no such table: the counts stay
  PLTDSP(kOpColourTable);
  EXPECT_EQ(gPltDev.colourTableCount, 11);
  EXPECT_EQ(gPltDev.colourCount, 21);
  EXPECT_EQ(gPltDev.colourCount2, 21);
  const test::CgmFile f = closeAndRead();
  EXPECT_EQ(f.count(4, 4), 0u);
  EXPECT_EQ(gPltCap.words[0], 1);
  EXPECT_EQ(gPltCap.words[8], 1);
  EXPECT_EQ(gPltDev.colourCount, 5);
  EXPECT_EQ(gPltDev.colourCount2, 6);
  EXPECT_EQ(gPltDev.colourTableCount, 0);

  // A close, or a new page, without a job changes nothing and writes nothing.
  gPltDev.colourCount = 7;
  gPlRgb.red(2) = 3;
  PLTDSP(kOpClose);
  PLTDSP(kOpNewPage);
  EXPECT_EQ(gPltDev.colourCount, 7);
  EXPECT_EQ(gPlRgb.red(2), 3);
  EXPECT_EQ(gPltCap.words[0], 1);
}

// The second open finishes the first metafile through END METAFILE before starting the new one,
// and the device word set before the first open survives both.
TEST_F(CgmDriver, ASecondOpenEndsTheJobBefore) {
  gPltCap.words[0] = 1;
  open("first.cgm");
  kind(1);
  move(10.0f, 10.0f);
  draw(20.0f, 20.0f);
  open("second.cgm");
  const test::CgmFile second = closeAndRead();
  EXPECT_EQ(second.count(4, 1), 0u);
  const test::CgmFile first = test::readBinaryCgm(test::readFile(dir.file("first.cgm")));
  EXPECT_EQ(first.error, "");
  EXPECT_EQ(first.count(4, 1), 1u);
  EXPECT_EQ(first.items.back().cls, 0);
  EXPECT_EQ(first.items.back().id, 2);  // END METAFILE
  EXPECT_EQ(gPltCap.words[0], 1);
}

// The driver converts the points in place, so gPltPar holds VDC values after each primitive.
TEST_F(CgmDriver, PointsAreWrittenBackInVdc) {
  open();
  kind(1);
  polyline({{10.0f, 20.0f}, {90.0f, 70.0f}});
  EXPECT_EQ(gPltPar.x[0], vdcX(10.0f));
  EXPECT_EQ(gPltPar.y[1], vdcY(70.0f));
  move(30.0f, 30.0f);
  draw(60.0f, 50.0f);
  EXPECT_EQ(gPltPar.pointX, vdcX(60.0f));
  // A text stands off the current point by its offsets in character cells.
  gPltPar.textOffsetX = 1.0f;
  gPltPar.textOffsetY = -0.5f;
  text("off");
  // The offsets are in cells: 1.275 × 327.67 = 417.78 to the right and 0.5 × 1.95 × 327.67 =
  // 319.48 down.
  const float x = vdcX(60.0f) + gPltDev.cellWidth * gPlXfrm.pageScale;
  const float y = vdcY(50.0f) - 0.5f * gPltDev.cellHeight * gPlXfrm.pageScale;
  const test::CgmFile f = closeAndRead();
  const auto texts = f.all(4, 4);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].numbers, (std::vector<int64_t>{intOf(x + 0.5f), intOf(y + 0.5f), 1}));
}

// The window has zero width and zero height; 18 is the two 9-high cells added to the height. Y
// 3..21 then spans 0..32767, and x 5 sits at the centre, 16384.
TEST_F(CgmDriver, ADegenerateWindowMapsWithAnExtentOfOne) {
  gPltDev.window = {5.0f, 5.0f, 3.0f, 3.0f};
  open();
  EXPECT_FLOAT_EQ(gPlXfrm.pageScale, 32767.0f / 18.0f);
  kind(1);
  polyline({{5.0f, 3.0f}, {5.0f, 21.0f}});
  const test::CgmFile f = closeAndRead();
  const auto lines = f.all(4, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].numbers, (std::vector<int64_t>{16384, 0, 16384, 32767}));
}

TEST_F(CgmDriver, AColourMapOfMoreThan192LinesStaysWithinIndex255) {
  CHRSET();
  std::string map;
  for (int k = 0; k < 200; ++k) map += "U S C C  1 0.0 0.0 1.0\n";
  test::writeFile(dir.file("map.txt"), map);
  settings("Quorin.*.CGM.Colourmap: map.txt\n");
  open();
  EXPECT_EQ(gPlRgb.highest, 200);
  EXPECT_EQ(CGMSTA.paletteIndex[255], 192);  // device colour 256
  const test::CgmFile f = closeAndRead();
  const auto tables = f.all(5, 34);
  ASSERT_EQ(tables.size(), 192u);
  EXPECT_EQ(tables.front().numbers, std::vector<int64_t>{64});
  EXPECT_EQ(tables.back().numbers, std::vector<int64_t>{255});
  EXPECT_EQ(tables[12].colours[0], (std::array<int64_t, 3>{0, 0, 255}));  // entry 13
  EXPECT_EQ(CGMSTA.paletteIndex[255], 0);  // given back at the close
}

// With no job open the operations touch no file, and the encoder stays without an encoding.
TEST_F(CgmDriver, AMarkerBeforeAnyJobWritesNothing) {
  std::set<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files.insert(e.path().filename());
  gPltPar.marker = 9;
  gPltPar.colour = 3;
  CGMDRV(kOpMarker);
  CGMDRV(kOpText);
  CGMDRV(kOpPolyline);
  CGMDRV(kOpClose);
  CGMDRV(kOpNewPage);
  std::set<std::string> after;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) after.insert(e.path().filename());
  EXPECT_EQ(after, files);
  EXPECT_EQ(CGMENC.encoding, kCgmNoEncoding);
  // Opcodes outside the driver's list, and outside 1..36, return at once.
  for (int32_t op : {0, 3, 7, 21, 27, 36, 37, -1}) CGMDRV(op);
}

// The bytes of golden file NAME (hexadecimal pairs, "#" comments).
std::string goldenBytes(const std::string& name) {
  const char* source = std::getenv("KVR_TEST_SOURCE");
  EXPECT_NE(source, nullptr) << "KVR_TEST_SOURCE names the tests folder";
  std::istringstream in(test::readFile(std::string(source ? source : ".") + "/plot/golden/" + name));
  std::string bytes;
  std::string line;
  while (std::getline(in, line)) bytes += hex(line.substr(0, line.find('#')));
  return bytes;
}

// The same small drawing in each encoding must match its golden file exactly and then read back
// without error.
TEST_F(CgmDriver, SmallPicturesMatchTheirGoldenFiles) {
  CHRSET();
  test::writeFile(dir.file("map.txt"), "U S C P  1 1.0 0.0 0.0\n");
  for (const std::string encoding : {"character", "binary"}) {
    SCOPED_TRACE(encoding);
    settings("Quorin.*.CGM.Encoding: " + encoding +
             "\nQuorin.*.CGM.Background: black\nQuorin.*.CGM.Colourmap: map.txt\n");
    commandLine("golden");
    open();
    kind(1);
    colour(1);
    move(10.0f, 10.0f);
    draw(90.0f, 70.0f);
    text("Hi");
    const std::string b = close();
    EXPECT_EQ(b, goldenBytes("cgm-" + encoding + ".hex"));
    const test::CgmFile f = encoding == "binary" ? test::readBinaryCgm(b) : test::readCharacterCgm(b);
    EXPECT_EQ(f.error, "");
  }
}

// The same two-page job in each encoding must give the same element sequence and the same decoded
// values.
TEST_F(CgmDriver, BothEncodingsDecodeToTheSamePicture) {
  auto picture = [&] {
    commandLine("both encodings");
    gPltPar.colourTable = 1;
    open();
    kind(1);
    colour(4);
    line(2);
    move(10.0f, 10.0f);
    draw(30.0f, 60.0f);
    fill(-5, {{10.0f, 10.0f}, {50.0f, 20.0f}, {40.0f, 70.0f}, {5.0f, 60.0f}});
    size(2);
    text("Hello, world");
    polyline({{0.0f, 0.0f}, {100.0f, 80.0f}, {100.0f, 0.0f}});
    move(70.0f, 30.0f);
    marker(2);
    PLTDSP(kOpNewPage);
    kind(3);
    text("page 2");
    return closeAndRead();
  };
  const test::CgmFile binary = picture();
  settings("Quorin.*.CGM.Encoding: character\n");
  const test::CgmFile character = picture();
  ASSERT_EQ(binary.sequence(), character.sequence());
  // Precisions, the element list and direct colours differ by their encoding; the rest
  // is the same.
  const std::set<Element> ownForms{cgm::IntegerPrecision, cgm::RealPrecision, cgm::IndexPrecision,
                                   cgm::ColourPrecision, cgm::ColourIndexPrecision,
                                   cgm::MetafileElementList, cgm::VdcRealPrecision};
  for (size_t k = 0; k < binary.items.size(); ++k) {
    const test::CgmItem& b = binary.items[k];
    const test::CgmItem& c = character.items[k];
    SCOPED_TRACE(std::to_string(k) + ": (" + std::to_string(b.cls) + ", " + std::to_string(b.id) + ")");
    if (ownForms.count({b.cls, b.id}) == 0) {
      EXPECT_EQ(b.numbers, c.numbers);
    }
    EXPECT_EQ(b.text, c.text);
    EXPECT_EQ(b.reals, c.reals);
    ASSERT_EQ(b.colours.size(), c.colours.size());
    for (size_t j = 0; j < b.colours.size(); ++j) {
      for (size_t n = 0; n < 3; ++n) {
        // A binary colour scales onto 0..63 with rounding: 255 → 63 and 128 → 31.6 + 0.5 → 32.
        EXPECT_EQ(c.colours[j][n], std::trunc(static_cast<float>(b.colours[j][n]) / 255.0f * 63.0f + 0.5f));
      }
    }
  }
  EXPECT_EQ(binary.all(0, 3)[0].text, "both encodings");
  // The page-2 text in kind 3 is drawn because StripBorder is off, and together with the first
  // page's text that makes two.
  EXPECT_EQ(binary.count(4, 4), 2u);  // kind 3 draws when StripBorder is off
  EXPECT_EQ(binary.count(4, 7), 1u);
}

}  // namespace
}  // namespace kvr
