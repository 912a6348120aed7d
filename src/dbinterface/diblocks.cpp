// SPDX-License-Identifier: MIT
#include "dbinterface/diblocks.h"
#include "dbinterface/own/diblocks.h"

namespace kvr {

void clearUnitDataset(int32_t k) {
  Distat& s = DISTAT;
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
  DICTL.ncomps(k) = 0;
  DICTL.numvar(k) = 0;
  DICTL.variants(k) = {};
  DIUNIT.components(k) = {};
  DICTL.unitModelName(k).words.fill(DIBLNK);
  DICTL.unitModelGiven(k).words.fill(DIBLNK);
}

void clearModelState() {
  Distat fresh;
  fresh.initialised = DISTAT.initialised;
  fresh.currentUnit = DISTAT.currentUnit;
  fresh.databaseOpen = DISTAT.databaseOpen;
  fresh.openedMode = DISTAT.openedMode;
  DISTAT = fresh;
  for (int32_t k = 1; k <= kMaxTempUnits; ++k) clearUnitDataset(k);
  DICTL.nodeCount = 0;
  DICTL.elementCount = 0;
}

void clearWritingState() {
  clearModelState();
  Dictl& c = DICTL;
  c.processing = {};
  c.modelName.words.fill(DIBLNK);
  c.modelGiven.words.fill(DIBLNK);
}

}  // namespace kvr
