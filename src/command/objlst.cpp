// SPDX-License-Identifier: MIT
#include "command/objlst.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "command/ansrec.h"
#include "command/argkwd.h"
#include "command/dbflst.h"
#include "command/dspfnd.h"
#include "command/dumnam.h"
#include "command/elttxt.h"
#include "command/lstfnd.h"
#include "command/mnuctl.h"
#include "command/objrec.h"
#include "command/objsrc.h"
#include "command/own/mnuctl.h"
#include "messages/catalog.h"
#include "modeldb/codcmp.h"
#include "modeldb/ctlrec.h"
#include "modeldb/ctlwords.h"
#include "modeldb/dblevl.h"
#include "modeldb/dbopen.h"
#include "modeldb/elmarr.h"
#include "modeldb/elttab.h"
#include "modeldb/lcfind.h"
#include "modeldb/restyp.h"
#include "modeldb/setdir.h"
#include "runtime/codtxt.h"
#include "runtime/fileutil.h"
#include "runtime/nxttkn.h"
#include "runtime/slttab.h"
#include "runtime/txtutil.h"

namespace kvr {
namespace {

// Each entry kind offered is -(100 + type), and each placeholder keyword is looked up by 100 +
// type, or by one of the special codes below.
constexpr int32_t kTypeBase = 100;  // argument kind = object type + 100

// Object types.
constexpr int32_t kComponentType = 3;
constexpr int32_t kNoListType = 5;
constexpr int32_t kKindOneType = 6;
constexpr int32_t kKindOneComponentType = 7;
constexpr int32_t kKindFiveType = 8;
constexpr int32_t kLastResultsType = 8;
constexpr int32_t kWindowType = 9;
constexpr int32_t kAnyModelType = 10;
constexpr int32_t kLoadCaseType = 11;
constexpr int32_t kSetObjectType = 12;
constexpr int32_t kPlaceholderModelType = 16;
constexpr int32_t kOtherCaseType = 21;
constexpr int32_t kShapeType = 24;
constexpr int32_t kElementTypeType = 25;
constexpr int32_t kLineObjectType = 27;
constexpr int32_t kSystemType = 29;
constexpr int32_t kSymbolSetType = 31;
constexpr int32_t kHeaderType = 33;
constexpr int32_t kMontageType = 35;
constexpr int32_t kNodeType = 36;
constexpr int32_t kElementType = 37;
constexpr int32_t kFirstOtherWindowType = 38;
constexpr int32_t kLastType = 100;

// Placeholder codes that are not 100 + type.
constexpr int32_t kNamePlaceholder = 109;
constexpr int32_t kModelPlaceholder = 110;
constexpr int32_t kLoadPlaceholder = 111;
constexpr int32_t kHeaderPlaceholder = 203;

// Entry values.
constexpr int32_t kNameValue = kObjectNameCodes;
constexpr int32_t kWindowNameChars = SlotTable::kNameChars;
constexpr int32_t kElementNameValue = 4;

// Window slots listed: those of type word 4.
constexpr int32_t kWindowSlotType = 4;
constexpr int32_t kMostModelFiles = 500;
constexpr int32_t kSelectedCaseOnly = 1;

// Load cases: the words of a record 104 and its load-case kinds.
constexpr int32_t kCaseNameWord = 2;
constexpr int32_t kCaseTypeWord = 11;
constexpr int32_t kCaseNumberWord = 12;
constexpr int32_t kCaseInUse = 1;

// Catalogue errors (less 3000).
constexpr int32_t kE3380 = 380;   // Failed to open input file
constexpr int32_t kE3400 = 400;   // No attributes
constexpr int32_t kE3430 = 430;   // Loadcase not selected
constexpr int32_t kE4380 = 1380;  // Cannot interrogate directory

// OBJLST statuses.
constexpr int32_t kObjlstDone = 0;
constexpr int32_t kFailed = 1;
constexpr int32_t kFull = 2;
constexpr int32_t kNothingOffered = 3;

// OBJCHK answers.
constexpr int32_t kTextValueCode = 0;
constexpr int32_t kListValueCode = 1;
constexpr int32_t kIntegerValueCode = 2;
constexpr int32_t kFoundValueCode = 4;
constexpr int32_t kNoComponentsMenu = 4905;

// The builder's delivery of objects into the value list, by its mode.
class Delivery {
 public:
  // FIRSTNUMBER is the 1-based position of the first object delivered in mode kDeliverObjects, and
  // LIMIT the most it adds there, with 0 or less meaning no limit; the other modes ignore both.
  Delivery(ValueList& list, int32_t mode, int32_t firstNumber, int32_t limit)
      : list_(list), mode_(mode), firstNumber_(firstNumber), limit_(limit) {}

