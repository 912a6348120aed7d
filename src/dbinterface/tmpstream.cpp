// SPDX-License-Identifier: MIT
#include "dbinterface/tmpstream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "dbinterface/diblocks.h"
#include "dbinterface/dimsg.h"
#include "dbinterface/own/diblocks.h"
#include "dbinterface/own/tmpstream.h"
#include "platform/lasting.h"
#include "platform/memory.h"
#include "platform/unitio.h"

namespace kvr {
namespace {

int32_t unitOf(int32_t k) { return gDictl.tempUnit(k); }

void inform(std::string_view text, int32_t number) {
  FixedText routnm(6, "TMPFLS");
  FixedText line(kDiTextLength, text);
  DIINF(routnm, line, kDiNumber, FText(), number);
}

void reportFlushFailure(int32_t position, int32_t status) {
  inform("LAST STREAM RECORD NOT WRITTEN, BUFFER POSITION", position);
  inform("WRITE STATUS (IOSTAT)", status);
}

// ---- held records
// The chunks the held records are kept in: a unit of the run's memory each.
constexpr std::size_t kRecordBytes = kStreamRecordWords * sizeof(int32_t);
constexpr int32_t kChunkRecords = static_cast<int32_t>(mem::kRunUnitBytes / kRecordBytes);
constexpr int64_t kChunkBytes = static_cast<int64_t>(mem::kRunUnitBytes);

struct ChunkRelease {
  void operator()(int32_t* chunk) const {
    mem::giveRunMemory(chunk, static_cast<std::size_t>(kChunkBytes));
  }
};
using Chunk = std::unique_ptr<int32_t[], ChunkRelease>;

// A stream read and written as a file is: from its start after a rewind, a write ending
// it where it stands. Its first RECORDS records are held; when TAIL is set, the unit's
// file holds the records after them, from the file's start.
struct Held {
  uint64_t mark = 0;  // the unit's mark (io::unitMark) as the stream left it; 0 none held
  std::vector<Chunk> chunks;
  int32_t records = 0;
  int32_t cursor = 0;        // the held records read or written since the rewind
  bool tail = false;
  bool fileAtStart = true;   // nothing of the unit's file read or written since the rewind

