// SPDX-License-Identifier: MIT
// The operations of MODCNT and MODSTA for the floors above the model database.
#include "modeldb/modcnt.h"

#include "modeldb/geosta.h"
#include "modeldb/own/modcnt.h"

namespace kvr {

// Undoes a mesh run's counts: the highest element and node numbers and the mesh stamp return to
// their saved words, and the mesh state and open words go to 0.
void cancelMeshRun() {
  gModCnt.word(kCntHighestElement) = gModCnt.word(kCntSavedElements);
  gModCnt.word(kCntHighestNode) = gModCnt.word(kCntSavedNodes);
  gModCnt.word(kCntMeshState) = 0;
  gModCnt.word(kCntMeshStamp) = gModCnt.word(kCntSavedMeshStamp);
  gModCnt.word(kCntMeshOpen) = 0;
}

void countDeletedSet() { ++gModCnt.word(kCntDelSets); }

void clearTargetCounts() {
  // Both bounds are inclusive, so every word from the first target count through the spare one is
  // zeroed.
  for (int32_t k = kCntLoadTargets; k <= kCntTargetsSpare; ++k) gModCnt.word(k) = 0;
}

// RUN is used directly as the word number to count in.
void countTargetRecord(int32_t run) { ++gModCnt.word(run); }

ModelFigures modelFigures() {
  ModelFigures f;
  highestNumbers(f.highestNode, f.highestElement);
  f.tolerance = currentModelTolerance();
  return f;
}

void resetModelCounts() {
  gModCnt = {};
  gModSta = {};
}

}  // namespace kvr
