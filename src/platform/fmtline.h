// SPDX-License-Identifier: MIT
// The number fields of fmtedit.h laid out in a line, for the writers of millions of them.
// They are defined here, in line, so that a call with a constant width and decimals
// (I5, E12.5) is reduced to the work of that one field.
//
// A line has kFieldSlack writable characters after every field: each field gives exactly
// the W characters of putI (of putE for the float VALUE widened) and answers the character
// after the field, but may write any characters into the slack, which the caller's next
// field or the end of its line overwrites. An integer of at most eight digits in a field
// of at most 16 characters, and a normal float (or a zero) of at most eight significant
// digits in a field of at most 16, take one conversion to all their digits at once: the
// float scaled by the power of ten of its binary exponent (one multiplication) and
// rounded in fixed point, a value within a millionth of its last digit's unit from a tie
// left to putE's exact digits; any other field is putI's or putE's. The float fields were
// compared with putE for every float bit pattern at E12.5 and E14.7.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/fmtedit.h"

namespace kvr::fmt {

inline constexpr int kFieldSlack = 16;

namespace detail {

// "00" to "99", for writing digits two at a time.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Powers of ten that a double holds exactly.
inline constexpr int kExactPowers = 22;
inline constexpr std::array<double, kExactPowers + 1> kPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Significant digits the quick rounding serves.
inline constexpr int kQuickDigits = 9;

// The D significant digits of MAGNITUDE (positive, finite) rounded to nearest, as the
// integer N of D digits and the exponent X of 0.N times 10**X, found in double
// arithmetic: MAGNITUDE scaled by an exact power of ten is off by half a unit in the
// last place of the double at most, far less than the distance from a tie that the
// rounding asks for. False, with nothing decided, for a value so close to a tie that
// only its exact digits can decide (to_chars then gives them), and for a scale no exact
// power reaches.
[[gnu::always_inline]] inline bool quickDigits(double magnitude, int d, uint64_t& n,
                                               int& exponent) {
  if (d > kQuickDigits || !(magnitude >= 1e-15 && magnitude < 1e15)) return false;
  // The binary exponent E of MAGNITUDE (a normal number here) places it in
  // [2**E, 2**(E+1)), so its decimal exponent is E log10(2) + 1 or one more.
  const int binary = static_cast<int>(std::bit_cast<uint64_t>(magnitude) >> 52) - 1023;
  // floor(E log10(2)) in integers: 78913 / 2**18 is log10(2) closely enough for every
  // binary exponent of a double, and the shift rounds towards minus infinity.
  int x = ((binary * 78913) >> 18) + 1;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int k = d - x;
    if (k > kExactPowers || k < -kExactPowers) return false;
    const double scaled = k >= 0 ? magnitude * kPowersOfTen[std::size_t(k)]
                                 : magnitude / kPowersOfTen[std::size_t(-k)];
    // The estimate may be one short.
    if (scaled < kPowersOfTen[std::size_t(d - 1)]) {
      --x;
      continue;
    }
    if (scaled >= kPowersOfTen[std::size_t(d)]) {
      ++x;
      continue;
    }
    // SCALED lies in [10**(d-1), 10**d): its conversion truncates, which is its floor.
    const auto whole = static_cast<uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) < 1e-6) return false;
    n = whole + (fraction > 0.5 ? 1 : 0);
    // Rounding up to 10**d carries into the exponent.
    if (n == static_cast<uint64_t>(kPowersOfTen[std::size_t(d)])) {
      n = static_cast<uint64_t>(kPowersOfTen[std::size_t(d - 1)]);
      ++x;
    }
    exponent = x;
    return true;
  }
  return false;
}

// The four decimal digits of every number below 10,000, the first in the lowest byte,
// each a value 0 to 9.
inline constexpr auto kFourDigits = [] {
  std::array<uint32_t, 10000> digits{};
  for (uint32_t v = 0; v < 10000; ++v) {
    digits[v] = (v / 1000) | (v / 100 % 10) << 8 | (v / 10 % 10) << 16 | (v % 10) << 24;
  }
  return digits;
}();

// The eight decimal digits of V (below 10**8), the first in the lowest byte, each a value
// 0 to 9: two lookups of four.
[[gnu::always_inline]] inline uint64_t eightDigits(uint32_t v) {
  return kFourDigits[v / 10000] | uint64_t{kFourDigits[v % 10000]} << 32;
}

