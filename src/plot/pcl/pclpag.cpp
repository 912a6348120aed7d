// SPDX-License-Identifier: MIT
#include "plot/pcl/pclpag.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fmtedit.h"
#include "platform/unitio.h"
#include "plot/pcl/own/pclsta.h"
#include "plot/pcl/own/raspag.h"
#include "plot/pcl/pcldrv.h"
#include "plot/pcl/pclsta.h"
#include "plot/pcl/raspag.h"
#include "plot/raster/rasfile.h"
#include "runtime/ftext.h"
#include "runtime/txtutil.h"

namespace kvr {
namespace {

constexpr char kEsc = '\x1b';
constexpr int32_t kSettingLength = 80;

// The row buffers: a printer row holds at most 10 inches of pixels, 375 bytes at 300 dpi
// (a plane row 225 at 180 dpi); a portrait page 10 inches wide needs them all.
constexpr int32_t kMaxRowBytes = 10 * 300 / 8;
constexpr int32_t kMaxPlanes = 4;
// Room for the head of a plane record (escape, "*b", the byte count and the letter), which is 7
// bytes while the count fits 3 digits; a longer head is cut to these 16 bytes.
constexpr size_t kRecordHead = 16;

// Shared scratch rows kept between calls. gRecord has room for a head plus a run-length body,
// which can be twice the 375-byte row.
std::array<uint8_t, kMaxRowBytes> gRow{};
std::array<std::array<uint8_t, kMaxRowBytes>, kMaxPlanes> gPlanes{};
std::array<uint8_t, kRecordHead + 2 * kMaxRowBytes> gRecord{};

// Every command string reaches the raw output through here, one RasWrite per call.
void send(std::string_view bytes) {
  RasWrite(static_cast<int32_t>(bytes.size()),
           std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// VALUE in WIDTH digits with leading zeros; a value with more digits is written in full.
std::string digits(int32_t value, int width) {
  const std::string w = std::to_string(width);
  // The format asks for at least WIDTH digits with leading zeros, so digits(128, 4) gives "0128".
  // When the value does not fit, the edit fills the field with asterisks, and the value is then
  // written in full, so digits(12345, 4) gives "12345".
  std::string s = fmt::format1("(I" + w + "." + w + ")", {value});
  if (s.find('*') != std::string::npos) s = fmt::editI(value, 0);
  return s;
}

// A resolution: 3 digits from 100 dpi on, 2 below.
std::string resolution(int32_t dpi) { return digits(dpi, dpi >= 100 ? 3 : 2); }

void debugLine(bool debug, const std::vector<fmt::Item>& items) {
  if (debug) io::writeRecord(io::kStdoutUnit, fmt::listDirected(items));
}

// The setting KEY of the model's section; false when it is not set.
bool setting(std::string_view key, bool isSwitch, FixedText& value) {
  FixedText k(static_cast<int32_t>(key.size()), key);
  // The value is blanked first, so a shorter answer from PCLSET leaves no text of an earlier
  // setting behind.
  value.text().fill(' ');
  int32_t length = 0;
  PCLSET(k, value, isSwitch, length);
  return length >= 1;
}

std::string lowerCase(std::string_view s) {
  std::string t(s);
  for (char& c : t) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return t;
}

bool beginsWithT(const FixedText& value) {
  // An empty value counts as a blank, so it reads as false.
  const char c = value.view().empty() ? ' ' : value.view()[0];
  return c == 'T' || c == 't';
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The integer of the first word of a setting, or FALLBACK when it is not set or lies
// outside LOW..HIGH.
int32_t integerSetting(std::string_view key, int32_t low, int32_t high, int32_t fallback) {
  FixedText value(kSettingLength);
  if (!setting(key, false, value)) return fallback;
  const std::string_view v = value.view();
  // N is the length of the first word (up to the first blank), at most 99 characters. An empty
  // word gives 0, which then has to pass the range check. For example, Depletion "5" is outside
  // 1..3 and falls back to 2.
  const auto n = static_cast<int32_t>(std::min<size_t>(v.find(' ') == std::string_view::npos ? v.size() : v.find(' '), 99));
  const int32_t k = n > 0 ? TXTINT(value, n) : 0;
  return k >= low && k <= high ? k : fallback;
}

// The printer rows of the page: their number and their bytes.
int32_t printerRows() { return PCLSTA.landscape ? PCLSTA.wpix : PCLSTA.hpix; }

int32_t rowBytes(int32_t dpi) {
  const PclSta& s = PCLSTA;
  // In landscape a printer row runs down a bitmap column, so its bytes come from the output rows:
  // 8 inches at 300 dpi gives 2400 / 8 = 300 bytes. In portrait they come from Wpix: 2248 / 8 =
  // 281. Both are held to 10 inches of the resolution and to the buffer.
  const int32_t n = s.landscape ? s.outputRows / 8 : s.wpix / 8;
  return std::clamp(n, 0, std::min(10 * dpi / 8, kMaxRowBytes));
}

// Pixel I (1 on) of printer row K of the byte layout.
uint8_t rowPixel(int32_t k, int32_t i) {
  const PclSta& s = PCLSTA;
  return s.landscape ? RASPAG.pixel(s.wpix - k + 1, i) : RASPAG.pixel(i, k);
}

// Splits printer row K into PLANES plane rows of N bytes: plane p holds bit p - 1 of
// each pixel byte.
void splitRow(int32_t k, int32_t n, int32_t planes) {
  // Only the N bytes that are sent are cleared, because the bits below are only ever ORed in.
  for (int32_t p = 0; p < planes; ++p) std::fill_n(gPlanes[static_cast<size_t>(p)].begin(), n, uint8_t{0});
  for (int32_t i = 1; i <= 8 * n; ++i) {
    const uint8_t pixel = rowPixel(k, i);
    const auto byte = static_cast<size_t>((i - 1) / 8);
    // The pixels go into each byte from its high bit down, so pixel 1 is 0x80 of byte 0 and pixel
    // 9 is 0x80 of byte 1.
    const auto bit = static_cast<uint8_t>(0x80 >> ((i - 1) % 8));
    for (int32_t p = 0; p < planes; ++p) {
      // A pixel byte of 5 (binary 101) sets the bit in planes 1 and 3 only.
      if ((pixel >> p) & 1) gPlanes[static_cast<size_t>(p)][byte] |= bit;
    }
  }
}

void sendPlaneRows(int32_t dpi, int32_t planes) {
  const int32_t n = rowBytes(dpi);
  const int32_t rows = printerRows();
  for (int32_t k = 1; k <= rows; ++k) {
    splitRow(k, n, planes);
    for (int32_t p = 0; p < planes; ++p) {
      // Every plane but the last goes out with "V", which sends a plane without moving to the next
      // row. The last goes out with "W", which ends the row, so the plane order inside a row must
      // stay as it is.
      writePlaneRecord(p + 1 < planes ? 'V' : 'W',
                       std::span<const uint8_t>(gPlanes[static_cast<size_t>(p)]).first(static_cast<size_t>(n)),
                       PCLSTA.runLength);
    }
  }
}

// The cursor position in decipoints.
void sendOffsets() {
  // Both positions are in decipoints, taken from the offsets PCLREP stored.
  send(std::string(1, kEsc) + "&a" + digits(PCLSTA.xOffset, 4) + "H");
  send(std::string(1, kEsc) + "&a" + digits(PCLSTA.yOffset, 4) + "V");
}

// The raster width in pixels is 8 times the bytes of a row, so it always agrees with what
// sendPlaneRows sends.
void sendRasterWidth(int32_t dpi) { send(std::string(1, kEsc) + "*r" + digits(8 * rowBytes(dpi), 4) + "S"); }

void sendEnd() {
  // This ends the raster graphics and puts compression back to method 0. The reset then ejects the
  // page only when FormFeed is on.
  send(std::string(1, kEsc) + "*r0B");
  send(std::string(1, kEsc) + "*b0M");
  if (PCLSTA.formFeed) send(std::string(1, kEsc) + "E");
}

}  // namespace

// The run-length encoding of PCL method 1 writes pairs of (extra repeats, byte). A run is held to
// 256 bytes because the count tops out at 255. For example, {7,7,7,9} gives {2,7,0,9} and a LENGTH
// of 4. With empty data LENGTH is 0.
void PCLRLE(std::span<const uint8_t> data, std::span<uint8_t> pairs, int32_t& length) {
  length = 0;
  if (data.empty()) return;
  size_t out = 0;
  auto emit = [&](uint8_t count, uint8_t byte) {
    // A pair that does not fit PAIRS is dropped, and LENGTH counts only the pairs written.
    // Alternating bytes double the data, so PAIRS needs twice the room of DATA.
    if (out + 2 > pairs.size()) return;
    pairs[out++] = count;
    pairs[out++] = byte;
  };
  uint8_t current = data[0];
  int32_t repeat = 0;
  for (size_t i = 1; i < data.size(); ++i) {
    if (data[i] == current && repeat < 255) {
      ++repeat;
    } else {
      emit(static_cast<uint8_t>(repeat), current);
      current = data[i];
      repeat = 0;
    }
  }
  emit(static_cast<uint8_t>(repeat), current);
  length = static_cast<int32_t>(out);
}

void writePlaneRecord(char letter, std::span<const uint8_t> data, bool runLength) {
  // Compressed bytes go to their own buffer: method 1 may double the row, and an
  // encoding in place would overwrite bytes not yet read.
  std::span<const uint8_t> body = data.first(std::min<size_t>(data.size(), kMaxRowBytes));
  std::array<uint8_t, 2 * kMaxRowBytes> pairs{};
  if (runLength) {
    int32_t n = 0;
    PCLRLE(body, pairs, n);
    body = std::span<const uint8_t>(pairs).first(static_cast<size_t>(n));
  }
  // The byte count in the head is the length after compression, because the printer reads that
  // many bytes as the body.
  const std::string head = std::string(1, kEsc) + "*b" + digits(static_cast<int32_t>(body.size()), 3) + letter;
  const size_t total = std::min(head.size(), kRecordHead) + body.size();
  // The head and the body are joined in gRecord so the record goes out in a single RasWrite.
  std::copy_n(head.begin(), std::min(head.size(), kRecordHead), gRecord.begin());
  std::copy(body.begin(), body.end(), gRecord.begin() + static_cast<std::ptrdiff_t>(std::min(head.size(), kRecordHead)));
  RasWrite(static_cast<int32_t>(total), std::span<const uint8_t>(gRecord).first(total));
}

void PCLPAG(bool close, bool debug, int32_t dpi) {
  // A model word that matches none of the three writes nothing for the page, though the close
  // still happens.
  switch (PCLSTA.model) {
    case kModelLaser: PCLLJR(debug, dpi); break;
    case kModelPaint: PCLPJJ(debug, dpi); break;
    case kModelDesk: PCLDJJ(debug, dpi); break;
    default: break;
  }
  // The close comes after the page, so at the end of the plot the last page is written before the
  // stream is shut.
  if (close) RasClose();
}

void PCLLJR(bool, int32_t dpi) {
  const PclSta& s = PCLSTA;
  send(std::string(1, kEsc) + "E");
  sendOffsets();
  send(std::string(1, kEsc) + "*t" + resolution(dpi) + "R");
  // "*r1A" starts the raster at the current cursor, so the offsets sent just before place the
  // image.
  send(std::string(1, kEsc) + "*r1A");
  const int32_t n = rowBytes(dpi);
  const int32_t rows = printerRows();
  // The head is built once because every row has the same byte count. The Laserjet rows are always
  // sent uncompressed, whatever the run-length setting.
  const std::string head = std::string(1, kEsc) + "*b" + digits(n, 3) + "W";
  for (int32_t k = 1; k <= rows; ++k) {
    if (s.landscape) {
      // A band byte already holds 8 vertically adjacent pixels, the top one first.
      const int32_t x = s.wpix - k + 1;
      for (int32_t b = 1; b <= n; ++b) gRow[static_cast<size_t>(b - 1)] = RASPAG.band(b, x);
    } else {
      // Portrait row K is bit (K-1) mod 8 of band (K-1)/8 + 1. For K = 10 that is band 2, bit
      // 0x40. Eight neighbouring columns are gathered into one output byte.
      const int32_t band = (k - 1) / 8 + 1;
      const auto bit = static_cast<uint8_t>(0x80 >> ((k - 1) % 8));
      for (int32_t b = 1; b <= n; ++b) {
        uint8_t byte = 0;
        for (int32_t i = 0; i < 8; ++i) {
          if (RASPAG.band(band, 8 * (b - 1) + i + 1) & bit) byte |= static_cast<uint8_t>(0x80 >> i);
        }
        gRow[static_cast<size_t>(b - 1)] = byte;
      }
    }
    send(head);
    RasWrite(n, std::span<const uint8_t>(gRow).first(static_cast<size_t>(n)));
  }
  send(std::string(1, kEsc) + "*rB");
  if (s.formFeed) send(std::string(1, kEsc) + "E");
}

void PCLPJJ(bool debug, int32_t dpi) {
  PclSta& s = PCLSTA;
  FixedText value(kSettingLength);
  std::string quality;
  std::string_view qualityLine = "Presentation Mode is as per keypad";
  if (setting("Quality", false, value)) {
    const std::string q = lowerCase(value.view());
    if (contains(q, "presentation")) {
      quality = std::string(1, kEsc) + "*o1Q";
      qualityLine = "Presentation Mode is ON";
    } else if (contains(q, "normal")) {
      quality = std::string(1, kEsc) + "*o0Q";
      qualityLine = "Presentation Mode is OFF";
    }
  }
  std::string transparency;
  std::string_view transparencyLine = "Transparency Mode is as per keypad";
  if (setting("Transparency", true, value)) {
    if (beginsWithT(value)) {
      transparency = std::string(1, kEsc) + "&k3W";
      transparencyLine = "Transparency Mode is ON";
    } else {
      transparencyLine = "Transparency Mode is OFF";
    }
  }
  debugLine(debug, {qualityLine});
  debugLine(debug, {transparencyLine});

  // Dithered output uses 3 planes of one colour bit each, while palette output uses 4, so each
  // pixel indexes one of 16 palette entries.
  const int32_t planes = s.dithering ? 3 : 4;
  send(std::string(1, kEsc) + "E");
  send(std::string(1, kEsc) + "*t" + resolution(dpi) + "R");
  send(std::string(1, kEsc) + "*r" + std::to_string(planes) + "U");
  // Quality and transparency are empty strings when their settings are missing or unrecognised.
  // They follow the reset, which would otherwise clear them.
  send(quality);
  send(transparency);
  if (!s.dithering) {
    for (int32_t k = 0; k < PclCtb::kLevels; ++k) {
      send(std::string(1, kEsc) + "*v" + digits(PCLCTB.level(1, k), 2) + "A");
      send(std::string(1, kEsc) + "*v" + digits(PCLCTB.level(2, k), 2) + "B");
      send(std::string(1, kEsc) + "*v" + digits(PCLCTB.level(3, k), 2) + "C");
      // The three colour levels are given first, and "I" then stores them in palette entry K.
      send(std::string(1, kEsc) + "*v" + digits(k, 2) + "I");
    }
  }
  sendOffsets();
  sendRasterWidth(dpi);
  send(std::string(1, kEsc) + "*r1A");
  // Compression is switched on only when writePlaneRecord will encode the rows, so the printer and
  // the bodies agree.
  if (s.runLength) send(std::string(1, kEsc) + "*b1M");
  sendPlaneRows(dpi, planes);
  sendEnd();
}

void PCLDJJ(bool debug, int32_t dpi) {
  const PclSta& s = PCLSTA;
  // A value missing or out of range falls back, to 2 for Depletion and to 0 for Shingle.
  const int32_t depletion = integerSetting("Depletion", 1, 3, 2);
  const int32_t shingle = integerSetting("Shingle", 0, 2, 0);
  FixedText value(kSettingLength);
  std::string quality;
  std::string_view qualityLine = "Graphics Quality is as per keypad";
  if (setting("Quality", false, value)) {
    const std::string q = lowerCase(value.view());
    if (contains(q, "draft")) {
      quality = std::string(1, kEsc) + "*r1Q";
      qualityLine = "Graphics Quality is Draft";
    } else if (contains(q, "high")) {
      quality = std::string(1, kEsc) + "*r2Q";
      qualityLine = "Graphics Quality is High";
    }
  }
  const bool transparent = setting("Transparency", true, value) && beginsWithT(value);
  // Transparency is shingling 1, which only a Shingle of 0 leaves free.
  const std::string transparency = transparent && shingle == 0 ? std::string(1, kEsc) + "*o1Q" : "";

  debugLine(debug, {"Graphics Depletion is", depletion});
  debugLine(debug, {"Graphics Shingling is", shingle});
  debugLine(debug, {qualityLine});
  debugLine(debug, {transparent ? "Transparency Mode is ON" : "Transparency Mode is OFF"});
  // This line appears only when the transparency command is really sent.
  if (!transparency.empty()) debugLine(debug, {"Graphics Shingling reset to 1"});

  send(std::string(1, kEsc) + "E");
  send(std::string(1, kEsc) + "*t" + resolution(dpi) + "R");
  send(std::string(1, kEsc) + "*r+3U");
  sendOffsets();
  sendRasterWidth(dpi);
  send(std::string(1, kEsc) + "*o" + digits(depletion, 1) + "D");
  // The shingle command goes before the transparency command, so a transparency "*o1Q" sent after
  // it overrides a Shingle of 0.
  send(std::string(1, kEsc) + "*o" + digits(shingle, 1) + "Q");
  send(quality);
  send(transparency);
  send(std::string(1, kEsc) + "*r1A");
  if (s.runLength) send(std::string(1, kEsc) + "*b1M");
  // The Deskjet always sends 3 planes, so only bits 1 to 3 of each pixel byte reach the printer.
  sendPlaneRows(dpi, 3);
  sendEnd();
}

}  // namespace kvr
