// SPDX-License-Identifier: MIT
#include "dbinterface/tmpstream.h"

#include <algorithm>

#include "dbinterface/diblocks.h"
#include "dbinterface/dimsg.h"
#include "platform/unitio.h"

namespace kvr {
namespace {

int32_t unitOf(int32_t k) { return DICTL.tempUnit(k); }

void inform(std::string_view text, int32_t number) {
  FixedText routnm(6, "TMPFLS");
  FixedText line(kDiTextLength, text);
  DIINF(routnm, line, kDiNumber, FText(), number);
}

void reportFlushFailure(int32_t position, int32_t status) {
  inform("LAST STREAM RECORD NOT WRITTEN, BUFFER POSITION", position);
  inform("WRITE STATUS (IOSTAT)", status);
}

}  // namespace

bool tempUnitConnected(int32_t k) { return io::unitIsOpen(unitOf(k)); }

void TMPWRT(std::span<const int32_t> words, int32_t k, int32_t& flag) {
  flag = 0;
  TmpChannel& c = TMPBUF.channel(k);
  int32_t position = c.position;
  // The words go into the buffer as many at a time as its record has room for.
  while (!words.empty()) {
    const auto room = static_cast<std::size_t>(kStreamRecordWords - position);
    const std::size_t n = std::min(room, words.size());
    std::copy_n(words.begin(), n, c.buffer.begin() + position);
    position += static_cast<int32_t>(n);
    words = words.subspan(n);
    if (position == kStreamRecordWords) {
      c.word(1) = kStreamRecordWords;
      if (io::writeUnformatted(unitOf(k), c.buffer) != io::kIosOk) {
        flag = 1;
        return;
      }
      position = 1;
    }
  }
  c.position = position;
}

void TMPRD(std::span<int32_t> words, int32_t k, int32_t& flag) {
  flag = 0;
  TmpChannel& c = TMPBUF.channel(k);
  int32_t position = c.position;
  int32_t recordCount = c.recordCount;
  // The words come out of the buffer as many at a time as its record still holds.
  while (!words.empty()) {
    if (position >= recordCount) {
      int32_t count = 0;
      if (io::readUnformatted(unitOf(k), c.buffer, count) != io::kIosOk) {
        flag = 1;
        return;
      }
      // A record whose count word claims more than it holds, or nothing at all, would hand
      // out stale buffer words: it is no stream record.
      recordCount = c.word(1);
      if (recordCount < 2 || recordCount > std::min(count, kStreamRecordWords)) {
        flag = 1;
        return;
      }
      position = 1;
    }
    const auto n = std::min(static_cast<std::size_t>(recordCount - position), words.size());
    std::copy_n(c.buffer.begin() + position, n, words.begin());
    position += static_cast<int32_t>(n);
    words = words.subspan(n);
  }
  c.position = position;
  c.recordCount = recordCount;
}

void TMPFLS(int32_t k, int32_t& flag) {
  flag = 0;
  TmpChannel& c = TMPBUF.channel(k);
  int32_t unit = unitOf(k);
  int32_t status = io::kIosOk;
  if (c.position >= 2) {
    c.word(1) = c.position;
    // The tail behind the used words is never read; zeros keep the file reproducible.
    std::fill(c.buffer.begin() + c.position, c.buffer.end(), 0);
    status = io::writeUnformatted(unit, c.buffer);
    // Records the unit layer still buffers would otherwise fail unseen at the rewind.
    if (status == io::kIosOk) status = io::unitFlush(unit);
  } else if (io::unitIsOpen(unit)) {
    status = io::unitFlush(unit);
  }
  if (status != io::kIosOk) {
    // On the message units, not on the host's standard output: the caller's error line
    // (224) names the unit, these the place in the stream and the status.
    reportFlushFailure(c.position, status);
    flag = 1;
    return;
  }
  c.position = 1;
  io::unitRewind(unit);
}

void TMPRST(int32_t k) {
  TmpChannel& c = TMPBUF.channel(k);
  c.position = 1;
  c.recordCount = 1;
}

void restartStream(int32_t k) {
  const int32_t unit = unitOf(k);
  if (io::unitIsOpen(unit)) io::unitRewind(unit);
  TMPRST(k);
}

void restartStreams() {
  for (int32_t k = 1; k <= kMaxTempUnits; ++k) TMPRST(k);
  for (int32_t k = 1; k <= DICTL.itfnum && k <= kMaxTempUnits; ++k) restartStream(k);
}

}  // namespace kvr