// The four characters of every number below 10,000 right-justified in blanks ("   7"),
// and with leading zeros ("0007"), the first character in the lowest byte.
inline constexpr auto kFourBlanked = [] {
  std::array<uint32_t, 10000> text{};
  for (uint32_t v = 0; v < 10000; ++v) {
    uint32_t t = 0;
    uint32_t rest = v;
    for (int k = 3; k >= 0; --k) {
      const uint32_t c = (k < 3 && rest == 0) ? ' ' : '0' + rest % 10;
      t |= c << (8 * k);
      rest /= 10;
    }
    text[v] = t;
  }
  return text;
}();
inline constexpr auto kFourZeroed = [] {
  std::array<uint32_t, 10000> text{};
  for (uint32_t v = 0; v < 10000; ++v) text[v] = kFourDigits[v] | 0x30303030u;
  return text;
}();

inline constexpr uint64_t kAsciiZeros = 0x3030303030303030ULL;
inline constexpr uint64_t kAsciiBlanks = 0x2020202020202020ULL;

[[gnu::always_inline]] inline void store8(char* at, uint64_t bytes) {
  if constexpr (std::endian::native != std::endian::little) bytes = __builtin_bswap64(bytes);
  std::memcpy(at, &bytes, 8);
}

[[gnu::always_inline]] inline void store4(char* at, uint32_t bytes) {
  if constexpr (std::endian::native != std::endian::little) bytes = __builtin_bswap32(bytes);
  std::memcpy(at, &bytes, 4);
}

// The I2 fields of -9 to 99, from -9.
inline constexpr auto kTwoColumns = [] {
  std::array<std::array<char, 2>, 109> field{};
  for (int v = -9; v <= 99; ++v) {
    const int a = v < 0 ? -v : v;
    field[std::size_t(v + 9)] = {v < 0 ? '-' : a >= 10 ? char('0' + a / 10) : ' ', char('0' + a % 10)};
  }
  return field;
}();

// Sixteen blanks at AT.
[[gnu::always_inline]] inline void blank16(char* at) {
  store8(at, kAsciiBlanks);
  store8(at + 8, kAsciiBlanks);
}

// Digits a float field takes in one conversion.
inline constexpr int kFloatDigits = 8;

// The decimal exponent X of 0.d1d2.. times 10**X for 2**E, the float's biased binary
// exponent its index: floor(E log10(2)) + 1, the float's own exponent being that or one
// more. 78913 / 2**18 is log10(2) closely enough for every binary exponent of a double,
// and the shift rounds towards minus infinity.
inline constexpr auto kFloatExponents = [] {
  std::array<int8_t, 256> x{};
  for (int biased = 1; biased < 255; ++biased) {
    x[std::size_t(biased)] = static_cast<int8_t>((((biased - 127) * 78913) >> 18) + 1);
  }
  return x;
}();

// 10**K for K from -kFloatScaleBias, the scales that bring a normal float's D (at most
// kFloatDigits) significant digits before the point: each off by three roundings at most.
inline constexpr int kFloatScaleBias = 48;
inline constexpr auto kFloatScales = [] {
  std::array<double, 2 * kFloatScaleBias + 1> scale{};
  for (int k = -kFloatScaleBias; k <= kFloatScaleBias; ++k) {
    int a = k < 0 ? -k : k;
    double p = kPowersOfTen[std::size_t(a % kExactPowers)];
    for (; a >= kExactPowers; a -= kExactPowers) p *= kPowersOfTen[kExactPowers];
    scale[std::size_t(k + kFloatScaleBias)] = k < 0 ? 1.0 / p : p;
  }
  return scale;
}();
// The scale taken once more for a float at or above the power of ten in its binade.
inline constexpr std::array<double, 2> kTenthOrOne = {1.0, 0.1};

// "E+xx" and "E-xx" for every exponent of a float field, from -kExponentBias, the first
// character in the lowest byte.
inline constexpr int kExponentBias = 48;
inline constexpr auto kExponentFields = [] {
  std::array<std::array<char, 4>, 2 * kExponentBias + 1> field{};
  for (int x = -kExponentBias; x <= kExponentBias; ++x) {
    const int a = x < 0 ? -x : x;
    field[std::size_t(x + kExponentBias)] = {'E', x < 0 ? '-' : '+', char('0' + a / 10),
                                             char('0' + a % 10)};
  }
  return field;
}();

}  // namespace detail

