// SPDX-License-Identifier: MIT
#include "dbinterface/dihed2.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "dbinterface/datasetkey.h"
#include "dbinterface/dbside.h"
#include "dbinterface/dibld.h"
#include "dbinterface/diblocks.h"
#include "dbinterface/dimsg.h"
#include "dbinterface/direcs.h"
#include "dbinterface/distp.h"
#include "dbinterface/ldframe.h"
#include "dbinterface/own/diblocks.h"
#include "dbinterface/roadstop.h"
#include "dbinterface/tempunit.h"
#include "dbinterface/tmpstream.h"
#include "kvr7dbio.h"
#include "modeldb/dbopen.h"
#include "runtime/codtxt.h"

namespace kvr {
namespace {


// Opcodes of a model header, and the model states they leave.
constexpr int32_t kCreate = 1;
constexpr int32_t kAppend = 2;
constexpr int32_t kBuild = 3;

// Coordinates and topology states.
constexpr int32_t kNotEntered = 0;
constexpr int32_t kBeingEntered = 1;
constexpr int32_t kEntered = 2;

// The code of a display build that failed in one of its steps.
constexpr int32_t kBuildFailed = 223;

// The characters of a load-case name that must not all be blank.
constexpr int32_t kLoadCaseNameChars = 6;

// DIKEYS holds the dataset keys, each the public header's constant, in its stored order.
static_assert([] {
  if (DIKEYS.size() != kDatasetKeys.size()) return false;
  for (size_t i = 0; i < DIKEYS.size(); ++i) {
    if (DIKEYS[i] != number(kDatasetKeys[i])) return false;
  }
  return true;
}());

// One call of DIHED2: its IERR, its unit index once found, and the name as the header
// record holds it (upper-cased, cut at 20), for the lines that show it.
class HeaderCall {
 public:
  HeaderCall(int32_t& ierr, FText name) : ierr_(ierr), shownName_(kHeaderNameCodes) {
    textCodes(name, nameCodes_, true);
    textCodes(name, givenCodes_, false);
    CODTXT(nameCodes_, kHeaderNameCodes, shownName_);
  }

  // Refuses the header with CODE, no value or a number, raising the unit's flag to FLAG
  // (0 none).
  void refuse(int32_t code, int32_t flag) { report(code, flag, kDiNoValue, 0); }
  void refuse(int32_t code, int32_t flag, int32_t number) {
    report(code, flag, kDiNumber, number);
  }
  // Refuses a model header with CODE, showing its name.
  void refuseWithName(int32_t code) {
    ierr_ = code;
    FixedText routnm(6, "DIHED2");
    DIMSG(ierr_, routnm, kDiName, shownName_, 0);
  }

  void inform(std::string_view text, bool withName) {
    FixedText routnm(6, "DIHED2");
    FixedText line(kDiTextLength, text);
    DIINF(routnm, line, withName ? kDiName : kDiNoValue, shownName_, 0);
  }
  // An information line showing NAME.
  void inform(std::string_view text, const std::string& name) {
    FixedText routnm(6, "DIHED2");
    FixedText line(kDiTextLength, text);
    FixedText shown(static_cast<int32_t>(name.size()), name);
    DIINF(routnm, line, kDiName, shown, 0);
  }

  // Refuses a create or build over a model whose files the live process WRITER writes
  // (0 where it could not be named): 272 naming it, as an append is refused.
  void refuseWritten(int32_t writer) {
    reportLocked(ierr_, "DIHED2", writer > 0 ? -writer : writer);
  }

  // The call answers CODE, whose line was written already.
  void answer(int32_t code) { ierr_ = code; }

  int32_t k = 0;  // the unit index, once found
  const std::array<int32_t, kHeaderNameCodes>& nameCodes() const { return nameCodes_; }
  const std::array<int32_t, kHeaderNameCodes>& givenCodes() const { return givenCodes_; }
  bool nameIsBlank(int32_t chars) const {
    return std::all_of(nameCodes_.begin(), nameCodes_.begin() + chars,
                       [](int32_t c) { return c == kBlankCode; });
  }

 private:
  void report(int32_t code, int32_t flag, int32_t kind, int32_t number) {
    ierr_ = code;
    FixedText routnm(6, "DIHED2");
    FText noName;
    DIMSG(ierr_, routnm, kind, noName, number);
    if (flag != kUnitFlagNone) gDistat.raiseErrorFlag(k, flag);
  }

