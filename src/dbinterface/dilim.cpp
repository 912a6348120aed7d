// SPDX-License-Identifier: MIT
#include "dbinterface/dilim.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "dbinterface/datasetkey.h"
#include "dbinterface/dbhdrr.h"
#include "dbinterface/dbside.h"
#include "dbinterface/diblocks.h"
#include "dbinterface/diendrec.h"
#include "dbinterface/dimsg.h"
#include "dbinterface/dineu.h"
#include "dbinterface/dipasm.h"
#include "dbinterface/dipcn.h"
#include "dbinterface/dipes.h"
#include "dbinterface/dipmat.h"
#include "dbinterface/dipnc.h"
#include "dbinterface/dipnnm.h"
#include "dbinterface/dipnr.h"
#include "dbinterface/dipnx.h"
#include "dbinterface/dipres.h"
#include "dbinterface/dipsl.h"
#include "dbinterface/direcs.h"
#include "dbinterface/ldframe.h"
#include "dbinterface/own/diblocks.h"
#include "dbinterface/own/dicnt.h"
#include "dbinterface/own/ldframe.h"
#include "dbinterface/reslvl.h"
#include "dbinterface/roadstop.h"
#include "dbinterface/symtab.h"
#include "dbinterface/tempunit.h"
#include "dbinterface/tmpstream.h"
#include "dbinterface/topcheck.h"
#include "kvr7dbio.h"
#include "modeldb/arrreg.h"
#include "modeldb/cmptrf.h"
#include "modeldb/ctlrec.h"
#include "modeldb/ctlwords.h"
#include "modeldb/dbhold.h"
#include "modeldb/dblevl.h"
#include "modeldb/dbopen.h"
#include "modeldb/dbpage.h"
#include "modeldb/lcfind.h"
#include "modeldb/reghed.h"
#include "runtime/codtxt.h"
#include "runtime/filcls.h"
#include "runtime/ftext.h"
#include "runtime/iounit.h"

namespace kvr {
namespace {

constexpr std::string_view kRoutine = "DILIM";

// Codes of the processing itself.
constexpr int32_t kErrorPending = 32;
constexpr int32_t kModelIncomplete = 35;
constexpr int32_t kIncompleteDataset = 181;
constexpr int32_t kUnknownUnit = 211;
constexpr int32_t kStreamWriteFailed = 224;
constexpr int32_t kNoMemory = 271;

// Model open modes (the opcode of the accepted model header).
constexpr int32_t kCreateMode = 1;
constexpr int32_t kAppendMode = 2;
constexpr int32_t kBuildMode = 3;

// Model-record word 1 of a new database: 1 for a model created, 2 for an assembly built.
constexpr int32_t kCreatedModel = 1;
constexpr int32_t kBuiltModel = 2;

// The registry layout and handle words of the writing road.
constexpr int32_t kRoadHandles = 2;
constexpr int32_t kRoadRegistry = 1;
constexpr int32_t kForceSetUp = 1;

// The third argument of DIPES.
constexpr int32_t kElementSetSelector = 1;
constexpr int32_t kNodeSetSelector = 2;

// DBLOCK mode that asks for the lock holder.
constexpr int32_t kLockQuery = 1;

// The working copies of a dataset header on the database side. Name, opcode letter and
// text are upper-cased, and every blank of the name before its last non-blank character
// becomes "-" (a blank name becomes 20 "-").
struct Header {
  std::array<int32_t, kHeaderRecordWords> words{};
  int32_t key = 0;
  int32_t letter = 0;
  std::array<int32_t, kHeaderNameCodes> name{};
  float value = 0.0f;
  std::array<int32_t, kHeaderTitleCodes> title{};
  int32_t flag = 0;
  int32_t number = 0;
  std::array<int32_t, kHeaderTextCodes> text{};

  int32_t word(int32_t k) const { return words[static_cast<std::size_t>(k - 1)]; }

