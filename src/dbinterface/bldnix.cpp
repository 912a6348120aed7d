// SPDX-License-Identifier: MIT
// BLDNIX and the node index.

#include "dbinterface/bldnix.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "dbinterface/ldframe.h"
#include "dbinterface/own/dicnt.h"
#include "modeldb/arrreg.h"
#include "modeldb/corsto.h"
#include "modeldb/reghed.h"

namespace kvr {

namespace {

// Copies a record of W words from FROM to TO: records of one or three words, a call per
// node or element, are copied in line.
template <class T>
void copyRecord(const T* from, T* to, std::size_t w) {
  if (w == 3) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
  } else if (w == 1) {
    to[0] = from[0];
  } else {
    std::copy_n(from, w, to);
  }
}

}  // namespace

ArrayRun::ArrayRun(int32_t handle, int32_t width, int32_t type)
    : handle_(handle), width_(width), type_(type) {
  const auto words = static_cast<std::size_t>(kRunRecords) * static_cast<std::size_t>(width);
  if (type_ == kRealRecords) {
    reals_.resize(words);
  } else {
    words_.resize(words);
  }
}

void ArrayRun::put(int32_t i, std::span<const int32_t> words, std::span<const float> reals) {
  if (count_ > 0 && (count_ == kRunRecords || int64_t{i} != int64_t{first_} + count_)) flush();
  if (count_ == 0) first_ = i;
  const auto at = static_cast<std::size_t>(count_) * static_cast<std::size_t>(width_);
  const auto w = static_cast<std::size_t>(width_);
  if (type_ == kRealRecords) {
    copyRecord(reals.data(), reals_.data() + at, w);
  } else {
    copyRecord(words.data(), words_.data() + at, w);
  }
  ++count_;
}

void ArrayRun::flush() {
  if (count_ == 0) return;
  const int32_t n = count_;
  count_ = 0;
  const auto used = static_cast<std::size_t>(n) * static_cast<std::size_t>(width_);
  int32_t stat = 0;
  if (type_ == kRealRecords) {
    std::array<int32_t, 1> noWords{};
    ARRIO(RecordIo::Write, APPSTA.arrayOf(handle_), first_, n, type_, noWords,
          std::span(reals_).first(used), stat);
  } else {
    std::array<float, 1> noReals{};
    ARRIO(RecordIo::Write, APPSTA.arrayOf(handle_), first_, n, type_,
          std::span(words_).first(used), noReals, stat);
  }
}

void BLDNIX(std::span<int32_t> buffer, int32_t& status) {
  // The walk changes no entry: a page the run holds is read where it is held, and one left
  // to compose is read where its nodes are kept.
  EntryCursor cursor(buffer, kNodeDataset, EntryCursor::Reading::HeldInPlace,
                     EntryCursor::Reads::Accessors);
  status = cursor.missing() ? 1 : 0;
  const bool listIds = gDicnt.firstNodeId == -1;
  std::array<int32_t, 3> record{};
  ArrayRun table(kNodeTableHandle, 3, ArrayRun::kIntegerRecords);
  ArrayRun ids(kListIndexHandle, 1, ArrayRun::kIntegerRecords);
  for (; cursor.atEntry(); cursor.next()) {
    record = cursor.nodeWords();
    const int32_t s = record[2];
    // A damaged sequence number would address no record: the node is left out.
    if (s < 1) continue;
    table.put(s, record, {});
    if (listIds) ids.put(s, std::span(record).subspan(1, 1), {});
  }
  table.flush();
  ids.flush();
}

int32_t nodeIndex(int32_t id) {
  const int32_t count = gDicnt.nodeCount;
  if (gDicnt.firstNodeId != -1) {
    const int64_t s = int64_t{id} - gDicnt.firstNodeId + 1;
    return s >= 1 && s <= count ? static_cast<int32_t>(s) : 0;
  }
  const int32_t k = APPSTA.ARRHND(kListIndexHandle);
  if (k < 1 || k > REGHED.top) return 0;
  // Only the records the list index holds are searched.
  const int32_t last = std::min(count, REGHED.ARRLEN(k));
  const int32_t s = CoreBisect(REGHED.file, REGHED.ARRCOR(k), id, 1, last);
  return s > 0 ? s : 0;
}

}  // namespace kvr