  int32_t* record(int32_t r) {
    return chunks[static_cast<std::size_t>(r / kChunkRecords)].get() +
           static_cast<std::size_t>(r % kChunkRecords) * kStreamRecordWords;
  }
};

struct HeldStreams {
  std::array<Held, kMaxTempUnits> channels;
  int64_t bytes = 0;  // the chunks the streams hold
  int64_t limit = kHeldStreamBytes;
};

// Kept to an unload: the end of a run at the process end, after the statics, releases them.
HeldStreams& heldStreams() {
  return lasting<HeldStreams>([] { return HeldStreams(); });
}

Held& heldOf(int32_t k) { return heldStreams().channels[static_cast<std::size_t>(k - 1)]; }

// The held records from R on dropped; the chunks they leave empty go back to the run's
// memory, where the next stream or the pages take them.
void dropFrom(Held& h, int32_t r) {
  h.records = r;
  h.cursor = std::min(h.cursor, r);
  const auto keep = static_cast<std::size_t>((r + kChunkRecords - 1) / kChunkRecords);
  while (h.chunks.size() > keep) {
    h.chunks.pop_back();
    heldStreams().bytes -= kChunkBytes;
  }
}

// Nothing held: the stream is its unit's file.
void release(Held& h) {
  dropFrom(h, 0);
  h.mark = 0;
  h.tail = false;
  h.fileAtStart = true;
}

// Channel K's held stream, while its unit stands where the stream left it: a unit
// connected again, or moved by another caller, holds nothing from then on.
Held* heldFor(int32_t k) {
  Held& h = heldOf(k);
  if (h.mark == 0) return nullptr;
  if (io::unitMark(unitOf(k)) == h.mark) return &h;
  release(h);
  return nullptr;
}

// Room for one more held record of H, or null when the memory allowed is taken or
// cannot be had.
int32_t* roomFor(Held& h) {
  // Only a model whose display build is still to come holds records: the build takes the
  // memory over once they are read. Another run (an append, the neutral file) would take
  // fresh memory for records read once, which costs a new process more than its files.
  if (gDistat.displayBuildPending == 0) return nullptr;
  if (h.records % kChunkRecords == 0) {
    HeldStreams& all = heldStreams();
    if (all.bytes + kChunkBytes > all.limit) return nullptr;
    Chunk chunk(static_cast<int32_t*>(mem::takeRunMemory(static_cast<std::size_t>(kChunkBytes))));
    if (chunk == nullptr) return nullptr;
    h.chunks.push_back(std::move(chunk));
    all.bytes += kChunkBytes;
  }
  return h.record(h.records);
}

// Puts channel K's buffer on its stream as one record: held when there is room and it is
// not the LAST, else written to the unit. An I/O status.
int32_t putRecord(int32_t k, const TmpChannel& c, bool last) {
  const int32_t unit = unitOf(k);
  Held* h = heldFor(k);
  if (h == nullptr) return io::writeUnformatted(unit, c.buffer);
  // The record ends the stream, as a write ends a file: the held records after the
  // cursor go, and so do the file's when it was not reached since the rewind.
  if (h->cursor < h->records) {
    dropFrom(*h, h->cursor);
    h->tail = false;
  } else if (h->tail && h->fileAtStart) {
    h->tail = false;
  }
  if (!h->tail && !last) {
    if (int32_t* at = roomFor(*h)) {
      std::memcpy(at, c.buffer.data(), kRecordBytes);
      ++h->records;
      ++h->cursor;
      return io::kIosOk;
    }
  }
  // The file's records follow the held ones from its start: the write there ends it.
  if (!h->tail && !h->fileAtStart) {
    if (const int32_t rc = io::unitRewind(unit); rc != io::kIosOk) return rc;
  }
  h->tail = true;
  h->fileAtStart = false;
  const int32_t rc = io::writeUnformatted(unit, c.buffer);
  h->mark = io::unitMark(unit);
  return rc;
}

// Reads the next record of channel K's stream, a held one in place and any other into
// its buffer; COUNT receives the words it holds. An I/O status; end of file after the last
// record.
int32_t getRecord(int32_t k, TmpChannel& c, int32_t& count) {
  c.held = nullptr;
  if (Held* h = heldFor(k)) {
    if (h->cursor < h->records) {
      c.held = h->record(h->cursor);
      ++h->cursor;
      count = kStreamRecordWords;
      return io::kIosOk;
    }
    if (!h->tail) return io::kIosEnd;
    h->fileAtStart = false;
    const int32_t rc = io::readUnformatted(unitOf(k), c.buffer, count);
    h->mark = io::unitMark(unitOf(k));
    return rc;
  }
  return io::readUnformatted(unitOf(k), c.buffer, count);
}

// Sets channel K's stream and its unit at their start. From here on its records are held
// when the unit can read them back; a stream not held before (or whose unit was moved by
// another caller) starts with everything on its unit's file.
int32_t rewindStream(int32_t k) {
  const int32_t unit = unitOf(k);
  Held& h = heldOf(k);
  if (heldFor(k) == nullptr) {
    release(h);
    h.tail = true;
  }
  h.cursor = 0;
  h.fileAtStart = true;
  const int32_t rc = io::unitRewind(unit);
  // A unit that cannot be set at its start, or whose records could not be read back,
  // holds nothing.
  if (rc != io::kIosOk || !io::unitRereadable(unit)) {
    release(h);
  } else {
    h.mark = io::unitMark(unit);
  }
  return rc;
}

}  // namespace

bool tempUnitConnected(int32_t k) { return io::unitIsOpen(unitOf(k)); }

void TMPWRT(std::span<const int32_t> words, int32_t k, int32_t& flag) {
  flag = 0;
  TmpChannel& c = gTmpBuf.channel(k);
  // The words of a record call are few: they mostly fit the record as it stands.
  if (writeInRecord(c, words)) return;
  c.held = nullptr;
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
      if (putRecord(k, c, false) != io::kIosOk) {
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
  TmpChannel& c = gTmpBuf.channel(k);
  // A record's fields are few words: they mostly come from the record read already.
  if (readInRecord(c, words)) return;
  int32_t position = c.position;
  int32_t recordCount = c.recordCount;
  // The words come out of the buffer as many at a time as its record still holds.
  while (!words.empty()) {
    if (position >= recordCount) {
      int32_t count = 0;
      if (getRecord(k, c, count) != io::kIosOk) {
        flag = 1;
        return;
      }
      // A record whose count word claims more than it holds, or nothing at all, would hand
      // out stale buffer words: it is no stream record.
      recordCount = c.readFrom()[0];
      if (recordCount < 2 || recordCount > std::min(count, kStreamRecordWords)) {
        flag = 1;
        return;
      }
      position = 1;
    }
    const auto n = std::min(static_cast<std::size_t>(recordCount - position), words.size());
    std::copy_n(c.readFrom() + position, n, words.begin());
    position += static_cast<int32_t>(n);
    words = words.subspan(n);
  }
  c.position = position;
  c.recordCount = recordCount;
}

void TMPFLS(int32_t k, int32_t& flag) {
  flag = 0;
  TmpChannel& c = gTmpBuf.channel(k);
  c.held = nullptr;
  int32_t unit = unitOf(k);
  int32_t status = io::kIosOk;
  if (c.position >= 2) {
    c.word(1) = c.position;
    // The tail behind the used words is never read; zeros keep the file reproducible.
    std::fill(c.buffer.begin() + c.position, c.buffer.end(), 0);
    status = putRecord(k, c, true);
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
  rewindStream(k);
}

void TMPRST(int32_t k) {
  TmpChannel& c = gTmpBuf.channel(k);
  c.position = 1;
  c.recordCount = 1;
  c.held = nullptr;
}

void restartStream(int32_t k) {
  if (io::unitIsOpen(unitOf(k))) {
    rewindStream(k);
  } else {
    release(heldOf(k));
  }
  TMPRST(k);
}

void endStream(int32_t k) {
  restartStream(k);
  Held& h = heldOf(k);
  dropFrom(h, 0);
  h.tail = false;
}

void releaseHeldStreams() {
  HeldStreams& all = heldStreams();
  for (Held& h : all.channels) release(h);
  for (int32_t k = 1; k <= kMaxTempUnits; ++k) gTmpBuf.channel(k).held = nullptr;
}

void restartStreams() {
  releaseHeldStreams();
  // The run's memory that nothing holds any more goes back to the system.
  mem::releaseRunMemory();
  for (int32_t k = 1; k <= kMaxTempUnits; ++k) TMPRST(k);
  for (int32_t k = 1; k <= gDictl.itfnum && k <= kMaxTempUnits; ++k) restartStream(k);
}

int64_t heldStreamBytes() { return heldStreams().bytes; }

int64_t setHeldStreamLimit(int64_t bytes) { return std::exchange(heldStreams().limit, bytes); }

}  // namespace kvr
