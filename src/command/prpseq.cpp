// SPDX-License-Identifier: MIT
#include "command/prpseq.h"

#include <algorithm>

#include "command/own/prpseq.h"

namespace kvr {

// Only the position is reset; the old entries stay until add overwrites them, so a sequence is not
// ended unless end() writes its 0.
SequenceWriter::SequenceWriter() { gPrpSeq.position = 1; }

void SequenceWriter::add(int32_t code, int32_t times) {
  // Once next_ passes 100, further codes are dropped and later calls add nothing.
  for (int32_t t = 0; t < times && next_ <= PrpSeq::kEntries; ++t) gPrpSeq.entry(next_++) = code;
}

namespace {
constexpr int32_t kScratchCharacters = 80;
}

void FMTVAL(std::span<const int32_t> codes, int32_t first, int32_t last, int32_t position,
            std::span<int32_t> words, int32_t& end) {
  end = position - 1;
  if (first < 1 || position < 1) return;
  const int32_t available = static_cast<int32_t>(codes.size());
  // The stop is the smallest of LAST, the end of CODES and 80 characters on from FIRST; first 5
  // with last 200 gives stop 84.
  const int32_t stop = std::min({last, available, first + kScratchCharacters - 1});
  const int32_t characters = stop - first + 1;
  if (characters < 1) return;
  const int32_t room = static_cast<int32_t>(words.size()) - position + 1;
  // Rounds up to whole words: 9 characters need 3 words, the third padded with three blanks.
  const int32_t count = std::min((characters + 3) / 4, room);
  for (int32_t w = 0; w < count; ++w) {
    uint32_t word = 0;
    // Walking down from character 3 leaves character 0 of each group in the low byte and character
    // 3 in the high byte.
    for (int32_t b = 3; b >= 0; --b) {
      const int32_t k = 4 * w + b;  // character index from 0
      const char c = k < characters ? charOf(codes[static_cast<size_t>(first - 1 + k)]) : ' ';
      word = (word << 8) | static_cast<unsigned char>(c);
    }
    words[static_cast<size_t>(position - 1 + w)] = static_cast<int32_t>(word);
    end = position + w;
  }
}

}  // namespace kvr
