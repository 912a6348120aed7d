// SPDX-License-Identifier: MIT
// The state of the writing road: the control block DICTL, the component table and record
// buffer DIUNIT, the state block DISTAT, the dataset keys DIKEYS and the blank code.
// Every database-interface routine reads and writes them; DIINI fills and clears them.
//
// The host names up to ten temporary units. Unit index k (1..10) is a unit's position in
// the host's list; every per-unit word is reached through an accessor that takes k, as
// the routines number the units. A unit's error flag (0 none, 1 abandon the dataset, 2
// abandon the model) is raised only through raiseErrorFlag, which never lowers it; only
// the clean-up of a unit and the initialisation clear it.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "dbinterface/direcs.h"
#include "runtime/codtxt.h"
#include "platform/wordat.h"

namespace kvr {

inline constexpr int32_t kMaxTempUnits = 10;
inline constexpr int32_t kNoMessageUnit = 99;

// Output options (LUOPT).
inline constexpr int32_t kOutputDatabase = 1;
inline constexpr int32_t kOutputNeutral = 2;
inline constexpr int32_t kOutputBoth = 3;

// Number formats of the neutral text file (from NFORM 5, 10, anything else).
inline constexpr int32_t kFormatI5E12 = 0;
inline constexpr int32_t kFormatI10E12 = 1;
inline constexpr int32_t kFormatI10E14 = 2;

// Unit error flags.
inline constexpr int32_t kUnitFlagNone = 0;
inline constexpr int32_t kUnitFlagDataset = 1;
inline constexpr int32_t kUnitFlagModel = 2;

// One value of type T per temporary unit, reached by unit index 1..10.
template <class T>
class PerUnit {
 public:
  T& operator()(int32_t k) {
    assert(k >= 1 && k <= kMaxTempUnits);
    return values_[static_cast<std::size_t>(k - 1)];
  }
  const T& operator()(int32_t k) const {
    assert(k >= 1 && k <= kMaxTempUnits);
    return values_[static_cast<std::size_t>(k - 1)];
  }
  void fill(const T& value) { values_.fill(value); }
  bool operator==(const PerUnit&) const = default;

 private:
  std::array<T, kMaxTempUnits> values_{};
};

// A row of N integers numbered from 1.
template <int32_t N>
struct WordRow {
  std::array<int32_t, N> words{};
  int32_t& word(int32_t k) { return wordOfBlock(words, k); }
  const int32_t& word(int32_t k) const { return wordOfBlock(words, k); }
  bool operator==(const WordRow&) const = default;
};

// DICTL: the host's choices and the current model.
struct Dictl {
  static constexpr int32_t kModelNameCodes = 20;
  static constexpr int32_t kVariantWords = 12;

  int32_t luopt = 0;
  PerUnit<int32_t> tempUnit;  // unit number of unit index k
  int32_t itfnum = 0;
  int32_t luneu = 0;
  int32_t ludb8 = 0;
  int32_t ludb7 = 0;
  int32_t ikeep = 0;          // stored, never read
  int32_t numberFormat = kFormatI10E14;
  int32_t lumsg1 = kNoMessageUnit;
  int32_t lumsg2 = kNoMessageUnit;
  WordRow<10> processing;     // words of the dataset processing
  int32_t nodeCount = 0;      // nodes entered for the current model
  int32_t elementCount = 0;   // elements entered for the current model
  WordRow<kModelNameCodes> modelName;  // character codes, upper-cased
  WordRow<kModelNameCodes> modelGiven; // the same name as the host gave it
  // Per unit, the model header its stream holds: the name upper-cased and as the host gave
  // it (blank while none). The processing opens that model, whichever was named last.
  PerUnit<WordRow<kModelNameCodes>> unitModelName;
  PerUnit<WordRow<kModelNameCodes>> unitModelGiven;
  PerUnit<int32_t> ncomps;    // component count of the unit's results attribute
  PerUnit<int32_t> numvar;    // its variant count
  // Words 1-6 the keys of up to six attribute variants, 7-12 the values per data record
  // of each.
  PerUnit<WordRow<kVariantWords>> variants;
};

// DIUNIT: per unit the marks of the components of its results attribute (1 one value
// per data record, 2 two values), and the record being assembled.
struct Diunit {
  static constexpr int32_t kComponents = 20;
  PerUnit<WordRow<kComponents>> components;
  StreamRecord record;
};

// The results state of one unit.
struct ResultsState {
  int32_t attributeHeaderEntered = 0;
  int32_t componentsComplete = 0;
  int32_t irtype = 0;
  int32_t repeatsExpected = 0;
  int32_t variantsComplete = 0;
  int32_t componentsExpected = 0;
  int32_t variantsExpected = 0;
  bool operator==(const ResultsState&) const = default;
};

// DISTAT: the state of the session, of the current model and of each unit.
class Distat {
 public:
  PerUnit<int32_t> messageCount;     // message lines written while the unit was current
  PerUnit<int32_t> lastId;           // last identification number accepted
  int32_t currentUnit = 1;           // unit index of the routine last to find its unit
  int32_t initialised = 0;
  int32_t modelActive = 0;
  PerUnit<int32_t> datasetKey;       // key of the dataset open on the unit, 0 none
  int32_t coordinatesState = 0;      // 0 not entered, 1 being entered, 2 entered
  int32_t topologyState = 0;
  PerUnit<int32_t> datasetComplete;  // 1: the unit's dataset may be processed
  PerUnit<WordRow<5>> processing;    // words of the dataset processing
  PerUnit<ResultsState> results;

