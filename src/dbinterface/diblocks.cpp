// SPDX-License-Identifier: MIT
#include "dbinterface/diblocks.h"
#include "dbinterface/own/diblocks.h"

namespace kvr {

void clearUnitDataset(int32_t k) {
  Distat& s = gDistat;
  s.datasetKey(k) = 0;
  s.datasetComplete(k) = 0;
  s.lastId(k) = 0;
  s.processing(k) = {};
  s.results(k) = {};
  s.valuesPerRecord(k) = 0;
  s.entityHeaderEntered(k) = 0;
  s.groupStarted(k) = 0;
  s.setHeaderWritten(k) = 0;
  s.localAxisHeaderEntered(k) = 0;
  s.localAxisRepeats(k) = 0;
  s.processing2(k) = {};
  gDictl.ncomps(k) = 0;
  gDictl.numvar(k) = 0;
  gDictl.variants(k) = {};
  gDiunit.components(k) = {};
  gDictl.unitModelName(k).words.fill(gDiblnk);
  gDictl.unitModelGiven(k).words.fill(gDiblnk);
}

void clearModelState() {
  // Copying a default Distat resets every other word as well, including each unit's error flag and
  // message count, databaseReady and stopCode; only these four carry over.
  Distat fresh;
  fresh.initialised = gDistat.initialised;
  fresh.currentUnit = gDistat.currentUnit;
  fresh.databaseOpen = gDistat.databaseOpen;
  fresh.openedMode = gDistat.openedMode;
  gDistat = fresh;
  // Still needed after the reset, because clearUnitDataset also clears each unit's words in DICTL
  // and DIUNIT, which the fresh Distat does not touch.
  for (int32_t k = 1; k <= kMaxTempUnits; ++k) clearUnitDataset(k);
  gDictl.nodeCount = 0;
  gDictl.elementCount = 0;
}

void clearWritingState() {
  clearModelState();
  Dictl& c = gDictl;
  c.processing = {};
  // Names are filled with the blank code, not zeros, so a cleared name reads as blank.
  c.modelName.words.fill(gDiblnk);
  c.modelGiven.words.fill(gDiblnk);
}

}  // namespace kvr
