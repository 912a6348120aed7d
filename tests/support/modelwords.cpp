// SPDX-License-Identifier: MIT
#include "modelwords.h"

#include <algorithm>
#include <array>

#include "modeldb/arrreg.h"
#include "modeldb/attlst.h"
#include "modeldb/corsto.h"
#include "modeldb/elttab.h"
#include "modeldb/modcnt.h"
#include "modeldb/own/modcnt.h"
#include "modeldb/own/reghed.h"
#include "modeldb/reghed.h"

namespace kvr::test {

namespace {


// Entry (TYPE, ID) labelled NAME made, or found, with room for COUNT values.
void labelled(int32_t type, int32_t id, std::string_view name, int32_t count) {
  // The label is the two name words of NAME, and the write-mode ATTFND makes or finds entry (TYPE,
  // ID) with room for COUNT values.
  const Words label = nameWords(name);
  std::array<int32_t, 2> rval = {label[0], label[1]};
  int32_t key = id;
  ATTFND(AttributeMode::Write, rval, type, key, count);
}

}  // namespace

// The store is freed and the registry header cleared before ARRNUM and ARRREG run, and the model
// counts and status are cleared last.
void freshModelStore() {
  CoreFreeFile(-1);
  gRegHed = {};
  int32_t stat = 0;
  ARRNUM(1);
  ARRREG(2, 1, stat);
  gModCnt = {};
  gModSta = {};
}

void put(int32_t k, int32_t first, Words words) {
  int32_t stat = 0;
  // The record count is the word count over the array width, so 6 words in an array of width 3
  // make 2 records.
  const auto n = static_cast<int32_t>(words.size()) / REGHED.ARRWID(k);
  ARRIO(RecordIo::Write, ArrayNo{k}, first, n, -1, words, {}, stat);
}

void putReals(int32_t k, int32_t first, std::vector<float> reals) {
  int32_t stat = 0;
  const auto n = static_cast<int32_t>(reals.size()) / REGHED.ARRWID(k);
  ARRIO(RecordIo::Write, ArrayNo{k}, first, n, 1, {}, reals, stat);
}

Words record(int32_t w, Set set) {
  Words r(static_cast<size_t>(w), 0);
  // Word numbers start at 1: W 4 with {{2, 5}} gives {0, 5, 0, 0}.
  for (auto [k, v] : set) r[static_cast<size_t>(k - 1)] = v;
  return r;
}

// The first four characters make one word and the rest the other, so "ABCDEFGH" gives "ABCD" and
// "EFGH".
Words nameWords(std::string_view name) {
  return {a4Word(name.substr(0, std::min<size_t>(4, name.size()))),
          a4Word(name.size() > 4 ? name.substr(4) : std::string_view())};
}

void entity(int32_t array, int32_t width, int32_t names, int32_t id, std::string_view name, Set set) {
  // Records start at word (ID-1)×WIDTH+1, so ID 3 of width 4 starts at 9.
  put(array, (id - 1) * width + 1, record(width, set));
  put(names, id, nameWords(name));
}

void entry(int32_t type, int32_t id, std::string_view name, std::vector<float> values) {
  auto count = static_cast<int32_t>(values.size());
  // The entry is made with room for COUNT values before ATTVAL writes values 1 to COUNT.
  labelled(type, id, name, count);
  int32_t stat = 0;
  ATTVAL(AttributeMode::Write, type, id, 1, count, {}, values, stat);
}

void intEntry(int32_t type, int32_t id, std::string_view name, std::vector<int32_t> values) {
  auto count = static_cast<int32_t>(values.size());
  labelled(type, id, name, count);
  int32_t stat = 0;
  ATTVAL(AttributeMode::Write, type, id, 1, count, values, {}, stat);
}

}  // namespace kvr::test
