// SPDX-License-Identifier: MIT
// The temporary dataset streams: one per temporary unit, each with its own 1024-word
// buffer (TMPBUF). The record routines append the words of the records they accept; the
// dataset processing closes the stream with an end record, flushes it, rewinds it and
// reads it back word by word.
//
// A stream is an unformatted sequential file of records of exactly 1024 words. Word 1 of
// each record holds the number of its used words, itself included: 1024 for a full record,
// less for the last one, whose unused tail is zero. A full record carries 1023 words of
// the stream.
//
// Channel k (1..10) belongs to temporary unit index k of DICTL.
//
// Held records. While the model's display build is still to come (a create of the
// database), the full records of a stream are kept in memory instead of being written
// to its unit, up to kHeldStreamBytes for all channels together (taken from the run's
// memory a unit at a time, platform/memory.h, and given back to it once every dataset was
// read); once that is taken, or
// memory cannot be had, a stream's further records go to its unit's file, which then
// holds the rest of the stream behind the held records. The last record, which the flush
// writes, always goes to the unit: every dataset writes its unit at least once, so a unit
// that cannot take records (a full disk, a file closed) is answered at the flush as ever.
// Records are held only on a unit that the library itself has set at its start (a flush,
// a restart of the stream) and that is connected to a regular file for unformatted
// reading and writing; a unit closed or connected again since holds none (what it held
// is dropped), and is written and read as the host left it.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/wordat.h"

namespace kvr {

inline constexpr int32_t kStreamRecordWords = 1024;
// The memory the held records of all streams may take together: as much as the pages a run
// may hold, so that the largest datasets the display build still holds in memory are read
// back from memory too (the build reuses it once they are read).
inline constexpr int64_t kHeldStreamBytes = int64_t{1} << 30;

// TMPBUF: per channel the buffer position (the last word used; 1 means empty), the record
// count word (while reading: the used words of the record last read) and the buffer.
struct TmpChannel {
  int32_t position = 1;
  int32_t recordCount = 1;
  std::array<int32_t, kStreamRecordWords> buffer{};
  // While a held record is read: its words, read in place instead of the buffer's.
  const int32_t* held = nullptr;

  const int32_t* readFrom() const { return held != nullptr ? held : buffer.data(); }

  int32_t word(int32_t k) const { return wordOfBlock(buffer, k); }
  int32_t& word(int32_t k) { return wordOfBlock(buffer, k); }
};

struct TmpBuf {
  std::array<TmpChannel, 10> channels;
  TmpChannel& channel(int32_t k) {
    assert(k >= 1 && k <= 10);
    return channels[static_cast<std::size_t>(k - 1)];
  }
  const TmpChannel& channel(int32_t k) const {
    assert(k >= 1 && k <= 10);
    return channels[static_cast<std::size_t>(k - 1)];
  }
};

// TMPBUF is the writing road's own (dbinterface/own/tmpstream.h); no other floor reads it.

// COUNT words from FROM to TO: a few words (a record call's, a line's fields) by a fixed
// copy or two, without a call.
[[gnu::always_inline]] inline void copyStreamWords(int32_t* to, const void* source,
                                                   std::size_t count) {
  // Bytes, so that reals may be copied as their bit patterns too.
  const auto* from = static_cast<const unsigned char*>(source);
  constexpr std::size_t kWord = sizeof(int32_t);
  if (count > 16) {
    std::memcpy(to, from, count * kWord);
  } else if (count >= 8) {
    // The first eight and the last eight (an element's record and its nodes).
    std::memcpy(to, from, 32);
    std::memcpy(to + count - 8, from + (count - 8) * kWord, 32);
  } else if (count >= 4) {
    // The first four and the last four, which overlap below eight.
    std::memcpy(to, from, 16);
    std::memcpy(to + count - 4, from + (count - 4) * kWord, 16);
  } else if (count >= 2) {
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 2, from + (count - 2) * kWord, 8);
  } else if (count == 1) {
    std::memcpy(to, from, kWord);
  }
}

// The words of a read or a write that stays within channel C's record as it stands, in
// line: true when they did and were taken, false (and C untouched) when the call must go
// to TMPRD or TMPWRT, which read or write records. C is TMPBUF.channel(k) of the stream.
[[gnu::always_inline]] inline bool readInRecord(TmpChannel& c, std::span<int32_t> words) {
  const int32_t position = c.position;
  if (static_cast<int64_t>(words.size()) > c.recordCount - position) return false;
  copyStreamWords(words.data(), c.readFrom() + position, words.size());
  c.position = position + static_cast<int32_t>(words.size());
  return true;
}
[[gnu::always_inline]] inline bool writeInRecord(TmpChannel& c, std::span<const int32_t> words) {
  const int32_t position = c.position;
  if (static_cast<int64_t>(words.size()) >= kStreamRecordWords - position) return false;
  c.held = nullptr;
  copyStreamWords(c.buffer.data() + position, words.data(), words.size());
  c.position = position + static_cast<int32_t>(words.size());
  return true;
}

// Appends WORDS to channel K; each full buffer goes out as one record. FLAG 0 success, 1 a
// record could not be written (the channel's position is then the one before the call).
void TMPWRT(std::span<const int32_t> words, int32_t k, int32_t& flag);

// Fills WORDS with the next words of channel K, reading records as they are used up.
// FLAG 0 success, 1 end of file, a read error or a record that is not a stream record
// (the channel's position is then the one before the call).
void TMPRD(std::span<int32_t> words, int32_t k, int32_t& flag);

// Writes the partly filled buffer of channel K as the last record (its tail zero-filled),
// makes sure the unit has taken every record, and rewinds the unit. On a failing write two
// information lines under "TMPFLS" give the buffer position and the write's status on the
// message units (the host's standard output is not written), FLAG becomes 1 and the unit
// is not rewound.
void TMPFLS(int32_t k, int32_t& flag);

// A file is open on the unit of channel K. A record for a unit that is not would be
// taken into the buffer and lost at the first record written.
bool tempUnitConnected(int32_t k);

// Sets the buffer position and the record count word of channel K to 1. The buffer is not
// cleared and the unit is not touched.
void TMPRST(int32_t k);

// Starts the stream of channel K again from its beginning: its unit rewound when it is
// open (a unit that is not is passed over), the channel reset. The next record written
// ends the file there, so nothing of an earlier dataset is read back behind it.
void restartStream(int32_t k);

// Ends the stream of channel K, its dataset done: restarted, and the memory of the records
// it held given back for other streams. The next record written begins a new stream.
void endStream(int32_t k);

// Every stream's held records dropped and their memory given back to the run's memory,
// where the display build takes it; the streams are their units' files from here on. For
// the end of a run, once every dataset was read.
void releaseHeldStreams();

// Resets channels 1 to 10 and restarts the stream of every temporary unit 1..ITFNUM: the
// start of the road, its stop and the abandoning of a model leave every unit empty for the
// next session. The run's memory that nothing holds any more (the held records', the
// pages' of a database closed, the display build's) goes back to the system.
void restartStreams();

// For the tests: the bytes of memory the held records take now (whole chunks, spare ones
// included), and the limit of that memory set to BYTES in place of kHeldStreamBytes
// (answering the limit before; 0 holds no record).
int64_t heldStreamBytes();
int64_t setHeldStreamLimit(int64_t bytes);

}  // namespace kvr