[[gnu::always_inline]] inline char* putIInLine(char* at, int64_t value, int w) {
  using namespace detail;
  // The counts, codes and small ids most fields hold: below 10,000, the table's four
  // characters end the field.
  if (static_cast<uint64_t>(value) < 10000 && w >= 4 && w <= 16) {
    blank16(at);
    store4(at + w - 4, kFourBlanked[static_cast<std::size_t>(value)]);
    return at + w;
  }
  // Ids of five to eight digits in fields of eight columns or more: the first four digits
  // blank-filled, the last four.
  if (static_cast<uint64_t>(value) < 100000000 && w >= 8 && w <= 16) {
    const auto v = static_cast<uint32_t>(value);
    blank16(at);
    store8(at + w - 8, kFourBlanked[v / 10000] | uint64_t{kFourZeroed[v % 10000]} << 32);
    return at + w;
  }
  // The two-character tags of records: -9 to 99.
  if (w == 2 && value > -10 && value < 100) {
    std::memcpy(at, kTwoColumns[static_cast<std::size_t>(value + 9)].data(), 2);
    return at + 2;
  }
  if (w < 1 || w > 16 || value <= -10000000 || value >= 100000000) return putI(at, value, w);
  const bool negative = value < 0;
  const auto magnitude = static_cast<uint32_t>(negative ? -value : value);
  // The eight characters that end the field: below 10,000 blanks and the number as the
  // table has it, else its first four digits blank-filled and its last four.
  const uint64_t text = magnitude < 10000
                            ? uint64_t{0x20202020u} | uint64_t{kFourBlanked[magnitude]} << 32
                            : kFourBlanked[magnitude / 10000] |
                                  uint64_t{kFourZeroed[magnitude % 10000]} << 32;
  // The leading blanks: the number's sign takes the last of them.
  const int blanks = std::countr_zero(text ^ kAsciiBlanks) / 8;
  const int used = 8 - blanks + (negative ? 1 : 0);
  if (used > w) return putI(at, value, w);
  uint64_t field = text;
  if (negative) field = (field & ~(uint64_t{0xFF} << (8 * (blanks - 1)))) | uint64_t{'-'} << (8 * (blanks - 1));
  if (w >= 8) {
    blank16(at);
    store8(at + w - 8, field);
  } else {
    // The field is the last W characters of the eight, which are blanks before them.
    store8(at, field >> (8 * (8 - w)));
  }
  return at + w;
}

[[gnu::always_inline]] inline char* putEInLine(char* at, float value, int w, int d) {
  using namespace detail;
  const auto bits = std::bit_cast<uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const uint32_t biased = (bits >> 23) & 0xFF;
  // Sign, "0.", the digits and "E+xx".
  const int length = (negative ? 1 : 0) + 2 + d + 4;
  if (d < 1 || d > kFloatDigits || length > w || w > 16) return putE(at, double(value), w, d);
  uint64_t n = 0;
  int exponent = 0;
  if (biased - 1 < 254) [[likely]] {
    // A normal float, in [2**E, 2**(E+1)): its exponent X is that of 2**E or one more.
    exponent = kFloatExponents[biased];
    const double magnitude = std::fabs(double(value));
    const double low = magnitude * kFloatScales[std::size_t(d - exponent + kFloatScaleBias)];
    const bool above = low >= kPowersOfTen[std::size_t(d)];
    exponent += above ? 1 : 0;
    // SCALED lies in [10**(d-1), 10**d) but for the roundings of the scales, which are far
    // less than the distance from a tie the rounding asks for. Its 21 bits after the point
    // decide: a value in the four units about the tie is left to the exact digits.
    const double scaled = low * kTenthOrOne[above ? 1 : 0];
    const auto fixed = static_cast<int64_t>(scaled * 0x1p21);
    if (((fixed - (int64_t{1} << 20) + 2) & ((int64_t{1} << 21) - 1)) < 4) [[unlikely]] {
      return putE(at, double(value), w, d);
    }
    n = static_cast<uint64_t>(fixed + (int64_t{1} << 20)) >> 21;
    // Rounding up to 10**d carries into the exponent.
    if (n == static_cast<uint64_t>(kPowersOfTen[std::size_t(d)])) [[unlikely]] {
      n = static_cast<uint64_t>(kPowersOfTen[std::size_t(d - 1)]);
      ++exponent;
    }
  } else if ((bits & 0x7FFFFFFFu) != 0) {
    // NaN, the infinities and the denormals.
    return putE(at, double(value), w, d);
  }
  blank16(at);
  char* end = at + w;
  // The digits end where "E+xx" starts: N has exactly D digits (or is 0), the last D of
  // its eight; what they write beyond goes under the exponent and into the slack.
  char* digits = end - 4 - d;
  store8(digits, (eightDigits(static_cast<uint32_t>(n)) | kAsciiZeros) >> (8 * (8 - d)));
  std::memcpy(digits - 2, "0.", 2);
  if (negative) digits[-3] = '-';
  std::memcpy(end - 4, &kExponentFields[std::size_t(exponent + kExponentBias)], 4);
  return end;
}

}  // namespace kvr::fmt
