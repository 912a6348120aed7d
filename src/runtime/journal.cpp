// SPDX-License-Identifier: MIT
#include "runtime/journal.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/fmtedit.h"
#include "platform/unitio.h"
#include "runtime/codtxt.h"
#include "runtime/flsunt.h"
#include "runtime/iounit.h"
#include "runtime/own/iounit.h"
#include "runtime/own/journal.h"
#include "runtime/vocswp.h"

namespace kvr {
namespace {

// Lines that a display loop repeats: written again only when they change.
bool isRepeatable(std::string_view line) {
  return line.starts_with(" DRAWING DISPLAY") || line.starts_with(" EYE FRAME");
}

void journal(JournalChannel& channel, bool enabled, int32_t unit, std::span<const int32_t> codes,
             int32_t f, int32_t l, int32_t& failed) {
  // FAILED is cleared first, so a disabled channel reports success.
  failed = 0;
  if (!enabled) return;

  // Codes F..L, cut at the end of the caller's line and at 255.
  std::array<int32_t, JournalChannel::kMaxCodes> line;
  line.fill(kBlankCode);
  int32_t n = 0;
  // F 3, L 10 and a 6-code line give end 6 and n 4, codes 3..6; F below 1 or L before F leaves n 0
  // and the line empty.
  if (f >= 1) {
    int32_t end = std::min(l, static_cast<int32_t>(codes.size()));
    n = std::clamp(end - f + 1, 0, JournalChannel::kMaxCodes);
    if (n > 0) std::copy_n(codes.begin() + (f - 1), n, line.begin());
  }
  // The terminology switch runs before the comparison, so repeats are judged on the switched
  // codes.
  VOCSWP(line, n);

  // The first call seeds the previous line with 255 blanks, so no line on a fresh channel counts
  // as a repeat.
  if (channel.used == 0) {
    channel.previous.fill(kBlankCode);
    channel.previousLength = JournalChannel::kMaxCodes;
    channel.used = 1;
  }

  std::string text(static_cast<size_t>(n), ' ');
  for (int32_t k = 0; k < n; ++k) text[static_cast<size_t>(k)] = charOf(line[static_cast<size_t>(k)]);

  // Only a repeatable line equal in length and codes to the last one written is skipped; any other
  // line is written again even when unchanged.
  if (n == channel.previousLength && isRepeatable(text) &&
      std::equal(line.begin(), line.begin() + n, channel.previous.begin())) {
    return;
  }

  // On a failed write the previous line is left as it was and nothing is flushed.
  if (io::writeRecord(unit, fmt::format1("(1X,A)", {std::string_view(text)})) != io::kIosOk) {
    failed = 1;
    return;
  }
  std::copy_n(line.begin(), n, channel.previous.begin());
  channel.previousLength = n;
  FLSUNT(unit);
}

}  // namespace

void JRNWR1(std::span<const int32_t> codes, int32_t f, int32_t l, int32_t& failed) {
  // Channel 1 needs both its own enable word and IOUNIT's second enable word non-zero.
  bool enabled = gJrnFlg.channel1.enable != 0 && gIoUnit.journal1Enable != 0;
  journal(gJrnFlg.channel1, enabled, gIoUnit.slot(kSlotJournalFile), codes, f, l, failed);
}

void JRNWR2(std::span<const int32_t> codes, int32_t f, int32_t l, int32_t& failed) {
  journal(gJrnFlg.channel2, gJrnFlg.channel2.enable != 0, gIoUnit.slot(kSlotLogFile), codes, f, l,
          failed);
}

void JRNBTH(std::span<const int32_t> codes, int32_t f, int32_t l, int32_t& failed) {
  // Channel 2 is written first; FAILED ends as channel 1's result, since JRNWR1 clears it before
  // writing.
  JRNWR2(codes, f, l, failed);
  JRNWR1(codes, f, l, failed);
}

}  // namespace kvr