 private:
  PerUnit<int32_t> errorFlag_;       // per unit: read and changed through the routines below

 public:
  int32_t modelState = 0;            // opcode of the accepted model header, 0 none
  int32_t displayBuildPending = 0;
  PerUnit<int32_t> valuesPerRecord;  // values the data records must carry
  PerUnit<int32_t> entityHeaderEntered;
  PerUnit<int32_t> groupStarted;
  PerUnit<int32_t> setHeaderWritten;
  int32_t databaseReady = 0;         // set by DIDBI
  int32_t databaseOpen = 0;          // the current model's database files are open
  int32_t openedMode = 0;            // opcode of the model header whose database is open
  int32_t modelFailure = 0;          // the error that blocked every unit first, 0 none
  int32_t failedUnit = 0;            // the unit whose dataset that error refused, 0 none
  int32_t stopCode = 0;              // the code of a stop that ended the run, 0 none
  PerUnit<int32_t> localAxisHeaderEntered;
  PerUnit<int32_t> localAxisRepeats;
  PerUnit<WordRow<2>> processing2;   // further words of the dataset processing

  bool operator==(const Distat&) const = default;

  int32_t errorFlag(int32_t k) const { return errorFlag_(k); }
  // Raises the flag of unit K to FLAG. A flag is never lowered: a unit whose whole model
  // must be abandoned is not let off with abandoning one dataset.
  void raiseErrorFlag(int32_t k, int32_t flag) {
    if (flag > errorFlag_(k)) errorFlag_(k) = flag;
  }
  // Raises the flags of units 1..LAST (at most 10).
  void raiseErrorFlags(int32_t last, int32_t flag) {
    for (int32_t k = 1; k <= last && k <= kMaxTempUnits; ++k) raiseErrorFlag(k, flag);
  }
  // Raises the flags of units 1..LAST to 2 for the error CODE, which is kept as the cause
  // of the model's loss when it is the first: the stop that abandons the model answers it.
  // UNIT is the unit whose dataset CODE refused, 0 when it refused none (an unknown unit,
  // the display build, a stop): the stop names no other unit for it.
  void blockModel(int32_t code, int32_t last = kMaxTempUnits, int32_t unit = 0) {
    raiseErrorFlags(last, kUnitFlagModel);
    if (modelFailure != 0) return;
    modelFailure = code;
    failedUnit = unit;
  }
  // Clears the flag of unit K: for the clean-up of the unit and the initialisation only.
  void clearErrorFlag(int32_t k) { errorFlag_(k) = kUnitFlagNone; }

  // The message count of the current unit, as the message routines advance it. A current
  // unit outside 1..10 counts against unit 1.
  int32_t& currentMessageCount() {
    return messageCount(currentUnit >= 1 && currentUnit <= kMaxTempUnits ? currentUnit : 1);
  }
};

// DIKEYS: the 23 dataset header keys, in their stored order.
inline constexpr std::array<int32_t, 23> DIKEYS = {1,  2,  3,  19, 20, 28,  29, 50,
                                                   100, 30, 32, 33, 34, 41, 42, 43,
                                                   300, 18, 31, 53, 111, 54, 55};

constexpr bool isDatasetKey(int32_t key) {
  for (int32_t k : DIKEYS) {
    if (k == key) return true;
  }
  return false;
}

// DICTL, DIUNIT and DISTAT, and DIBLNK, the code of a blank that DIINI keeps and model names
// are filled with, are the writing road's own (dbinterface/own/diblocks.h): the exports
// ask whether a run is open through runOwnerSettled (runowner.h).

// The unit index of a temporary unit (findTempUnit): tempunit.h.

// Clears every dataset word of unit K (1..10): its key, complete flag, last id, group,
// set-header, results, entity-header and local-axis words, values per record, its
// processing words, its attribute shape and component marks. Its error flag and message
// count stay. The completion of a dataset, the clean-up of a unit and the clearing of
// the whole state share it, so a unit used again starts as a fresh unit (a second set
// dataset writes its own set header).
void clearUnitDataset(int32_t k);

// Sets DISTAT to its start value but for the words that outlive a model: the session's
// (initialised, the current unit) and those of the database still open (databaseOpen,
// openedMode). Every unit's dataset words are cleared (clearUnitDataset) and the model's
// node and element counts set to 0. The clear of the whole state and the abandon of a
// model both start from it, so a word added to DISTAT is cleared by both.
void clearModelState();

// Clears the state of every unit (1 to 10), of the current model and of the session's
// datasets: clearModelState, and DICTL's processing words and the model name (filled with
// the blank code). The host's choices stay.
void clearWritingState();

}  // namespace kvr
