// SPDX-License-Identifier: MIT
#include "runtime/displaystate.h"

#include <algorithm>

#include "runtime/own/displaystate.h"

namespace kvr {
namespace {

constexpr int32_t kViewMeshCancelled = 1;  // the view state a mesh cancel leaves
constexpr int32_t kRedraw = 2;             // a drawing flag asking for a redraw

// Entry positions 1..10 of DSPSL2, checked against the row size rather than the count in use, so
// setDisplayedSet may write an entry beyond the current count.
bool inDisplayedSets(int32_t j) { return j >= 1 && j <= DspSl2::kEntries; }

}  // namespace

// Worked example: xMin 0, xMax 10, yMin -4, yMax 4 and coordMax 100 give the centre (5, 0) and a
// distance of 200.
void centreView(float xMin, float xMax, float yMin, float yMax, float coordMax) {
  ViewWords& view = gDspSta.state.view;
  view.centreX = (xMin + xMax) / 2.0f;
  view.centreY = (yMin + yMax) / 2.0f;
  view.distance = 2.0f * coordMax;
}

void clearDisplayFilters() {
  gDspSta.elementFilter = 0;
  gDspSta.displacementSwitch = 0;
}

// The caller must pass the returned value to resumeDisplacements; otherwise the switch stays 0
// after the test.
int32_t suspendDisplacements() {
  const int32_t held = gDspSta.displacementSwitch;
  gDspSta.displacementSwitch = 0;
  return held;
}

void resumeDisplacements(int32_t held) { gDspSta.displacementSwitch = held; }

// A selector outside 1..10 yields nullptr from validityWord and is skipped.
void voidPicture() {
  for (int32_t s : gDspSta.validitySelectors) {
    if (int32_t* w = gDspSta.validityWord(s)) *w = 0;
  }
  gDspSta.picture = 0;
}

void clearDrawingFlag(int32_t g, int32_t w, int32_t k) {
  if (int32_t* flag = gDspOpt.DRWFLG(g, w, k)) *flag = 0;
}

void markItemForRedraw(int32_t g, int32_t w, int32_t k) {
  int32_t* flag = gDspOpt.DRWFLG(g, w, k);
  if (flag != nullptr && *flag != 0) *flag = kRedraw;
}

// Scans only the entries in use and removes just the first match. For count 3 with SET at entry 1,
// entries 2 and 3 move up to 1 and 2 and the count becomes 2. An absent set leaves the list
// untouched.
void removeDisplayedSet(int32_t set) {
  const int32_t n = gDspSl2.entries();
  for (int32_t j = 1; j <= n; ++j) {
    if (gDspSl2.setNumber(j) != set) continue;
    for (int32_t k = j + 1; k <= n; ++k) {
      gDspSl2.setNumber(k - 1) = gDspSl2.setNumber(k);
      gDspSl2.memberCount(k - 1) = gDspSl2.memberCount(k);
      gDspSl2.typeWord(k - 1) = gDspSl2.typeWord(k);
      gDspSl2.blockWord(k - 1) = gDspSl2.blockWord(k);
    }
    gDspSl2.count = n - 1;
    return;
  }
}

void setDisplayedSet(int32_t j, int32_t type, int32_t block, int32_t members) {
  if (!inDisplayedSets(j)) return;
  gDspSl2.typeWord(j) = type;
  gDspSl2.blockWord(j) = block;
  gDspSl2.memberCount(j) = members;
}

// The current window word is range-checked before indexing GFXDFS.
int32_t currentViewState() {
  const int32_t w = gDspSta.currentWindow;
  return w >= 0 && w < GfxDfs::kWindows ? gGfxDfs.state(w) : 0;
}

void markViewMeshCancelled() {
  const int32_t w = gDspSta.currentWindow;
  if (w >= 0 && w < GfxDfs::kWindows) gGfxDfs.state(w) = kViewMeshCancelled;
}

void recordUndoCopies(std::span<const int32_t, WinSta::kUndoArrays> arrays) {
  std::copy(arrays.begin(), arrays.end(), gWinSta.undoArrays.begin());
}

void switchUndoOff() { gWinSta.undoOn = 0; }

void setViewMatrices(const Matrix4& view, const Matrix4& view2) {
  gViewMt.view = view;
  gViewMt.view2 = view2;
}

}  // namespace kvr