  void take() {
    key = word(kHeaderKey);
    std::array<int32_t, 1> l = {word(kHeaderLetter)};
    UPCCOD(l, 1, 1);
    letter = l[0];
    copy(kHeaderName, name);
    UPCCOD(name, 1, kHeaderNameCodes);
    int32_t last = kHeaderNameCodes;
    while (last > 0 && name[static_cast<std::size_t>(last - 1)] == kBlankCode) --last;
    if (last == 0) last = kHeaderNameCodes;
    for (int32_t j = 0; j < last; ++j) {
      int32_t& c = name[static_cast<std::size_t>(j)];
      if (c == kBlankCode) c = codeOf('-');
    }
    value = std::bit_cast<float>(word(kHeaderValue));
    copy(kHeaderTitle, title);
    flag = word(kHeaderFlag);
    number = word(kHeaderNumber);
    copy(kHeaderText, text);
    UPCCOD(text, 1, kHeaderTextCodes);
  }

 private:
  template <std::size_t N>
  void copy(int32_t first, std::array<int32_t, N>& to) const {
    for (std::size_t j = 0; j < N; ++j) to[j] = words[static_cast<std::size_t>(first - 1) + j];
  }
};

// What the database side leaves for the rest of the processing.
enum class Next {
  Text,  // on to the text side (LUOPT 3) and the completion
  Stop,  // return now: the unit keeps its dataset
};

// What a model header's opening leaves.
enum class Opening {
  Failed,
  Opened,  // the database is open: the header loop reads on
  Built,   // an assembly was built from the rest of the stream: the dataset is complete
};

// One call of DILIM on unit index K.
class Processing {
 public:
  Processing(int32_t& ierr, int32_t k, int32_t iunt) : ierr_(ierr), k_(k), iunt_(iunt) {}

  void run() {
    if (!closeStream()) return;
    if (gDictl.luopt != kOutputNeutral && databaseSide() == Next::Stop) return;
    if (gDictl.luopt != kOutputDatabase && !textSide()) return;
    complete();
  }

 private:
  // ---- reports
  // Every unit's flag raised to 2: the whole model must be abandoned.
  void blockEveryUnit() { gDistat.blockModel(ierr_, kMaxTempUnits, k_); }
  void failWithUnit(int32_t code) {
    reportLoaderError(ierr_, code, iunt_);
    blockEveryUnit();
  }
  void failWithName(int32_t code, std::string_view name) {
    reportLoaderError(ierr_, code, kRoutine, kDiName, 0, name);
    blockEveryUnit();
  }
  void fail(int32_t code) {
    reportLoaderError(ierr_, code);
    blockEveryUnit();
  }

  // ---- step 2: the end records, the flush
  bool closeStream() {
    EndRecords end;
    endRecords(gDistat.datasetKey(k_), gDistat.results(k_).irtype, gDistat.modelState, end);
    int32_t flag = 0;
    TMPWRT(end.words(), k_, flag);
    if (flag == 0) TMPFLS(k_, flag);
    if (flag == 0) return true;
    failWithUnit(kStreamWriteFailed);
    return false;
  }

  bool readHeader(Header& h) {
    int32_t flag = 0;
    TMPRD(h.words, k_, flag);
    if (flag != 0) {
      failWithUnit(kStreamReadFailed);
      return false;
    }
    h.take();
    return true;
  }

  // ---- steps 4 and 5: the header loop, the model opening, the loader
  Next databaseSide() {
    restartStream(k_);
    Header h;
    for (;;) {
      if (!readHeader(h)) return Next::Stop;
      if (!isModelKey(DatasetKey{h.key})) break;
      const Opening opening = openModel(h);
      if (opening == Opening::Failed) return Next::Stop;
      if (opening == Opening::Built) return Next::Text;
    }
    // A loader would write its pages into files that are not open, and the failed
    // transfer would end the run: the dataset's model header has not been processed.
    if (gDistat.databaseOpen == 0) {
      reportLoaderError(ierr_, KVR_IERR_NO_DATABASE);
      gDistat.raiseErrorFlag(k_, kUnitFlagDataset);
      return Next::Stop;
    }
    // Nothing goes over the pages of a writer that took the model's lock over meanwhile.
    checkWriteLockOwn("DILIM");
    const int32_t status = load(h);
    if (status == 0) return Next::Text;
    ierr_ = status;
    // An element naming a node the model does not have refuses the topology alone: the
    // unit keeps its dataset, nothing of it goes to the neutral text file.
    if (keepModelAfterTopologyRefusal(status, k_)) return Next::Stop;
    blockEveryUnit();
    return gDictl.luopt == kOutputBoth ? Next::Text : Next::Stop;
  }

