// SPDX-License-Identifier: MIT
#include "dbinterface/dbside.h"

#include <algorithm>
#include <string_view>

#include "dbinterface/diblocks.h"
#include "dbinterface/own/diblocks.h"
#include "modeldb/dbhold.h"
#include "modeldb/dbopen.h"
#include "modeldb/dbprobe.h"
#include "runtime/codtxt.h"
#include "runtime/filtyp.h"
#include "runtime/iounit.h"

namespace kvr {

bool modelFilesExist(FText name) {
  const int32_t n = std::min(textExtent(name), Dictl::kModelNameCodes);
  FixedText probe(n, name.view().substr(0, static_cast<std::size_t>(n)));
  int32_t geoGens = 0;
  int32_t geoExists = 0;
  int32_t modelGens = 0;
  int32_t exists = 0;
  DBPROB(probe, n, geoGens, geoExists, modelGens, exists);
  // Only DBPROB's last answer decides: the generation counts and the geometry flag it also gives
  // are not looked at, and only the value 1 counts as present.
  return exists == 1;
}

std::span<const int32_t> givenModelCodes() { return gDictl.modelGiven.words; }

bool currentModelFilesExist() {
  FixedText name(Dictl::kModelNameCodes);
  // The stored character codes become a fixed text of kModelNameCodes characters, which
  // modelFilesExist then cuts to the name's extent.
  CODTXT(givenModelCodes(), Dictl::kModelNameCodes, name);
  return modelFilesExist(name);
}

void releaseDatabase() {
  // One open file, index or data, is enough for DBCLOS to run.
  if (IOUNIT.openFlag(kIndexFileType) == 0 && IOUNIT.openFlag(kDataFileType) == 0) return;
  DBCLOS();
}

}  // namespace kvr