  // Offers one object; false once the list can take no more. KEEPLAST keeps the last
  // place of a listing (mode 3) for the placeholder.
  bool offer(int32_t kind, int32_t value, std::string_view text, bool keepLast) {
    // Once full, every later offer is refused without being counted, so the caller's walk can
    // stop.
    if (full_) return false;
    // Skipped objects are counted too, so FIRSTNUMBER 3 passes over objects 1 and 2 while
    // answering true, and the walk goes on.
    ++number_;
    // Counting only raises the list's count: no entry is written and no limit applies, so counting
    // never turns full.
    if (mode_ == kCountObjects) {
      ++list_.count;
      ++added_;
      return true;
    }
    if (mode_ == kDeliverObjects) {
      if (number_ < firstNumber_) return true;
      // The object that meets the limit or a full list is refused, and stop() marks the list full,
      // so status() answers kFull.
      if ((limit_ > 0 && added_ >= limit_) || list_.full()) return stop();
    } else {
      // While listing, KEEPLAST holds back one place. With a maximum of 20, at most 19 objects go
      // in, so placeholder() still finds room for its keyword.
      const int32_t room = list_.maximum() - (keepLast ? 1 : 0);
      if (list_.count >= room) return stop();
    }
    list_.append(kind, value, text);
    ++added_;
    return true;
  }

  // The placeholder entry of argument-type CODE, when listing every object (mode 3); a
  // full list takes nothing and is full.
  void placeholder(int32_t code) {
    // Placeholders exist only in listing mode. An empty keyword for CODE means the type has none.
    if (mode_ != kListObjects) return;
    const std::string_view keyword = argumentKeyword(code);
    if (keyword.empty()) return;
    // A full list sets full_ here, so the status is kFull even when no object was refused.
    if (list_.full()) {
      full_ = true;
      return;
    }
    // A placeholder entry's value is its keyword's length.
    list_.append(kPlaceholderEntry, static_cast<int32_t>(keyword.size()), keyword);
  }

  // The placeholder when nothing was listed or the list is full.
  void placeholderIfEmptyOrFull(int32_t code) {
    // A list that holds some objects and was not cut short gets no placeholder.
    if (added_ == 0 || full_) placeholder(code);
  }

  bool full() const { return full_; }
  int32_t added() const { return added_; }
  int32_t mode() const { return mode_; }
  // full_ never clears, so one refusal anywhere makes the whole call answer kFull.
  int32_t status() const { return full_ ? kFull : kObjlstDone; }

 private:
  bool stop() {
    full_ = true;
    return false;
  }