  Opening openModel(const Header& h) {
    // The previous model's database and named arrays go; so does any component
    // transformation and numbering offset an assembly left in force, which the loaders
    // of a plain model would otherwise apply. The run is done with that model: its load
    // cases are listed by this close, which the open of this header's model would
    // otherwise take for a pass and leave them to the end of the run.
    releaseDatabase();
    holdRoadPages();
    if (REGHED.mode != 0) ARRREL();
    dropComponentTransform();
    setNumberingOffsets(0, 0);
    takeStreamModel();
    // Until this header's database is open, no database is: a failure below must not be
    // taken for one of the model opened before, nor its stored nodes for this one's.
    gDistat.databaseOpen = 0;
    forgetStoredNodes();

    const bool exists = currentModelFilesExist();
    int32_t status = 0;
    if (h.letter == codeOf('A')) {
      if (!exists) return modelFailed("TLBOPN");
      // The files of a create that never finished are the create's to replace: the
      // append that found them would otherwise take a model no run finished.
      if (modelNeverFinished(givenModelCodes())) return createNeverFinished();
      TLBOPN(gLdPage, givenModelCodes(), Dictl::kModelNameCodes, status);
      if (status != 0) return modelFailed("TLBOPN");
      // The model's own record says whether it is walked as an assembly, as the create
      // or the build of it said: not whatever model was created or built last.
      takeModelNumberingMode();
      int32_t held = 0;
      DBLOCK(kLockQuery, held);
      // No lock to be had at all: refused, whatever the word says.
      if (held != 1 && !writeLockRefusal().empty()) return lockRefused();
      // Anything but this process's own lock refuses: another open holds the file's lock
      // (0 where it could not be named).
      if (held != 1) return lockedByWriter(held);
      // The counter is read only once it agrees with the list.
      repairLoadCases(false);
      DBCTRW(gDicnt.nodeCount, gDicnt.elementCount, gDicnt.loadCaseCount);
      if (gDicnt.nodeCount < 1 || gDicnt.elementCount < 1) {
        fail(kModelIncomplete);
        return Opening::Failed;
      }
      DBHDRR(gLdPage, status);
      if (status != 0) {
        fail(kModelIncomplete);
        return Opening::Failed;
      }
      if (!setUpArrays()) return Opening::Failed;
      gDistat.databaseOpen = 1;
      gDistat.openedMode = kAppendMode;
      return Opening::Opened;
    }

    if (exists) return createRefused();
    const bool build = h.letter == codeOf('B');
    const std::array<int32_t, 1> record = {build ? kBuiltModel : kCreatedModel};
    FBCFIG(gLdPage, givenModelCodes(), record, h.title, status);
    if (status != 0 && !writeLockRefusal().empty()) return lockRefused();
    if (status != 0) return createRefused();
    // A new database's summary starts from nothing; the counters of a model opened before
    // in the session must not reach it.
    gDicnt = {};
    if (!setUpArrays()) return Opening::Failed;
    if (build) {
      DIPASM(gLdPage, gLdScr, status);
      if (status != 0) {
        ierr_ = status;
        blockEveryUnit();
        return Opening::Failed;
      }
    }
    DBCTRW(gDicnt.nodeCount, gDicnt.elementCount, gDicnt.loadCaseCount);
    // Also with LUOPT 3, where the text side follows a build at once: the stop and the
    // clean-up must know the assembly's database was written.
    gDistat.databaseOpen = 1;
    gDistat.openedMode = build ? kBuildMode : kCreateMode;
    return build ? Opening::Built : Opening::Opened;
  }

  // The model of the header in this unit's stream becomes the current model: several
  // units may hold model headers at once, and the one named last need not be this one.
  void takeStreamModel() const {
    const auto& given = gDictl.unitModelGiven(k_).words;
    if (std::all_of(given.begin(), given.end(), [](int32_t c) { return c == gDiblnk; })) return;
    gDictl.modelGiven.words = given;
    gDictl.modelName.words = gDictl.unitModelName(k_).words;
  }

