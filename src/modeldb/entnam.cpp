// SPDX-License-Identifier: MIT
// Entity record queries and attribute texts.
#include "modeldb/entnam.h"

#include <algorithm>
#include <array>
#include <bit>

#include "modeldb/arrreg.h"
#include "modeldb/attlst.h"
#include "modeldb/entqry.h"
#include "modeldb/entrec.h"
#include "modeldb/modcnt.h"
#include "modeldb/own/modcnt.h"
#include "modeldb/own/reghed.h"
#include "modeldb/reghed.h"
#include "platform/fmtedit.h"
#include "runtime/cmdstate.h"
#include "runtime/codtxt.h"
#include "runtime/displaystate.h"
#include "runtime/gridmd.h"
#include "runtime/iomode.h"
#include "runtime/iounit.h"

namespace kvr {
namespace {

// Loads keep their entries under attribute type 9, and the entity named by a load's first value
// keeps six INTEGER values under type -5.
constexpr int32_t kLoadType = 9;
constexpr int32_t kSpecialType = -5;
constexpr ArrayNo kArrKind46Names{35};
// Eight characters are the two A4LINE words of a label, four characters each.
constexpr int32_t kLabelChars = 8;

// TEXT = the two label words as eight characters, blank beyond.
void labelText(std::span<const int32_t> label, FText text) { A4TXT(label, kLabelChars, text); }

// STAT 1 and a blank text come first, so every early return means "no name". LODSPC gives -1 for a
// special load; LODNAM passes false, so for a special load the test differs and the call stops at
// once, and LODNMS does the same for a load that is not special.
void loadName(int32_t id, FText text, int32_t& stat, bool special) {
  stat = 1;
  text.fill(' ');
  if ((LODSPC(id) == -1) != special) return;
  // A fresh blank label each call: a load without a named entry gets no earlier name.
  std::array<int32_t, 2> label = {kBlankCode, kBlankCode};
  int32_t key = id;
  int32_t count = 0;
  // LABEL is filled in on the way out. COUNT stays 0 when the load has no type-9 entry, so STAT
  // stays 1 and the blank label gives a blank text.
  ATTFND(AttributeMode::Read, label, kLoadType, key, count);
  labelText(label, text);
  if (count != 0) stat = 0;
}

// Record ID of array 27 as a text; STAT the read's status.
void kind42Name(int32_t id, FText text, int32_t& stat) {
  std::array<int32_t, 2> name{};
  ARRIO(RecordIo::Read, kArrKind42Names, id, 1, -1, name, {}, stat);
  labelText(name, text);
}

// Existence is tested before the read, so no record past the kind-42 count is read. Word 1 of the
// two-word record is the class: a record {3, x} gives -1 for C 3 and 0 for C 1, 2 or 4.
int32_t kind42Class(int32_t id, int32_t c) {
  if (K42EXS(id) == 0) return 0;
  std::array<int32_t, 2> rec{};
  RECIO(RecordIo::Read, kArrKind42Records, id, rec);
  return rec[0] == c ? -1 : 0;
}

void kind42ClassName(int32_t id, int32_t c, FText text, int32_t& stat) {
  stat = 1;
  text.fill(' ');
  if (kind42Class(id, c) == -1) kind42Name(id, text, stat);
}

// Each number up to the kind-42 count word is tested with an existence check and a record read, so
// the cost grows with the count, not with the number of live entities.
int32_t kind42ClassCount(int32_t c) {
  if (GRIDLG() == -1) return 0;
  int32_t total = 0;
  const int32_t n = gModCnt.word(kCntKind42);
  for (int32_t id = 1; id <= n; ++id) {
    if (kind42Class(id, c) == -1) ++total;
  }
  return total;
}

// TEXT = entry ENTRY's codes, at most LIMIT of them.
template <typename Entry>
void codeText(const Entry& entry, int32_t limit, FText text) {
  // A negative count gives no codes, and a count above LIMIT is cut to LIMIT, so CODTXT never
  // reads past the entry's codes.
  const int32_t n = std::clamp(entry.count, 0, limit);
  CODTXT(entry.codes, n, text);
}

}  // namespace

// STAT -1 is set first, so each early return means "not found"; the return comes at once when the
// entries array is not yet registered. Record R of the labels array and record R of the entries
// array belong to the same attribute entry.
void ENTNAM(std::span<const int32_t, 2> name, int32_t type, int32_t& stat, int32_t& id) {
  stat = -1;
  if (gRegHed.top < number(kArrEntries)) return;
  const int32_t labels = gRegHed.ARRLEN(kArrLabels);
  const int32_t entries = gRegHed.ARRLEN(kArrEntries);
  // Every record that carries the name is looked at in turn, so a material and a property
  // of one name are both found.
  for (int32_t r = ARRFND(name, kArrLabels, 1, labels); r >= 1 && r <= entries;) {
    std::array<int32_t, kEntryWords> e{};
    RECIO(RecordIo::Read, kArrEntries, r, e);
    // Word 1 of an entry is its attribute type and word 2 its entity number.
    if (e[0] == type) {
      id = e[1];
      stat = 0;
      return;
    }
    // After the last label record a search from R + 1 would start past the end of the array.
    if (r >= labels) return;
    r = ARRFND(name, kArrLabels, r + 1, labels);
  }
}

// VALUE travels through one-element spans: a write copies it in before ATTVAL, and a read copies
// it out after. The INTEGER span is scratch, and ATTVAL's status is dropped.
void ATVAL1(AttributeMode mode, int32_t type, int32_t id, int32_t start, int32_t& count,
            float& value) {
  std::array<float, 1> work{};
  std::array<int32_t, 1> scratch{};
  if (mode == AttributeMode::Write) work[0] = value;
  int32_t stat = 0;
  ATTVAL(mode, type, id, start, count, scratch, work, stat);
  if (mode == AttributeMode::Read) value = work[0];
}

int32_t LODSPC(int32_t id) {
  if (LODEXS(id) == 0) return 0;
  std::array<float, 10> load{};
  int32_t want = static_cast<int32_t>(load.size());
  ATTVLR(AttributeMode::Read, kLoadType, id, 1, want, load);
  const int32_t n = intOf(load[0]);
  std::array<int32_t, 6> special{};
  want = static_cast<int32_t>(special.size());
  ATTVLI(AttributeMode::Read, kSpecialType, n, 1, want, special);
  // Without an entry the answer would come from the previous load's values.
  if (want == 0) return 0;
  return special[5] == 0 ? -1 : 0;
}

void LODNAM(int32_t id, FText text, int32_t& stat) { loadName(id, text, stat, false); }
void LODNMS(int32_t id, FText text, int32_t& stat) { loadName(id, text, stat, true); }

// Kind-46 names are stored as REAL words. bit_cast gives back their bits unchanged as the two
// integer label words, so labelText unpacks the same eight characters.
void K46NAM(int32_t id, FText text, int32_t& stat) {
  stat = 1;
  text.fill(' ');
  if (K46EXS(id) == 0) return;
  std::array<float, 2> name{};
  ARRREA(RecordIo::Read, kArrKind46Names, id, name);
  const std::array<int32_t, 2> words = {std::bit_cast<int32_t>(name[0]),
                                        std::bit_cast<int32_t>(name[1])};
  labelText(words, text);
  stat = 0;
}

void K42NAM(int32_t id, FText text, int32_t& stat) {
  stat = 1;
  text.fill(' ');
  if (K42EXS(id) != 0) kind42Name(id, text, stat);
}

// The class wrappers fix C at 1 to 4 and answer -1 or 0, like the other tests here.
int32_t K42CP1(int32_t id) { return kind42Class(id, 1); }
int32_t K42CP2(int32_t id) { return kind42Class(id, 2); }
int32_t K42CP3(int32_t id) { return kind42Class(id, 3); }
int32_t K42CP4(int32_t id) { return kind42Class(id, 4); }

void K42CN1(int32_t id, FText text, int32_t& stat) { kind42ClassName(id, 1, text, stat); }
void K42CN2(int32_t id, FText text, int32_t& stat) { kind42ClassName(id, 2, text, stat); }
void K42CN3(int32_t id, FText text, int32_t& stat) { kind42ClassName(id, 3, text, stat); }
void K42CN4(int32_t id, FText text, int32_t& stat) { kind42ClassName(id, 4, text, stat); }

int32_t K42CL1() { return kind42ClassCount(1); }
int32_t K42CL2() { return kind42ClassCount(2); }
int32_t K42CL3() { return kind42ClassCount(3); }
int32_t K42CL4() { return kind42ClassCount(4); }

int32_t GRIDLG() { return GRIDMD() == 1 ? -1 : 0; }

// For example, a view state of -1 gives code 2, and a state of 0 or 7 gives 1.
int32_t VWSCOD() {
  switch (currentViewState()) {
    case 1: return 3;
    case -1: return 2;
    case 4: return 4;
    default: return 1;
  }
}

void CATX10(int32_t i, FText text) {
  text.fill(' ');
  if (i < 1 || i > IoMode::kTenCodeLines) return;
  codeText(IOMODE.tenCodeLine(i), IoMode::kTenCodes, text);
}

void CATX20(int32_t i, FText text) {
  text.fill(' ');
  if (i < 1 || i > IoMode::kNameSlots) return;
  codeText(IOMODE.nameSlot(i), 20, text);
}

void CATX21(FText text) { CATX20(1, text); }

int32_t IOSWON() { return IOUNIT.journal1Enable == 1 ? -1 : 0; }

}  // namespace kvr