  ValueList& list_;
  int32_t mode_;
  int32_t firstNumber_;
  int32_t limit_;
  int32_t number_ = 0;  // objects offered
  int32_t added_ = 0;   // entries filled (mode 1: objects counted)
  bool full_ = false;
};

// Each code becomes one character through charOf, so the string is exactly as long as CODES.
std::string textOf(std::span<const int32_t> codes) {
  std::string s;
  for (int32_t c : codes) s.push_back(charOf(c));
  return s;
}

// The codes of the 8-word name at word FIRST of RECORD.
std::string nameAt(std::span<const int32_t> record, int32_t first) {
  // FIRST is 1-based. RECORD must reach the name's last word, or subspan goes past its end.
  return textOf(record.subspan(static_cast<std::size_t>(first - 1), kObjectNameCodes));
}

// Only these three types, and only in level mode, need the LVLCHK bracket around their reads and
// lookups.
bool usesLevels(int32_t type) {
  return DBLEVL.levelMode == DbLevl::kLevelMode &&
         (type == kSetObjectType || type == kSymbolSetType || type == kMontageType);
}

// --- results attributes and components (types 1 to 8) ---

// The attribute kind of TYPE with the answers up to LATEST: 0 when none is chosen.
// EXACT: kind 1 is not counted as kind 2.
int32_t attributeKind(int32_t type, int32_t latest, bool& exact) {
  exact = type == kKindOneType || type == kKindOneComponentType;
  switch (type) {
    case kKindOneType:
    // Types 6 and 7 fix the kind as nodal, and type 8 as layers, whatever was answered. Type 3
    // reads the kind one answer before LATEST, because chosenAttribute reads the attribute itself
    // at LATEST; every other type reads it at LATEST.
    case kKindOneComponentType: return kResultsNodal;
    case kKindFiveType: return kResultsLayers;
    case kComponentType: return chosenAttributeKind(latest - 1);
    default: return chosenAttributeKind(latest);
  }
}

// The attributes of the chosen kind that the list of TYPE shows.
// A plain loop, not std::erase_if with a lambda: that passes the lambda on wrapped in
// std::reference_wrapper, whose conversion operator Clang 14 names in the debug
// information by the lambda's absolute path, past -ffile-prefix-map.
std::vector<ResultsAttribute> attributesOfKind(int32_t kind, bool exact) {
  // The order is that of resultsAttributes(). A 1-based position in this vector is the list value
  // that chosenAttribute and checkResults use.
  std::vector<ResultsAttribute> shown;
  for (const ResultsAttribute& a : resultsAttributes()) {
    if (ofKind(a.kind, kind, exact)) shown.push_back(a);
  }
  return shown;
}

// The attribute whose components type 3 or 7 lists: the one at the list value of answer
// LATEST among the attributes of KIND. False when there is none.
bool chosenAttribute(int32_t kind, bool exact, int32_t latest, ResultsAttribute& chosen) {
  // An answer outside 1..answerCount has no list value to read.
  if (latest < 1 || latest > gMnuCtl.answerCount) return false;
  const int32_t position = MMULST(latest);
  const std::vector<ResultsAttribute> all = attributesOfKind(kind, exact);
  // A list value of 0, or one beyond the attributes of the kind, names no attribute.
  if (position < 1 || position > static_cast<int32_t>(all.size())) return false;
  chosen = all[static_cast<std::size_t>(position - 1)];
  return true;
}

void listResults(int32_t type, Delivery& out, int32_t& status) {
  // Without a selected load case nothing is listed: E3430 is reported and status 3 says nothing
  // was offered.
  if (!caseSelected()) {
    MSGE3(kE3430);
    status = kNothingOffered;
    return;
  }
  // Type 5 offers nothing and keeps the status it had.
  if (type == kNoListType) return;
  const int32_t code = kTypeBase + type;
  bool exact = false;
  const int32_t kind = attributeKind(type, gMnuCtl.answerCount, exact);
  // With no kind chosen yet, the placeholder of code 100 + type is the only entry.
  if (kind == 0) {
    out.placeholder(code);
    status = out.status();
    return;
  }
  const int32_t entryKind = -code;
  if (type == kComponentType || type == kKindOneComponentType) {
    ResultsAttribute chosen;
    if (!chosenAttribute(kind, exact, gMnuCtl.answerCount, chosen)) {
      MSGE3(kE3400);
      status = kNothingOffered;
      return;
    }
    // An attribute with no components gives status 1 and an empty list.
    if (chosen.components < 1) {
      status = kFailed;
      return;
    }
    for (const ObjectName& name : componentNames(chosen)) {
      // Components keep no place back and get no placeholder, so they may fill the whole list.
      if (!out.offer(entryKind, kNameValue, textOf(name), false)) break;
    }
    status = out.status();
    return;
  }
  for (const ResultsAttribute& a : attributesOfKind(kind, exact)) {
    if (!out.offer(entryKind, kNameValue, textOf(a.name), true)) break;
  }
  out.placeholderIfEmptyOrFull(code);
  status = out.status();
}

// --- windows, model files, load cases ---

void listWindows(Delivery& out) {
  FixedText current(SlotTable::kDirectoryChars);
  CURDIR(current);
  int32_t inUse = 0;
  WINCNT(inUse);
  FixedText name(kWindowNameChars);
  FixedText directory(SlotTable::kDirectoryChars);
  // Slots are asked for by the negative index -k, for k from 1 to the count WINCNT gives.
  for (int32_t k = 1; k <= inUse; ++k) {
    int32_t key = 0, typeWord = 0, flag1 = 0, flag2 = 0, notFound = 1;
    WINSLT(-k, key, name, typeWord, flag1, flag2, directory, notFound);
    // A slot not found, or one with another type word, is passed over and is not offered.
    if (notFound != 0 || typeWord != kWindowSlotType) continue;
    // Only a slot whose directory TXTCMP answers -1 against the current directory is offered.
    if (TXTCMP(directory, current, 0) != -1) continue;
    if (!out.offer(-(kTypeBase + kWindowType), kWindowNameChars, name.view(), true)) break;
  }
  // The name placeholder (code 109) follows in listing mode whether or not any window was listed.
  out.placeholder(kNamePlaceholder);
}

// Model types 13, 14 and 15 have their own DBFLST selections; type 10, and any other type, use
// selection 1.
int32_t modelSelection(int32_t type) {
  switch (type) {
    case 13: return 2;
    case 14: return 5;
    case 15: return 3;
    default: return 1;
  }
}

void listModels(int32_t type, Delivery& out) {
  // Type 16 lists no files, only the placeholder.
  if (type != kPlaceholderModelType) {
    std::vector<ModelFile> files(kMostModelFiles);
    int32_t count = 0;
    int32_t status = 0;
    DBFLST(modelSelection(type), 0, 0, kMostModelFiles, files, count, status);
    // An unreadable directory reports E4380 and lists no files, but the placeholder still follows
    // and the status does not say failed.
    if (status == 1) {
      MSGE3(kE4380);
      count = 0;
    }
    for (int32_t k = 0; k < count; ++k) {
      const ModelFile& f = files[static_cast<std::size_t>(k)];
      // The whole fixed-size name array is offered, and the entry's value is kModelNameChars.
      const std::string_view name(f.name.data(), f.name.size());
      if (!out.offer(-(kTypeBase + kAnyModelType), kModelNameChars, name, true)) break;
    }
  }
  out.placeholder(kModelPlaceholder);
}

// Whether a load case of KIND (LCKIND) is one of TYPE.
bool caseOfType(int32_t type, int32_t kind) {
  // Types 17, 18 and 19 take kinds 1, 2 and 4, and type 21 takes every other kind. Types 11 and 20
  // are never asked, because listLoadCases skips LCKIND for them.
  switch (type) {
    case 17: return kind == 1;
    case 18: return kind == 2;
    case 19: return kind == 4;
    case kOtherCaseType: return kind != 1 && kind != 2 && kind != 4;
    default: return true;
  }
}

// The text of the load case in memory: the first token of its name (at most 6
// characters) and, when its type word is not 0, a blank and its number.
std::string caseText() {
  // The load-case record in CTLREC is the one the chain walk has just reached.
  const std::span<const int32_t> record = CTLREC.record(kLoadCaseClass);
  const std::span<const int32_t> name =
      record.subspan(kCaseNameWord - 1, DbLevl::kCaseNameCodes);
  int32_t kind = kTokenNone, first = 0, last = 0, ivalue = 0;
  float rvalue = 0.0f;
  // NXTTKN in name mode finds the name's first token. When there is none, the name part stays
  // empty.
  NXTTKN(name, 1, DbLevl::kCaseNameCodes, kLexName, kind, first, last, ivalue, rvalue);
  std::array<int32_t, 2 * DbLevl::kCaseNameCodes + 14> codes;
  codes.fill(kBlankCode);
  int32_t end = 0;
  if (kind != kTokenNone && first >= 1) {
    // The copy stops after kCaseNameCodes codes, even when the token runs longer.
    for (int32_t k = first; k <= last && end < DbLevl::kCaseNameCodes; ++k) {
      codes[static_cast<std::size_t>(end++)] = name[static_cast<std::size_t>(k - 1)];
    }
  }
  if (CTLREC.word(kLoadCaseClass, kCaseTypeWord) != 0) {
    // The array is blank-filled and the number starts at position END + 2, so one blank separates
    // it from the name. A 3-code name puts the number from position 5. INTCOD leaves END at the
    // number's last code.
    INTCOD(CTLREC.word(kLoadCaseClass, kCaseNumberWord), end + 2, codes, end);
  }
  // END has to stay within the array, which is sized for the name, a blank and the number.
  return textOf(std::span<const int32_t>(codes).first(static_cast<std::size_t>(end)));
}

void listLoadCases(int32_t type, Delivery& out) {
  int32_t first = 0;
  G103W8(first);
  std::array<int32_t, kIndexPageSize> buffer{};
  int32_t lastPage = 0;
  // Each visit answers Next to go on or Stop to end the whole walk.
  walkControlChain(kLoadCaseClass, first, lastPage, [&](int32_t page, int32_t entry) {
    // The state word belongs to the record the walk has just read.
    const int32_t state = CTLREC.word(kLoadCaseClass, kStateWord);
    // A free entry ends the list: what lies past it is a run's that never closed.
    if (state == 0) return ChainStep::Stop;
    if (state < 0) return ChainStep::Next;  // deleted
    // Any state other than 0, a negative value or 1 also ends the walk.
    if (state != kCaseInUse) return ChainStep::Stop;
    int32_t kind = 0;
    // Types 11 and 20 take every case in use without asking LCKIND for its kind.
    if (type != kLoadCaseType && type != 20) {
      LCKIND(entry, buffer, page, kind);
      if (!caseOfType(type, kind)) return ChainStep::Next;
    }
    const std::string text = caseText();
    // The entry's value is its text length. A refused offer stops the walk.
    return out.offer(-(kTypeBase + kLoadCaseType), static_cast<int32_t>(text.size()), text, true)
               ? ChainStep::Next
               : ChainStep::Stop;
  });
  // Type 11 gets the placeholder only when nothing was listed or the list was cut short. The other
  // load-case types always get it in listing mode.
  if (type == kLoadCaseType) {
    out.placeholderIfEmptyOrFull(kLoadPlaceholder);
  } else {
    out.placeholder(kLoadPlaceholder);
  }
  // A selected case that the list does not hold exactly is no longer selected.
  if (DBLEVL.selectedCases == kSelectedCaseOnly && !selectSelectedCase()) clearSelectedCases();
}

// --- the display datasets, element types, header names ---

std::string_view systemKind(int32_t objectType) {
  // A system record of type 14, the only other one shapeOfType lets through for systems, reads
  // (Conical).
  switch (objectType) {
    case 11: return "(Rectangular)";
    case 12: return "(Spherical)";
    case 13: return "(Cylindrical)";
    default: return "(Conical)";
  }
}

// The record layout of the dataset of TYPE, and whether a record in use is of TYPE.
constexpr int32_t kRecordTypeWord = 3;

// Shapes (type 24) take record types 1 to 4, and systems (type 29) take 11 to 14.
bool shapeOfType(int32_t type, int32_t objectType) {
  return type == kShapeType ? objectType >= 1 && objectType <= 4
                            : objectType >= 11 && objectType <= 14;
}

void listDataset(int32_t type, std::span<int32_t> context, Delivery& out) {
  const int32_t entryKind = -(kTypeBase + type);
  // Each visit answers true to stop the walk: when the list can take no more.
  const auto offerName = [&](std::span<const int32_t> record, int32_t nameWord) {
    // nameAt always gives kObjectNameCodes characters, so the value is that count whatever the
    // name's length.
    return !out.offer(entryKind, kNameValue, nameAt(record, nameWord), true);
  };
  switch (type) {
    case kSetObjectType:
      walkFixedRecords(kSetDataset, kSetRecordWords, context,
                       [&](std::span<const int32_t> r) { return offerName(r, kSetNameWord); });
      break;
    case kMontageType:
      walkFixedRecords(kMontageDataset, kMontageRecordWords, context,
                       [&](std::span<const int32_t> r) {
                         // A montage-dataset record of another record type answers false, so the
                         // walk passes over it.
                         return r[kRecordTypeWord - 1] == kMontageRecordType &&
                                offerName(r, kMontageNameWord);
                       });
      break;
    case kShapeType:
    case kSystemType:
      walkFixedRecords(kShapeDataset, shapeRecordWords(), context, [&](std::span<const int32_t> r) {
        const int32_t objectType = r[kRecordTypeWord - 1];
        // A record of the other family answers false and the walk goes on.
        if (!shapeOfType(type, objectType)) return false;
        // Only when delivering does a system carry a blank and its kind. An 8-code name, a blank
        // and "(Spherical)" make a 20-character entry whose value is 20.
        if (type == kSystemType && out.mode() == kDeliverObjects) {
          std::string text = nameAt(r, kShapeNameWord) + " ";
          text += systemKind(objectType);
          return !out.offer(entryKind, static_cast<int32_t>(text.size()), text, true);
        }
        return offerName(r, kShapeNameWord);
      });
      break;
    case kLineObjectType:
      walkChainedRecords(kLineObjectDataset, context,
                         [&](std::span<const int32_t> r) { return offerName(r, kChainedNameWord); });
      break;
    case kSymbolSetType:
      walkChainedRecords(kSymbolDataset, context,
                         [&](std::span<const int32_t> r) { return offerName(r, kChainedNameWord); });
      break;
    default: break;
  }
  // Every dataset type gets its placeholder when nothing was listed or the list was cut short.
  out.placeholderIfEmptyOrFull(kTypeBase + type);
}

void listElementTypes(Delivery& out) {
  int32_t nodes = 0, elements = 0, cases = 0;
  DBCTRW(nodes, elements, cases);
  std::array<bool, kElementTypes + 1> marked{};
  // ELMXYZ reads the element's work record into this buffer; no node is asked for.
  std::vector<int32_t> work(kIndexPageSize * 4, 0);
  // Each element is read once and its type is only marked. Each type present is then offered once,
  // in ascending type order, however many elements have it.
  for (int32_t k = 1; k <= elements; ++k) {
    int32_t id = 0, t = 0, a1 = 0, a2 = 0, status = 1;
    // The empty spans ask ELMXYZ for no node data.
    ELMXYZ(work, k, id, t, a1, a2, {}, {}, {}, {}, {}, status);
    // A type outside 1..61 would mark outside the table: it is no element type.
    if (status == 0 && t >= 1 && t <= kElementTypes) marked[static_cast<std::size_t>(t)] = true;
  }
  for (int32_t t = 1; t <= kElementTypes; ++t) {
    if (!marked[static_cast<std::size_t>(t)]) continue;
    // Element types are offered with value 4 and keep no place back, so no placeholder follows
    // them.
    if (!out.offer(-(kTypeBase + kElementTypeType), kElementNameValue, elementTypeName(ElementType{t}), false)) {
      break;
    }
  }
}

void listHeaderNames(Delivery& out, ValueList& list, int32_t& status) {
  FixedText fileName(kListFileNameChars);
  // The header file is named by the latest answer.
  answerFileName(gMnuCtl.answerCount, fileName);
  // The visitor answers true to stop reading once an offer is refused.
  const bool opened = readHeaderNames(fileName, false, [&](std::span<const int32_t> name) {
    return !out.offer(-(kTypeBase + kHeaderType), static_cast<int32_t>(name.size()), textOf(name),
                      true);
  });
  // An unopened file reports E3380 and status 1, with nothing offered.
  if (!opened) {
    MSGE3(kE3380);
    status = kFailed;
    return;
  }
  if (out.full()) {
    // One place was kept for the placeholder.
    const std::string_view keyword = argumentKeyword(kHeaderPlaceholder);
    // The placeholder is appended straight to the list, so the Delivery stays full and the status
    // stays kFull. A listing that was not cut short gets no placeholder, not even when it is
    // empty.
    if (out.mode() == kListObjects && !list.full()) {
      list.append(kPlaceholderEntry, static_cast<int32_t>(keyword.size()), keyword);
    }
  }
  status = out.status();
}

// --- the checks ---

// The token's word after its operator sign.
struct Word {
  int32_t first = 0;
  // The defaults give a length of 0. After a lone operator sign, the first position passes the
  // last and the length is 0 too.
  int32_t last = -1;
  int32_t length() const { return last - first + 1; }
};

int32_t codeAt(std::span<const int32_t> line, int32_t k) {
  // Positions outside the line read as blank, so a word that runs past the line is blank-padded.
  return k >= 1 && k <= static_cast<int32_t>(line.size()) ? line[static_cast<std::size_t>(k - 1)]
                                                           : kBlankCode;
}

// Takes the word as text: its codes copied into the check's text, cut to the room left.
void takeText(std::span<const int32_t> line, Word w, int32_t valueCode, ArgumentCheck& check) {
  // A negative length counts as 0, and a word longer than the check's text is cut. listValue tells
  // how many codes were kept.
  const auto n = static_cast<int32_t>(
      std::min<std::size_t>(static_cast<std::size_t>(std::max(w.length(), 0)), check.text.size()));
  for (int32_t k = 0; k < n; ++k) check.text[static_cast<std::size_t>(k)] = codeAt(line, w.first + k);
  check.status = kCheckExact;
  check.valueCode = valueCode;
  check.listValue = n;
}

void checkWord(std::span<const int32_t> line, Word w, int32_t most, ArgumentCheck& check) {
  // A word longer than MOST is not matched at all, rather than cut.
  if (w.length() < 1 || w.length() > most) return;
  takeText(line, w, kTextValueCode, check);
}

// The first 8 codes of the word, blank-padded.
ObjectName nameOf(std::span<const int32_t> line, Word w) {
  ObjectName name;
  name.fill(kBlankCode);
  for (int32_t k = 0; k < kObjectNameCodes && k < w.length(); ++k) {
    name[static_cast<std::size_t>(k)] = codeAt(line, w.first + k);
  }
  return name;
}

// Whether an object of TYPE has the name of the word's first 8 codes, exactly.
bool objectExists(int32_t type, std::span<int32_t> context, const ObjectName& name) {
  int32_t result = -1;
  ObjectName matched{};
  switch (type) {
    case kSetObjectType: {
      // SETFND reads the set directory into page-buffer slot 1 of its buffer.
      const auto words = static_cast<std::size_t>(2 * std::max(DBLEVL.dataPageSize, 0));
      std::vector<int32_t> own;
      std::span<int32_t> buffer = context;
      // A caller's buffer shorter than two data pages is replaced by a zeroed one of that size, so
      // SETFND has its room.
      if (buffer.size() < words) {
        own.assign(words, 0);
        buffer = own;
      }
      int32_t kind = 0, word2 = 0, firstPage = 0, corrupt = 0;
      SETFND(buffer, name, result, matched, kind, word2, firstPage, corrupt);
      // A result of 0 means found; the matched name and the other outputs are not used.
      return result == 0;
    }
    case kShapeType:
    case kSystemType: {
      int32_t objectType = 0, failure = 0;
      // SHPFND is asked for the shapes with selector 1 and for the systems with selector 2.
      SHPFND(context, type == kShapeType ? 1 : 2, name, result, matched, objectType, failure);
      return result == 0;
    }
    case kLineObjectType:
      LINFND(context, name, result, matched);
      return result == 0;
    case kSymbolSetType:
      SYMFND(name, context, result);
      return result == 0;
    case kMontageType:
      MONFND(name, context, result);
      return result == 0;
    // Other types are never found, so checkObject leaves them unmatched.
    default: return false;
  }
}

void checkObject(int32_t type, std::span<int32_t> context, std::span<const int32_t> line, Word w,
                 ArgumentCheck& check) {
  if (w.length() < 1) return;
  int32_t failed = 0;
  // Montages use the level bracket when listed, but not when checked.
  const bool levels = usesLevels(type) && type != kMontageType;
  if (levels) {
    LVLCHK(context, 1, failed);
    // A failed level check leaves the check unmatched, and no lookup is made.
    if (failed != 0) return;
  }
  const bool exists = objectExists(type, context, nameOf(line, w));
  // The closing LVLCHK runs whatever the lookup found, and its failure is not looked at.
  if (levels) LVLCHK(context, 2, failed);
  // Only the first 8 codes were compared, but the text taken is the whole word, cut only to the
  // check's room.
  if (exists) takeText(line, w, kFoundValueCode, check);
}

void checkHeaderName(std::span<const int32_t> line, Word w, ArgumentCheck& check) {
  if (w.length() < 1) return;
  // Codes past the word stay 0, and a longer word is cut to kHeaderNameCodes.
  std::array<int32_t, kHeaderNameCodes> name{};
  const int32_t n = std::min(w.length(), kHeaderNameCodes);
  for (int32_t k = 0; k < n; ++k) name[static_cast<std::size_t>(k)] = codeAt(line, w.first + k);
  int32_t seen = 0, status = 1;
  // The lookup runs in the list of the answer before the latest. SEEN is the name's position there
  // and becomes the list value.
  LSTFND(gMnuCtl.answerCount - 1, name, n, seen, status);
  if (status != 0) return;
  check.status = kCheckExact;
  check.valueCode = kListValueCode;
  check.listValue = seen;
}

void checkNumber(int32_t type, std::span<const int32_t> line, Word w, ArgumentCheck& check) {
  if (w.length() < 1) return;
  int32_t kind = kTokenNone, first = 0, last = 0, value = 0;
  float real = 0.0f;
  NXTTKN(line, w.first, w.last, kLexInteger, kind, first, last, value, real);
  // The integer token must span the whole word, so a word with anything after its digits is no
  // number here.
  if (kind != kTokenInteger || first != w.first || last != w.last) return;
  int32_t nodes = 0, elements = 0, cases = 0;
  DBCTRW(nodes, elements, cases);
  // Type 36 is checked against the node count and type 37 against the element count. With 100
  // nodes, 100 passes and 101 fails.
  const int32_t count = type == kNodeType ? nodes : elements;
  // Numbers count from 1: a node or element 0 does not exist.
  if (value < 1 || value > count) return;
  check.status = kCheckExact;
  check.valueCode = kIntegerValueCode;
  check.listValue = value;
}

void checkResults(int32_t type, std::span<const int32_t> line, Word w, ArgumentCheck& check) {
  if (!caseSelected() || type == kNoListType || w.length() < 1) return;
  // The check reads its kind and attribute answers one answer further back than the listing does,
  // which uses answerCount.
  const int32_t latest = gMnuCtl.answerCount - 1;
  bool exact = false;
  const int32_t kind = attributeKind(type, latest, exact);
  if (kind == 0) return;

  std::vector<ObjectName> names;
  // Component counts are gathered only for attribute lists. Component types (3 and 7) never index
  // them below.
  std::vector<int32_t> components;
  if (type == kComponentType || type == kKindOneComponentType) {
    ResultsAttribute chosen;
    if (!chosenAttribute(kind, exact, latest, chosen)) return;
    names = componentNames(chosen);
  } else {
    for (const ResultsAttribute& a : attributesOfKind(kind, exact)) {
      names.push_back(a.name);
      components.push_back(a.components);
    }
  }

  int32_t position = 0;
  int32_t matched = 0;
  int32_t abbreviations = 0;
  // A CODCMP answer of 0 is an exact match and wins at once, clearing any abbreviations already
  // seen. An answer above 0 counts as an abbreviation, and the first one is kept.
  for (std::size_t k = 0; k < names.size(); ++k) {
    int32_t r = -1;
    CODCMP(names[k], 1, kObjectNameCodes, line, w.first, w.last, r);
    if (r == 0) {
      position = static_cast<int32_t>(k) + 1;
      matched = 0;
      abbreviations = 0;
      break;
    }
    if (r > 0 && ++abbreviations == 1) {
      position = static_cast<int32_t>(k) + 1;
      matched = r;
    }
  }
  // When two names both answer above 0 and neither matches exactly, the check is ambiguous and no
  // list value is set.
  if (abbreviations > 1) {
    check.status = kCheckAmbiguous;
  } else if (position > 0) {
    // The status is CODCMP's answer for the name taken: 0 after an exact match, or its positive
    // answer after a single abbreviation.
    check.status = matched;
    check.valueCode = kListValueCode;
    check.listValue = position;
  }
  // Types 2, 4 and 6 lead on to choosing components. When nothing matched, or the attribute
  // matched has no components, the next menu becomes kNoComponentsMenu with sign -1.
  const bool choosesComponents = type == 2 || type == 4 || type == kKindOneType;
  if (choosesComponents &&
      (check.status == kCheckNoMatch ||
       (position > 0 && components[static_cast<std::size_t>(position - 1)] < 1))) {
    check.nextMenu = kNoComponentsMenu;
    check.sign = -1;
  }
}

bool hasPlaceholderAnswer(int32_t type) {
  // These are the types whose quoted answers DUMOLD handles in input modes 2 and 3.
  return type == kSetObjectType || (type >= 22 && type <= 24) || (type >= 26 && type <= 32) ||
         (type >= 34 && type <= kElementType);
}

}  // namespace

void OBJLST(std::span<int32_t> context, int32_t type, int32_t mode, int32_t firstNumber,
            int32_t limit, ValueList& list, int32_t& status) {
  status = kObjlstDone;
  Delivery out(list, mode, firstNumber, limit);
  // The results types set their own status and return.
  if (type >= 1 && type <= kLastResultsType) {
    listResults(type, out, status);
    return;
  }
  switch (type) {
    case kWindowType:
      listWindows(out);
      break;
    case kAnyModelType:
    case 13:
    case 14:
    case 15:
    case kPlaceholderModelType:
      listModels(type, out);
      break;
    case kLoadCaseType:
    case 17:
    case 18:
    case 19:
    case 20:
    case kOtherCaseType:
      listLoadCases(type, out);
      break;
    case kSetObjectType:
    case kShapeType:
    case kLineObjectType:
    case kSystemType:
    case kSymbolSetType:
    case kMontageType: {
      int32_t failed = 0;
      const bool levels = usesLevels(type);
      if (levels) {
        LVLCHK(context, 1, failed);
        // A failed level check gives status 1 and lists nothing.
        if (failed != 0) {
          status = kFailed;
          return;
        }
      }
      listDataset(type, context, out);
      // The closing LVLCHK runs after the listing, and its failure does not change the status.
      if (levels) LVLCHK(context, 2, failed);
      break;
    }
    case kElementTypeType:
      listElementTypes(out);
      break;
    case kHeaderType:
      listHeaderNames(out, list, status);
      // The header listing sets its own status, including failure, so the common status line is
      // skipped.
      return;
    case 22:
    case 23:
    case 26:
    case 28:
    case 30:
    case 32:
    case 34:
    case kNodeType:
    case kElementType:
      // These types have nothing to list, so only their placeholder is offered.
      out.placeholder(kTypeBase + type);
      break;
    default:
      // Types 38 to 100 list windows like type 9. Other types fall through with nothing offered.
      if (type >= kFirstOtherWindowType && type <= kLastType) listWindows(out);
      break;
  }
  status = out.status();
}

void OBJCHK(std::span<int32_t> context, int32_t type, std::span<const int32_t> line,
            int32_t first, int32_t last, int32_t inputMode, ArgumentCheck& check) {
  // Every check starts as no match with the list value code. A routine that finds nothing leaves
  // it that way.
  check.status = kCheckNoMatch;
  check.valueCode = kListValueCode;
  check.real = 0.0f;
  // A quoted answer to a type that takes placeholder answers is checked by DUMOLD alone. The
  // operator is not set on this path.
  if ((inputMode == 2 || inputMode == 3) && codeAt(line, first) == codeOf('\'') &&
      hasPlaceholderAnswer(type)) {
    DUMOLD(type, line, first, last, check);
    return;
  }

  Word w{first, last};
  const int32_t sign = codeAt(line, first);
  check.oper = 1;
  // A leading *, + or - sets the operator to 1, 2 or 3 and is dropped from the word. With no sign
  // the operator is 1. For "+SET1" the operator is 2 and the word starts at S.
  if (sign == codeOf('*') || sign == codeOf('+') || sign == codeOf('-')) {
    check.oper = sign == codeOf('*') ? 1 : sign == codeOf('+') ? 2 : 3;
    ++w.first;
  }

  if (type >= 1 && type <= kLastResultsType) {
    checkResults(type, line, w, check);
    return;
  }
  switch (type) {
    case kWindowType:
    case kAnyModelType:
    case 13:
    case 14:
    case 15:
    case kPlaceholderModelType:
      // Window and model names are taken as text of at most kModelNameChars codes, without being
      // looked up.
      checkWord(line, w, kModelNameChars, check);
      break;
    case kLoadCaseType:
    case 17:
    case 18:
    case 19:
    case 20:
      // Load-case names are taken as text of at most kCaseNameCodes codes. Type 21 gets no check.
      checkWord(line, w, DbLevl::kCaseNameCodes, check);
      break;
    case 22:
    case 23:
    case 26:
    case 28:
    case 30:
    case 32:
    case 34:
      checkWord(line, w, kObjectNameCodes, check);
      break;
    case kElementTypeType:
      // Element type names are taken as text of at most 4 codes, without being looked up.
      checkWord(line, w, kElementNameValue, check);
      break;
    case kSetObjectType:
    case kShapeType:
    case kLineObjectType:
    case kSystemType:
    case kSymbolSetType:
    case kMontageType:
      checkObject(type, context, line, w, check);
      break;
    case kHeaderType:
      checkHeaderName(line, w, check);
      break;
    case kNodeType:
    case kElementType:
      checkNumber(type, line, w, check);
      break;
    default: break;  // 5, 21 and 38 and above: no check
  }
}

}  // namespace kvr