  // The model's write lock cannot be had: the error line, then one line that names the
  // lock file, the reason and the remedy, in full (a path may be long), to both message
  // units.
  Opening lockRefused() {
    fail(KVR_IERR_NO_WRITE_LOCK);
    const std::string line = "        " + writeLockRefusal();
    FixedText text(static_cast<int32_t>(line.size()), line);
    if (gDictl.lumsg1 != kNoMessageUnit) DIWLIN(text, gDictl.lumsg1);
    if (gDictl.lumsg2 != kNoMessageUnit) DIWLIN(text, gDictl.lumsg2);
    return Opening::Failed;
  }

  // The append found the files of a create that never finished: the refusal, then one
  // line that says so and what clears it, to both message units.
  Opening createNeverFinished() {
    fail(kModelIncomplete);
    const std::string line =
        "        THE MODEL'S CREATE DID NOT FINISH: CREATE IT AGAIN (IOPCOD 1), WHICH REPLACES "
        "ITS FILES";
    FixedText text(static_cast<int32_t>(line.size()), line);
    if (gDictl.lumsg1 != kNoMessageUnit) DIWLIN(text, gDictl.lumsg1);
    if (gDictl.lumsg2 != kNoMessageUnit) DIWLIN(text, gDictl.lumsg2);
    return Opening::Failed;
  }

  // Another process holds the model's write lock: 272 naming it, every unit blocked.
  Opening lockedByWriter(int32_t held) {
    reportLocked(ierr_, kRoutine, held);
    blockEveryUnit();
    return Opening::Failed;
  }

  // A create or build whose model's files exist (made since its header was taken, or
  // made meanwhile): a live process that writes them is named (272); else the files
  // are refused as any that stand in the way.
  Opening createRefused() {
    int32_t writer = 0;
    if (modelWrittenElsewhere(givenModelCodes(), writer)) {
      // As DBLOCK answers: minus a process id, a word below 0 as it stands.
      return lockedByWriter(writer > 0 ? -writer : writer);
    }
    return modelFailed("FBCFIG");
  }

  Opening modelFailed(std::string_view routine) {
    failWithName(KVR_IERR_NOT_DETECTED, routine);
    return Opening::Failed;
  }

  bool setUpArrays() {
    ARRNUM(kRoadHandles);
    int32_t status = 0;
    ARRREG(kRoadRegistry, kForceSetUp, status);
    if (status == 0) return true;
    failWithName(kNoMemory, "ARRREG");
    return false;
  }