  int32_t& ierr_;
  std::array<int32_t, kHeaderNameCodes> nameCodes_{};
  std::array<int32_t, kHeaderNameCodes> givenCodes_{};
  FixedText shownName_;
};

// After a create or a build refused over a finished model: what its files hold, the
// model and each load case in use, one line each.
void noteStandingModel(HeaderCall& call, const StandingModel& standing) {
  if (!standing.finished) return;
  call.inform(standing.loadCases.empty() ? "THE MODEL STANDS FINISHED, WITH NO LOAD CASE"
                                         : "THE MODEL STANDS FINISHED, WITH ITS LOAD CASES",
              true);
  for (const std::string& loadCase : standing.loadCases) {
    call.inform("LOAD CASE STANDING IN THE MODEL", loadCase);
  }
}

// The checks of a model header that depend on the model; false when it is refused.
bool acceptModelHeader(HeaderCall& call, int32_t iopcod, FText name, int32_t iunt) {
  const int32_t k = call.k;
  if (gDistat.datasetKey(k) != 0) {
    call.refuse(111, kUnitFlagDataset, iunt);
    return false;
  }
  if (gDictl.luopt == kOutputNeutral) return true;

  if (gDistat.displayBuildPending == 1) {
    call.inform("DISPLAY DATASETS FOR LAST MODEL NOT BUILT", false);
    int32_t status = 0;
    DIBLD(status);
    if (status == kBuildFailed) {
      // The previous model is lost with its failed build: this call answers the build's
      // code, and the header is not taken, since the clean-up freed every unit.
      int32_t cleanup = 0;
      DIERR(2, cleanup, iunt);
      call.answer(cleanup != 0 ? cleanup : status);
      return false;
    }
    // A build refused before it began (no topology or no coordinates) abandons the
    // previous model as well, with the files of its create; this header goes on, unless
    // those files could not be deleted.
    if (status != 0) {
      gDistat.blockModel(status);
      int32_t cleanup = 0;
      DIERR(2, cleanup, iunt);
      if (cleanup != 0) {
        call.answer(cleanup);
        return false;
      }
    }
  }
  if (gDistat.modelState != 0) releaseDatabase();

  // From here the previous model is released: a refused header must not leave it
  // active with its database marked open, or later datasets would go to closed files.
  int32_t code = 0;
  StandingModel standing;
  if (call.nameIsBlank(kHeaderNameCodes)) {
    code = 36;
  } else {
    // The files a killed create or build left would refuse every later one for good.
    if (iopcod != kAppend && replaceUnfinishedModel(call.givenCodes(), &standing)) {
      call.inform("FILES OF A MODEL NEVER FINISHED REPLACED", true);
    }
    const bool exists = modelFilesExist(name);
    if (!exists && iopcod == kAppend) code = 37;
    if (exists && iopcod == kCreate) code = 38;
    if (exists && iopcod == kBuild) code = 39;
    // Files a live process writes are not in the way of this create for good: that
    // process is named, and nobody is told to remove what it writes.
    if (exists && iopcod != kAppend && standing.written) code = KVR_IERR_DATABASE_LOCKED;
  }
  if (code == 0) return true;
  gDistat.modelActive = 0;
  gDistat.databaseOpen = 0;
  if (code == 36) {
    call.refuse(code, kUnitFlagNone);
  } else {
    gDictl.modelName.words = call.nameCodes();
    gDictl.modelGiven.words = call.givenCodes();
    if (code == KVR_IERR_DATABASE_LOCKED) {
      call.refuseWritten(standing.writer);
    } else {
      call.refuseWithName(code);
      noteStandingModel(call, standing);
    }
  }
  return false;
}

// The checks of a coordinates (key 2) or topology (key 3) header.
bool acceptMeshHeader(HeaderCall& call, DatasetKey key, int32_t iopcod) {
  const bool coordinates = key == DatasetKey::Coordinates;
  const int32_t state = coordinates ? gDistat.coordinatesState : gDistat.topologyState;
  int32_t code = 0;
  if (gDistat.modelActive != 1) {
    code = coordinates ? 114 : 119;
  } else if (gDistat.modelState == kAppend) {
    code = coordinates ? 115 : 121;
  } else if (gDistat.modelState == kBuild) {
    code = coordinates ? 116 : 122;
  } else if (state != kNotEntered) {
    code = coordinates ? 117 : 123;
  } else if (iopcod != 1) {
    code = 118;
  }
  if (code == 0) return true;
  call.refuse(code, kUnitFlagDataset);
  return false;
}

// The checks of every other header.
bool acceptDatasetHeader(HeaderCall& call, DatasetKey key, int32_t iopcod) {
  int32_t code = 0;
  if (gDistat.modelState == kBuild && (key == DatasetKey::NodeSet || key == DatasetKey::ElementSet)) {
    code = 124;
  } else if (gDistat.modelState == kBuild && key == DatasetKey::Materials) {
    code = 125;
  } else if (gDistat.modelActive == 0) {
    code = 193;
  } else if (gDistat.coordinatesState != kEntered) {
    code = 126;
  } else if (gDistat.topologyState != kEntered) {
    code = 127;
  } else if (key == DatasetKey::Results && call.nameIsBlank(kLoadCaseNameChars)) {
    code = 128;
  } else if (iopcod != 1) {
    code = 118;
  }
  if (code == 0) return true;
  call.refuse(code, kUnitFlagDataset);
  return false;
}

// The model of an accepted model header becomes the current model.
void openModel(HeaderCall& call, int32_t iopcod) {
  gDistat.modelActive = 1;
  gDictl.modelName.words = call.nameCodes();
  gDictl.modelGiven.words = call.givenCodes();
  gDictl.unitModelName(call.k).words = call.nameCodes();
  gDictl.unitModelGiven(call.k).words = call.givenCodes();
  gDistat.databaseOpen = 0;
  const int32_t state = iopcod == kCreate ? kNotEntered : kEntered;
  gDistat.coordinatesState = state;
  gDistat.topologyState = state;
  gDistat.modelState = iopcod;
  gDistat.displayBuildPending = iopcod == kCreate && gDictl.luopt != kOutputNeutral ? 1 : 0;
  static constexpr std::array<std::string_view, 3> kOpened = {
      "MODEL OPENED TO CREATE", "MODEL OPENED TO APPEND", "MODEL OPENED TO BUILD"};
  call.inform(kOpened[static_cast<std::size_t>(iopcod - 1)], true);
}

}  // namespace

void DIHED2(int32_t ikey, int32_t iopcod, FText name, float hvalue, int32_t hnumbr,
            FText htitle, int32_t hflag, FText htext, int32_t& ierr, int32_t iunt) {
  if (refusedAfterStop(ierr)) return;
  ierr = 0;
  HeaderCall call(ierr, name);
  // Before the road is started no unit is a temporary unit: the cause is the missing
  // start, answered as dll_distp answers it, not the unit.
  if (gDistat.initialised != 1) return call.refuse(KVR_IERR_NOT_STARTED, kUnitFlagNone);

  call.k = findTempUnit(iunt);
  if (call.k == 0) {
    // The line counts against the unit that was current before.
    call.refuse(211, kUnitFlagNone, iunt);
    gDistat.blockModel(ierr);
    return;
  }
  const int32_t k = call.k;
  gDistat.currentUnit = k;

  if (!isDatasetKey(ikey)) return call.refuse(112, kUnitFlagDataset, ikey);
  if (iopcod < kCreate || iopcod > kBuild) return call.refuse(113, kUnitFlagDataset, iopcod);
  if (gDictl.luopt != kOutputNeutral && gDistat.databaseReady != 1) {
    return call.refuse(KVR_IERR_NO_DATABASE, kUnitFlagNone);
  }
  if (gDistat.errorFlag(k) != kUnitFlagNone) return call.refuse(32, kUnitFlagNone);
  // Refused before anything changes: the host opens the unit and sends the header again.
  // Taken, the header and every record behind it would wait in the stream's buffer and
  // be lost unseen.
  if (!tempUnitConnected(k)) {
    return call.refuse(KVR_IERR_UNIT_NOT_CONNECTED, kUnitFlagNone, iunt);
  }

  const DatasetKey key{ikey};
  const bool modelHeader = isModelKey(key);
  if (modelHeader) {
    if (!acceptModelHeader(call, iopcod, name, iunt)) return;
  } else {
    // A second dataset behind the first in one stream would be read back as part of it:
    // only a model header may stand in front of a dataset.
    if (gDistat.datasetKey(k) != 0 && !isModelKey(DatasetKey{gDistat.datasetKey(k)})) {
      return call.refuse(111, kUnitFlagDataset, iunt);
    }
    const bool mesh = key == DatasetKey::Coordinates || key == DatasetKey::Topology;
    if (mesh ? !acceptMeshHeader(call, key, iopcod) : !acceptDatasetHeader(call, key, iopcod)) {
      return;
    }
  }

  headerRecord(gDiunit.record, ikey, opcodeLetter(iopcod), name, hvalue, htitle, hflag, hnumbr,
               htext);
  int32_t flag = 0;
  TMPWRT(gDiunit.record.words(), k, flag);
  if (flag != 0) return call.refuse(KVR_IERR_UNIT_WRITE, kUnitFlagDataset, iunt);

  if (modelHeader) openModel(call, iopcod);
  if (key == DatasetKey::Coordinates) {
    gDistat.coordinatesState = kBeingEntered;
    gDictl.nodeCount = 0;
  } else if (key == DatasetKey::Topology) {
    gDistat.topologyState = kBeingEntered;
    gDictl.elementCount = 0;
  }

  gDistat.datasetComplete(k) = modelHeader ? 1 : 0;
  gDistat.datasetKey(k) = ikey;
  gDistat.groupStarted(k) = 0;
  gDistat.messageCount(k) = 0;
  gDistat.lastId(k) = 0;
  gDistat.processing2(k) = {};
}

}  // namespace kvr
