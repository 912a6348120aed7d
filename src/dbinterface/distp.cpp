// SPDX-License-Identifier: MIT
#include "dbinterface/distp.h"

#include <span>
#include <string_view>

#include "dbinterface/dbside.h"
#include "dbinterface/dibld.h"
#include "dbinterface/diblocks.h"
#include "dbinterface/dilim.h"
#include "dbinterface/dimsg.h"
#include "dbinterface/dineu.h"
#include "dbinterface/dipnr.h"
#include "dbinterface/keptpages.h"
#include "dbinterface/ldframe.h"
#include "dbinterface/own/diblocks.h"
#include "dbinterface/roadstop.h"
#include "dbinterface/tempunit.h"
#include "dbinterface/tmpstream.h"
#include "kvr7dbio.h"
#include "modeldb/ctlrec.h"
#include "modeldb/dbhold.h"
#include "modeldb/dbopen.h"
#include "runtime/codtxt.h"
#include "runtime/filtyp.h"
#include "runtime/fouvre.h"
#include "runtime/iounit.h"

namespace kvr {
namespace {

constexpr int32_t kBadLevel = 45;
constexpr int32_t kModelFirst = 46;
constexpr int32_t kUnknownUnit = 211;

// Clean-up levels.
constexpr int32_t kAbandonDataset = 1;
constexpr int32_t kAbandonModel = 2;

// The model open mode of an append: its files existed before and are never deleted.
constexpr int32_t kAppendMode = 2;

// The coordinates and topology states when none of their records stands in the model.
constexpr int32_t kNotEntered = 0;

// The file-type opener's deletion: form 3, the existing file opened (|mode| 2) and closed
// with delete.
constexpr int32_t kDeleteForm = 3;
constexpr int32_t kDeleteExisting = -2;
constexpr int32_t kLockForget = 2;

void report(int32_t& ierr, int32_t code, std::string_view routine, int32_t kind,
            int32_t number = 0, std::string_view name = {}) {
  ierr = code;
  FixedText routnm(6, routine);
  FixedText text(static_cast<int32_t>(name.size()), name);
  DIMSG(ierr, routnm, kind, text, number);
}

void inform(std::string_view routine, std::string_view text, int32_t kind, int32_t number,
            FText name = {}) {
  FixedText routnm(6, routine);
  FixedText line(kDiTextLength, text);
  DIINF(routnm, line, kind, name, number);
}

// Unit K's dataset abandoned: its words, message count and flag cleared, its stream
// started again.
void abandonDataset(int32_t k) {
  gDistat.messageCount(k) = 0;
  clearUnitDataset(k);
  gDistat.clearErrorFlag(k);
  endStream(k);
}

bool anyUnitInError() {
  for (int32_t k = 1; k <= gDictl.itfnum && k <= kMaxTempUnits; ++k) {
    if (gDistat.errorFlag(k) != kUnitFlagNone) return true;
  }
  return false;
}

// The number of codes of the model's given name the file-type opener takes: up to its
// last non-blank code, all of them when it is blank.
int32_t givenNameCount(std::span<const int32_t> codes) {
  int32_t n = static_cast<int32_t>(codes.size());
  while (n > 0 && codes[static_cast<std::size_t>(n - 1)] == kBlankCode) --n;
  return n == 0 ? static_cast<int32_t>(codes.size()) : n;
}

bool modelFileRemains(int32_t type, std::span<const int32_t> codes, int32_t count) {
  int32_t exists = 0;
  FOUVRE(-type, codes, count, 0, 0, exists);
  return exists == 1;
}

// Deletes the index and data files of the model being created or built. The database is
// closed first (its lock released, its files closed), so that nothing is left open on
// files that are gone: a later release would otherwise read a page of a deleted file.
// Both deletions are tried; false (299 reported) when either file remains.
bool deleteModelFiles(int32_t& ierr) {
  if (IOUNIT.openFlag(kIndexFileType) != 0) DBCNTW();
  releaseDatabase();
  const std::span<const int32_t> codes = givenModelCodes();
  const int32_t count = givenNameCount(codes);
  int32_t status = 0;
  FOUVRE(kIndexFileType, codes, count, kDeleteForm, kDeleteExisting, status);
  FOUVRE(kDataFileType, codes, count, kDeleteForm, kDeleteExisting, status);
  // The first file matters as much as the second: a lone index file would refuse the
  // next create of the model.
  if (modelFileRemains(kIndexFileType, codes, count) ||
      modelFileRemains(kDataFileType, codes, count)) {
    report(ierr, KVR_IERR_NOT_DETECTED, "DIERR", kDiName, 0, "FOUVRE  ");
    return false;
  }
  int32_t unused = 0;
  DBLOCK(kLockForget, unused);
  gDistat.databaseOpen = 0;
  return true;
}

void abandonModel(int32_t& ierr) {
  const bool deleteFiles = gDictl.luopt != kOutputNeutral && gDistat.modelActive == 1 &&
                           gDistat.openedMode != kAppendMode && gDistat.databaseOpen == 1 &&
                           anyUnitInError();
  if (deleteFiles && !deleteModelFiles(ierr)) return;
  // The load cases this run added to the model are not whole: the close that releases the
  // model must not mark them in use.
  abandonLoadCases();

  // The header the model was accepted under and the database session stay: the database
  // may still be open (an append, or no unit in error), and the next header releases it and
  // needs the session DIDBI opened. The model's name stays for the line below.
  const int32_t header = gDistat.modelState;
  const int32_t ready = gDistat.databaseReady;
  clearModelState();
  gDistat.modelState = header;
  gDistat.databaseReady = ready;
  restartStreams();
  FixedText name(Dictl::kModelNameCodes);
  CODTXT(gDictl.modelName.words, Dictl::kModelNameCodes, name);
  inform("DIERR", "WHOLE MODEL ABANDONED", kDiName, 0, name);
}

// The whole model abandoned by the stop: IERR becomes the error that blocked every unit,
// unless an error of the stop's own stands in it. A stop that lost a model never answers 0.
void abandonForStop(int32_t& ierr, int32_t iunt) {
  const int32_t cause = gDistat.modelFailure;
  int32_t cleanup = 0;
  DIERR(kAbandonModel, cleanup, iunt);
  if (ierr == 0) ierr = cleanup != 0 ? cleanup : cause;
}

// The model being created lacks its coordinates or its topology in the database it
// opened: the host never had them processed, or their dataset was dropped or cleaned up.
// A model whose database was never opened has nothing of them either; the display build
// refuses it as it stands.
bool meshMissing() {
  if (gDistat.databaseOpen != 1) return false;
  int32_t nodes = 0;
  int32_t elements = 0;
  DSDIRF(kNodeDataset, nodes);
  DSDIRF(kElementDataset, elements);
  return nodes <= 0 || elements <= 0;
}

// DISTP steps 3 and 4: the datasets still open are processed and the units in error
// cleaned. True when the model was abandoned, which ends them. At the host's end
// (PROCESS false) a dataset without an error is not processed but dropped: only datasets
// the host had processed with DILIM count.
bool processOpenDatasets(int32_t& ierr, bool process = true) {
  const auto errorFound = [](int32_t iunt) {
    inform("DISTP", "ERROR FOUND IN DATASET ON UNIT (IUNT)", kDiNumber, iunt);
  };
  int32_t cleanup = 0;  // the clean-up's own status does not reach DISTP's
  for (int32_t k = 1; k <= gDictl.itfnum && k <= kMaxTempUnits; ++k) {
    if (gDistat.datasetKey(k) == 0) continue;
    const int32_t iunt = gDictl.tempUnit(k);
    gDistat.currentUnit = k;
    inform("DISTP", "A DATASET IS STILL ACTIVE ON UNIT (IUNT)", kDiNumber, iunt);
    if (!process && gDistat.errorFlag(k) == kUnitFlagNone) {
      inform("DISTP", "DATASET NOT PROCESSED, DROPPED ON UNIT (IUNT)", kDiNumber, iunt);
      gDictl.nodeCount = 0;
      gDictl.elementCount = 0;
      abandonDataset(k);
      continue;
    }
    inform("DISTP", "ATTEMPTING TO PROCESS DATASET ON UNIT (IUNT)", kDiNumber, iunt);
    if (gDistat.errorFlag(k) == kUnitFlagNone) DILIM(ierr, iunt);
    if (gDistat.errorFlag(k) == kUnitFlagNone) continue;
    errorFound(iunt);
    if (gDistat.errorFlag(k) == kUnitFlagDataset) DIERR(kAbandonDataset, cleanup, iunt);
    if (gDistat.errorFlag(k) == kUnitFlagModel) {
      abandonForStop(ierr, iunt);
      return true;
    }
  }
  for (int32_t k = 1; k <= gDictl.itfnum && k <= kMaxTempUnits; ++k) {
    const int32_t flag = gDistat.errorFlag(k);
    if (flag == kUnitFlagNone) continue;
    const int32_t iunt = gDictl.tempUnit(k);
    if (flag == kUnitFlagModel) {
      // Every unit is blocked, none holding a dataset: the line names the unit that held
      // the dataset the error refused, and none where it refused no unit's (a header for
      // an unknown unit).
      const int32_t failed = gDistat.failedUnit;
      if (failed >= 1 && failed <= gDictl.itfnum) errorFound(gDictl.tempUnit(failed));
      abandonForStop(ierr, iunt);
      return true;
    }
    errorFound(iunt);
    DIERR(flag, cleanup, iunt);
  }
  return false;
}

// The end common to every session: the state cleared, the road uninitialised, every
// stream started again (a session started again begins every stream empty, whatever this
// one left on it).
void endSession() {
  dropRoadModel();
  clearWritingState();
  gDistat.initialised = 0;
  gDistat.databaseOpen = 0;
  forgetStoredNodes();
  restartStreams();
}

// The neutral text file's last line, " 9999", flushed to the file; IERR 299 with "LUNEU"
// when the file refuses it.
void endNeutralFile(int32_t& ierr) {
  // A file left unfinished by an earlier run is cut back before its last line follows.
  if (cutBackNeutralFile() >= 0 && ierr == 0) {
    report(ierr, KVR_IERR_NOT_DETECTED, "DISTP", kDiName, 0, "LUNEU");
  }
  if (writeNeutralEnd() != kNeutralOk) report(ierr, KVR_IERR_NOT_DETECTED, "DISTP", kDiName, 0, "LUNEU");
}

// DISTP after a stop ended the run: the stop's clean-up closed the database and blocked
// every unit, so no dataset is processed and no model abandoned (its files stay as the
// disk last took them). The database session and the neutral text file end as usual;
// IERR is the stop's code.
void endStoppedSession(int32_t& ierr) {
  ierr = gDistat.stopCode;
  if (gDistat.initialised == 1) {
    if (gDictl.luopt != kOutputNeutral) {
      releaseDatabase();
      DBENDS();
    }
    // The stop's code is the answer; a refused last line still has its own line.
    int32_t neutral = 0;
    if (gDictl.luopt != kOutputDatabase) endNeutralFile(neutral);
  }
  endSession();
}

}  // namespace

void DIERR(int32_t ilevel, int32_t& ierr, int32_t iunt) {
  if (refusedAfterStop(ierr)) return;
  int32_t k = 0;
  if (ilevel != kAbandonModel) {
    k = findTempUnit(iunt);
    if (k == 0) {
      report(ierr, kUnknownUnit, "DIERR", kDiNumber, iunt);
      gDistat.blockModel(ierr);
      return;
    }
    gDistat.currentUnit = k;
  }
  ierr = 0;
  if (ilevel != kAbandonDataset && ilevel != kAbandonModel) {
    return report(ierr, kBadLevel, "DIERR", kDiNumber, ilevel);
  }
  if (gDistat.initialised != 1) return report(ierr, KVR_IERR_NOT_STARTED, "DIERR", kDiNoValue);
  if (ilevel == kAbandonModel) return abandonModel(ierr);

  const int32_t flag = gDistat.errorFlag(k);
  if (flag == kUnitFlagModel) return report(ierr, kModelFirst, "DIERR", kDiNoValue);
  gDictl.nodeCount = 0;
  gDictl.elementCount = 0;
  abandonDataset(k);
  if (flag == kUnitFlagNone) inform("DIERR", "NO ERROR ON UNIT (IUNT)", kDiNumber, iunt);
  inform("DIERR", "ABANDONED DATASET AND ERROR CLEANUP ON UNIT (IUNT)", kDiNumber, iunt);
}

namespace {

// DISTP, or its run at the host's end or the library's unload (HOSTEND), which processes
// no dataset the host left.
void endRun(int32_t& ierr, bool hostEnd) {
  if (gDistat.stopCode != 0) return endStoppedSession(ierr);
  if (gDistat.initialised != 1) return report(ierr, KVR_IERR_NOT_STARTED, "DISTP", kDiNoValue);
  ierr = 0;
  if (hostEnd) {
    inform("DISTP", "RUN ENDED AT EXIT OR UNLOAD WITHOUT DLL_DISTP", kDiNoValue, 0);
    // The host may have meant to send more of the load cases it leaves.
    keepLoadCasesAtHostEnd();
  }
  const bool database = gDictl.luopt != kOutputNeutral;
  const bool abandoned = processOpenDatasets(ierr, !hostEnd);
  // Every dataset is read: the memory of the streams goes back before the display build.
  releaseHeldStreams();

  if (database) {
    if (!abandoned && gDistat.displayBuildPending == 1) {
      inform("DISTP", "DISPLAY DATASETS FOR LAST MODEL NOT BUILT", kDiNoValue, 0);
      // At the host's end a create without its mesh is refused as one whose mesh was
      // never entered (43), before the build would print a line of its own, and goes
      // with the files it had begun.
      const bool noMesh = hostEnd && meshMissing();
      if (noMesh) {
        gDistat.coordinatesState = kNotEntered;
        gDistat.topologyState = kNotEntered;
      }
      int32_t status = 0;
      DIBLD(status);
      if (status != 0) {
        // The model is lost with the build, also one refused before it began (43: no
        // topology or no coordinates): the refusal blocks every unit, so that the files
        // of a create go with the model, and the stop answers it.
        gDistat.blockModel(status);
        abandonForStop(ierr, 0);
      }
    }
    releaseDatabase();
    DBENDS();
  }
  // With neutral output the datasets above are written before the file's last line.
  if (gDictl.luopt != kOutputDatabase) endNeutralFile(ierr);
  endSession();
}

}  // namespace

void DISTP(int32_t& ierr) { endRun(ierr, false); }

void endRunAtHostEnd(int32_t& ierr) { endRun(ierr, true); }

int32_t writingRoadEnd(const GuestStop& stop) {
  // The end of a stopped run that meets the failure again (memory that stays short) would
  // write the run's stop line a second time.
  const int32_t code = gDistat.stopCode != 0 ? stoppedRoadStop(stop) : writingRoadStop(stop);
  int32_t ierr = 0;
  try {
    DISTP(ierr);
  } catch (...) {
    // The end stopped too: the road stays stopped, and the next DIINI starts it again.
  }
  return code;
}

}  // namespace kvr
