// SPDX-License-Identifier: MIT
// The display state: its reset, and its save into and restore from the window slots.
#include <algorithm>

#include "runtime/codtxt.h"
#include "runtime/displaystate.h"
#include "runtime/fileutil.h"
#include "runtime/hostcb.h"
#include "runtime/own/displaystate.h"
#include "runtime/own/slttab.h"
#include "runtime/slttab.h"
#include "runtime/startup.h"

namespace kvr {
namespace {

// The modes of DSPRST: 1 resets the slot table, every slot and the current state, 2 resets only
// the current state, 3 saves the current state under a key, and 4 brings back a saved key's view.
constexpr int32_t kResetAll = 1;
constexpr int32_t kResetCurrent = 2;
constexpr int32_t kSave = 3;
constexpr int32_t kRestore = 4;
// The window defaults that resetCurrent writes into the current state.
constexpr std::array<int32_t, 3> kWindowDefaults = {5, 4, 0};

// Blanks every part of a stored copy: the title takes kBlankCode, the work texts take spaces and
// every other field is zeroed, including the view.
void clearCopy(DisplayCopy& copy) {
  copy.words = {};
  copy.windowDefaults = {};
  copy.title.fill(kBlankCode);
  for (auto& text : copy.workTexts) text.fill(' ');
  copy.workWords = {};
  copy.view = {};
}

// Resets the current state without touching its view, so a view brought back by restore survives a
// mode-2 reset.
void resetCurrent() {
  DisplayCopy& state = gDspSta.state;
  BLKCOD(state.title, 1, DisplayCopy::kTitleCodes);
  state.windowDefaults = kWindowDefaults;
  for (auto& text : state.workTexts) text.fill(' ');
  state.workWords = {};
  gDspSel.counts = {};
  gDspSel.lists = {};
  gDspSl2 = {};
}

// Empties the slot table and every slot, then resets the current state last so it matches the
// cleared slots.
void resetAll() {
  gSltTab.current = 0;
  gSltTab.companion = 1;
  gSltTab.keys = {};
  gSltTab.ages = {};
  gSltTab.furtherWords = {};
  gSltTab.count = 0;
  gSltTab.blankTextsOfAllSlots();
  for (SlotDisplay& slot : gWinSta.slots) {
    clearCopy(slot.state);
    slot.counts = {};
    slot.lists = {};
  }
  resetCurrent();
}

// The slot that saves KEY: its own, else the first free one, else, with every slot
// holding another key, the one saved longest ago.
int32_t slotFor(int32_t key) {
  int32_t s = 0;
  SLTFND(key, s);
  if (s != 0) return s;
  SLTFND(0, s);
  if (s != 0) {
    // The count rises only when a free slot is taken, so reusing a key's own slot or the oldest
    // slot leaves it unchanged.
    ++gSltTab.count;
    return s;
  }
  // The table has no free slot: reuse the oldest rather than write past the table.
  s = 1;
  for (int32_t t = 2; t <= SlotTable::kSlots; ++t) {
    // save gives the newest slot age 1 and ages the others, so the largest age marks the slot
    // saved longest ago.
    if (gSltTab.age(t) > gSltTab.age(s)) s = t;
  }
  return s;
}

void save(int32_t key) {
  const int32_t s = slotFor(key);
  gSltTab.key(s) = key;
  const int32_t old = gSltTab.age(s);
  // Age 1 means the slot is already the newest, so nothing moves. Otherwise each other held slot
  // younger than OLD ages by one; OLD 0 (a fresh slot) ages all of them. For example, ages A=1,
  // B=2, C=3 with C saved again give A=2, B=3, C=1.
  if (old != 1) {
    for (int32_t t = 1; t <= SlotTable::kSlots; ++t) {
      if (t == s || gSltTab.key(t) == 0) continue;
      if (old == 0 || gSltTab.age(t) < old) ++gSltTab.age(t);
    }
    gSltTab.age(s) = 1;
  }
  SlotDisplay& slot = gWinSta.slot(s);
  slot.state = gDspSta.state;
  slot.counts = gDspSel.counts;
  slot.lists = gDspSel.lists;
}

void restore(int32_t key) {
  int32_t s = 0;
  SLTFND(key, s);
  if (s == 0) return;
  // Only the view comes back; the rest of the current state stays as it is.
  gDspSta.state.view = gWinSta.slot(s).state.view;
}

void nameFromTitle(Viewport& p) {
  std::copy_n(gDspSta.state.title.begin(), Viewport::kNameCodes, p.name.begin());
}

// For example, slot 2 and viewport 3 give 100*2+3+1 = 204.
int32_t viewportId(int32_t v) { return 100 * gSltTab.current + v + 1; }

}  // namespace

void VWPSET(int32_t mode, int32_t v, int32_t source) {
  // V is zero-based, so kViewports itself is out of range.
  if (v < 0 || v >= VwpTab::kViewports) return;
  Viewport& p = gVwpTab.viewport(v);
  switch (mode) {
    case 1:
      p.name.fill(kBlankCode);
      p.directoryText().fill(' ');
      p.status = 0;
      p.words = {};
      HCDSPF(viewportId(v), p.status);
      break;
    case 2:
    case 3:
      nameFromTitle(p);
      CURDIR(p.directoryText());
      p.status = mode == 2 ? -1 : 1;
      break;
    case 4: {
      if (source < 0 || source >= VwpTab::kViewports) return;
      const int32_t old = p.status;
      // The host is told the status the viewport had before the copy, then the status it takes
      // from SOURCE.
      p = gVwpTab.viewport(source);
      HCDSPF(viewportId(v), old);
      HCDSPF(viewportId(v), p.status);
      break;
    }
    case 5:
      p.name.fill(kBlankCode);
      CURDIR(p.directoryText());
      p.status = 3;
      break;
    case 6:
      nameFromTitle(p);
      CURDIR(p.directoryText());
      p.status = 4;
      break;
    default: break;
  }
}

void DSPRST(int32_t mode, int32_t key) {
  switch (mode) {
    case kResetAll: resetAll(); break;
    case kResetCurrent: resetCurrent(); break;
    case kSave:
      // Free slots hold key 0, so key 0 is ignored rather than saved or looked up.
      if (key != 0) save(key);
      break;
    case kRestore:
      if (key != 0) restore(key);
      break;
    default: break;
  }
}

// Returns the first matching slot and 0 when none matches, so with KEY 0 it finds the first free
// slot.
void SLTFND(int32_t key, int32_t& slot) {
  slot = 0;
  for (int32_t s = 1; s <= SlotTable::kSlots; ++s) {
    if (gSltTab.key(s) == key) {
      slot = s;
      return;
    }
  }
}

}  // namespace kvr
