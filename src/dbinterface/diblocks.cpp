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

void clearWritingState() {
  Distat& s = gDistat;
  s.modelActive = 0;
  s.modelState = 0;
  s.displayBuildPending = 0;
  s.coordinatesState = 0;
  s.topologyState = 0;
  s.databaseReady = 0;
  s.modelFailure = 0;
  s.failedUnit = 0;
  s.stopCode = 0;
  for (int32_t k = 1; k <= kMaxTempUnits; ++k) {
    s.messageCount(k) = 0;
    s.clearErrorFlag(k);
    clearUnitDataset(k);
  }

  Dictl& c = gDictl;
  c.nodeCount = 0;
  c.elementCount = 0;
  c.processing = {};
  c.modelName.words.fill(gDiblnk);
  c.modelGiven.words.fill(gDiblnk);
}

}  // namespace kvr