  // The loader of the header's key, with the load case registered first where the
  // dataset belongs to one. Answers the loader's status (0 loaded).
  int32_t load(Header& h) {
    int32_t key = h.key;
    int32_t status = 0;
    if (isLoadCaseKey(DatasetKey{key})) {
      registerLoadCase(h.name, gLdScr, h.value, h.flag, h.number, h.title, h.text,
                       gDicnt.loadCaseCount, status);
      // Loading into the record of some other load case would mix the datasets up.
      if (status != 0) {
        reportLoaderError(status, KVR_IERR_NOT_DETECTED, kRoutine, kDiName, 0, "LCADD");
        return status;
      }
    }
    switch (DatasetKey{key}) {
      case DatasetKey::Coordinates: DIPNC(gLdPage, gLdScr, status); break;
      case DatasetKey::Topology: {
        // A topology refused for an element's nodes gives its pages back: the topology
        // sent again takes them, and the files are those of a run that sent it right.
        const DataPageMark mark = markDataPages();
        DIPET(gLdPage, gLdScr, status);
        if (status == KVR_IERR_NODE_NOT_IN_MODEL) giveBackDataPages(mark);
        break;
      }
      case DatasetKey::NodeSet: DIPES(gLdPage, gLdScr, kNodeSetSelector, status); break;
      case DatasetKey::ElementSet: DIPES(gLdPage, gLdScr, kElementSetSelector, status); break;
      case DatasetKey::Materials: DIPMAT(gLdPage, gLdScr, status); break;
      case DatasetKey::BeamLoads: DIPBL(gLdPage, gLdScr, key, status); break;
      case DatasetKey::Combination: DIPCL(gLdPage, gLdScr, key, status); break;
      case DatasetKey::GaussPoints: DIPGP(gLdPage, gLdScr, status); break;
      case DatasetKey::Scan: DIPSL(gLdPage, gLdScr, key, status); break;
      case DatasetKey::NodalAxes: DIPNX(gLdPage, gLdScr, status); break;
      case DatasetKey::ElementAxes: DIPEX(gLdPage, gLdScr, status); break;
      case DatasetKey::GaussAxes: DIPGX(gLdPage, gLdScr, status); break;
      case DatasetKey::Constraints: DIPCN(gLdPage, gLdScr, status); break;
      case DatasetKey::Multipoint: DIPMC(gLdPage, gLdScr, status); break;
      case DatasetKey::AxisSystems: DIPLX(gLdPage, gLdScr, status); break;
      case DatasetKey::Transformations: DIPTRF(gLdPage, gLdScr, status); break;
      case DatasetKey::SymbolSets: DIPSY(gLdPage, gLdScr, key, status); break;
      case DatasetKey::NodeNames: DIPNNM(gLdPage, gLdScr, status); break;
      case DatasetKey::ElementNames: DIPENM(gLdPage, gLdScr, status); break;
      case DatasetKey::Results:
      case DatasetKey::Results2:
        DIPRES(gLdPage, gLdScr, key, status);
        if (status == 0 && gDistat.openedMode == kAppendMode) {
          S103WB(gDicnt.nodeCount, gDicnt.elementCount, gDicnt.loadCaseCount);
          CRPUT(kModelClass);
        }
        break;
      default:
        // No dataset header carries another key: the stream is not what was written.
        reportStreamFault(status);
        break;
    }
    return status;
  }

  // ---- step 6: the neutral text file
  bool textSide() {
    // The previous run left the file unfinished: the host learns it from this answer,
    // and the dataset follows the file's last whole dataset.
    if (cutBackNeutralFile() >= 0 && ierr_ == 0) {
      reportLoaderError(ierr_, KVR_IERR_NOT_DETECTED, kRoutine, kDiName, 0, "LUNEU");
    }
    restartStream(k_);
    // The dataset is written once the file took it, not while it waits in the buffer.
    const int32_t result = writeNeutralDataset(k_);
    if (result == kNeutralOk) return true;
    // A line the file refused is a dataset lost: no success, no completion.
    if (result == kNeutralWriteFailed) {
      failWithName(KVR_IERR_NOT_DETECTED, "LUNEU");
    } else {
      failWithUnit(kStreamReadFailed);
    }
    return false;
  }

  // ---- step 7: the unit freed
  void complete() {
    TMPRST(k_);
    clearUnitDataset(k_);
    endStream(k_);
  }

  int32_t& ierr_;
  int32_t k_;
  int32_t iunt_;
};

}  // namespace

void DILIM(int32_t& ierr, int32_t iunt) {
  if (refusedAfterStop(ierr)) return;
  const int32_t k = findTempUnit(iunt);
  if (k == 0) {
    // The line counts against the unit that was current before.
    reportLoaderError(ierr, kUnknownUnit, iunt);
    gDistat.blockModel(ierr);
    return;
  }
  gDistat.currentUnit = k;
  if (gDistat.errorFlag(k) != kUnitFlagNone) return reportLoaderError(ierr, kErrorPending);
  if (gDistat.datasetComplete(k) != 1) {
    reportLoaderError(ierr, kIncompleteDataset, iunt);
    gDistat.raiseErrorFlag(k, kUnitFlagDataset);
    return;
  }
  // The stream's records are not in a file to be read back: this dataset is lost, the
  // model is not.
  if (!tempUnitConnected(k)) {
    reportLoaderError(ierr, KVR_IERR_UNIT_NOT_CONNECTED, iunt);
    gDistat.raiseErrorFlag(k, kUnitFlagDataset);
    return;
  }
  ierr = 0;
  Processing(ierr, k, iunt).run();
}

}  // namespace kvr
