// SPDX-License-Identifier: MIT
// The operations of MODCNT and MODSTA for the floors above the model database.
#include "modeldb/modcnt.h"

#include "modeldb/geosta.h"

namespace kvr {

void cancelMeshRun() {
  MODCNT.word(kCntHighestElement) = MODCNT.word(kCntSavedElements);
  MODCNT.word(kCntHighestNode) = MODCNT.word(kCntSavedNodes);
  MODCNT.word(kCntMeshState) = 0;
  MODCNT.word(kCntMeshStamp) = MODCNT.word(kCntSavedMeshStamp);
  MODCNT.word(kCntMeshOpen) = 0;
}

void countDeletedSet() { ++MODCNT.word(kCntDelSets); }

void clearTargetCounts() {
  for (int32_t k = kCntLoadTargets; k <= kCntTargetsSpare; ++k) MODCNT.word(k) = 0;
}

void countTargetRecord(int32_t run) { ++MODCNT.word(run); }

ModelFigures modelFigures() {
  ModelFigures f;
  highestNumbers(f.highestNode, f.highestElement);
  f.tolerance = currentModelTolerance();
  return f;
}

void resetModelCounts() {
  MODCNT = {};
  MODSTA = {};
}

}  // namespace kvr
