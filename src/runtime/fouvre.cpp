// SPDX-License-Identifier: MIT
#include "runtime/fouvre.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/codtxt.h"
#include "runtime/console.h"
#include "runtime/envpath.h"
#include "runtime/filext.h"
#include "runtime/filtyp.h"
#include "runtime/genopen.h"
#include "runtime/iounit.h"
#include "runtime/modelname.h"
#include "runtime/own/console.h"
#include "runtime/own/iounit.h"

namespace kvr {
namespace {

constexpr std::string_view kNamePrefix = "kvr";
constexpr int32_t kNameLength = 255;
constexpr int32_t kIndexPageWords = 100;
constexpr int32_t kFixedRecordWords = 1000;
constexpr int32_t kRasterBmp = 1;  // raster-format word: write bitmaps, not PNG

// Views the string's own characters without a copy, so the string must outlive the call.
FText textOf(std::string& s) { return FText(s); }

// Takes the name by value so the view points into a local copy; FEXIST answers 1 when the file
// exists.
bool fileExists(std::string name) {
  int32_t result = 0;
  FEXIST(textOf(name), static_cast<int32_t>(name.size()), 0, 0, result);
  return result == 1;
}

// The plot file's extension: the driver's FileExtension setting (up to its first blank)
// when there is one, else the driver's own.
std::string plotExtension() {
  // Pairs the word FILEXT looks up with the extension used when that lookup finds nothing.
  struct Driver {
    std::string_view word;
    std::string_view extension;
  };
  // Devices outside the switch answer "dat" without any settings lookup.
  Driver d{"", "dat"};
  const ConsoleWords& plot = gConsole;
  switch (plot.device) {
    case 0:
    // Devices 0 and 11 share the hardcopy driver, whose raster-format word picks bitmaps over PNG.
    case 11: d = {"Hardcopy", plot.rasterFormat == kRasterBmp ? "bmp" : "png"}; break;
    case 2:
    case 4: d = {"Postscript", "ps"}; break;
    case 3: d = {"Interleaf", "int"}; break;
    case 5: d = {"Laserjet", "pcl"}; break;
    case 6: d = {"Paintjet", "pcl"}; break;
    case 7: d = {"HPGL", "plt"}; break;
    case 8: d = {"HPGL2", "hgl"}; break;
    case 9: d = {"Deskjet", "pcl"}; break;
    case 10: d = {"CGM", "cgm"}; break;
    case 12: d = {"TIFF", "tif"}; break;
    default: return std::string(d.extension);
  }
  FixedText driver(static_cast<int32_t>(d.word.size()), d.word);
  FixedText setting(80);
  int32_t status = 0;
  FILEXT(driver, setting, false, status);
  // A status of 0 or below means no FileExtension setting, so the driver's own extension stands.
  if (status <= 0) return std::string(d.extension);
  std::string_view text = setting.view();
  // Only the text up to the first blank is kept, dropping the padding; a setting with no blank is
  // taken whole.
  return std::string(text.substr(0, text.find(' ')));
}

// Empty when the type has no row or no extension, and for a fixed extension when the row keeps
// existing names and a file of exactly NAME exists.
std::string defaultExtension(const std::string& name, int32_t type) {
  const FileTypeRow* row = fileTypeRow(type);
  if (row == nullptr) return {};
  switch (row->extension) {
    case Extension::None: return {};
    case Extension::Fixed:
      if (row->keepExistingName && fileExists(name)) return {};
      return std::string(row->extensionText);
    case Extension::PlotDevice: return plotExtension();
    case Extension::IndexFile: return std::string(currentModelExtension(ModelFileKind::Index));
    case Extension::DataFile: return std::string(currentModelExtension(ModelFileKind::Data));
    case Extension::GeometryFile:
      return std::string(currentModelExtension(ModelFileKind::Geometry));
  }
  return {};
}

// The first ASCII letter decides the case of all the others; a name with no letter is unchanged.
// For example, "Data.dat" becomes "DATA.DAT".
void namcas(std::string& name) {
  auto letter = std::find_if(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
  if (letter == name.end()) return;
  const bool lower = *letter >= 'a' && *letter <= 'z';
  for (char& c : name) {
    if (lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!lower && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

// DEFEXT on a name of any length.
void defext(std::string& name, int32_t type) {
  // Only the part after the last "/" is searched for a ".", so in "a.b/c" the dot of the directory
  // does not count as an extension.
  const size_t slash = name.rfind('/');
  const size_t from = slash == std::string::npos ? 0 : slash + 1;
  const bool hasExtension = name.find('.', from) != std::string::npos;
  std::string extension = defaultExtension(name, type);
  // The extension is added before NAMCAS, so a bare "MYRUN" with extension "dat" ends as
  // "MYRUN.DAT".
  if (!hasExtension && !extension.empty()) name += "." + extension;
  if (slash == std::string::npos) namcas(name);
}

// The standard directory of the shared files of a type: the one VARIABLE names, with a
// "/" after it, else the executable's "../Custom/", else nothing.
std::string standardDirectory(std::string_view variable) {
  // An unset or empty variable falls back to the executable's custom directory.
  std::string dir = environmentValue(std::string(variable).c_str());
  if (dir.empty()) return customDirectory();
  // The prefix and suffix are appended directly, so the directory must end in "/".
  if (dir.back() != '/') dir += '/';
  return dir;
}

// PAGEWORDS is read only for the data-page kind.
int32_t recordLength(RecordLength kind, int32_t pageWords) {
  switch (kind) {
    case RecordLength::None: return 0;
    case RecordLength::IndexPage: return kIndexPageWords;
    case RecordLength::DataPage: return pageWords;
    case RecordLength::ModelPage: return gIoUnit.dbparm.modelPageSize();
    case RecordLength::RecordWord: return gIoUnit.dbparm.recordLength;
    case RecordLength::Fixed1000: return kFixedRecordWords;
  }
  return 0;
}

// Any model-file type other than 7 and 8 is named as a geometry file.
ModelFileKind modelKind(int32_t type) {
  switch (type) {
    case 7: return ModelFileKind::Index;
    case 8: return ModelFileKind::Data;
    default: return ModelFileKind::Geometry;
  }
}

// Only spaces are stripped; an all-blank text gives an empty string.
std::string trimBoth(std::string_view s) {
  size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

}  // namespace

void FOUVRE(int32_t type, std::span<const int32_t> name, int32_t count, int32_t form, int32_t mode,
            int32_t& status, int32_t pageWords) {
  status = 0;
  // Types down to -28 are existence tests, so the range is checked before the sign is dropped.
  if (type < -kLastFileType || type > kLastFileType) {
    status = 1;
    return;
  }
  const int32_t t = type < 0 ? -type : type;
  const FileTypeRow* row = fileTypeRow(t);
  if (row == nullptr || row->kind == FileKind::None) {
    status = 1;
    return;
  }
  // Terminal units are connected by the host, so only the open flag is set and no name is read.
  if (row->kind == FileKind::Terminal) {
    gIoUnit.openFlag(t) = 1;
    return;
  }

  FixedText given(kNameLength);
  // COUNT is clamped to the span so no code past its end is read.
  CODTXT(name, std::clamp(count, 0, static_cast<int32_t>(name.size())), given);
  std::string file = trimBoth(given.view());
  const bool named = !file.empty();
  if ((row->kind == FileKind::ModelFile || row->kind == FileKind::NameRequired) && !named) {
    status = 2;
    return;
  }

  // The unit is looked up in the IOUNIT slot at open time, so a changed slot moves the type's
  // file.
  const int32_t unit = gIoUnit.slot(row->openSlot);
  const int32_t recl = recordLength(row->recordLength, pageWords);

  // The name the open receives, and whether the type is known by that name (the scratch
  // files of the page layer are not: no extension, no existence test, no deletion).
  std::string openName;
  bool byName = true;
  switch (row->kind) {
    case FileKind::CallerName:
      // The padded text is passed unchanged; TLFOPN drops its trailing blanks.
      openName = std::string(given.view());
      byName = false;
      break;
    case FileKind::ModelFile:
      openName = modelFileName(given.view(), modelKind(t));
      break;
    default:
      // The standard name replaces any given name for type 16 and stands in for a missing one
      // elsewhere.
      if (!named || row->kind == FileKind::AlwaysStandard) {
        file.clear();
        if (!row->directoryVariable.empty()) file = standardDirectory(row->directoryVariable);
        file += kNamePrefix;
        file += row->suffix;
      }
      // A given name also passes through DEFEXT, so it gets the extension and case rules.
      defext(file, t);
      openName = file;
      break;
  }

  if (type < 0) {
    // An existence test on a caller-named scratch file always answers 0.
    status = byName && fileExists(openName) ? 1 : 0;
    return;
  }
  std::string openText = openName;
  // A positive MODE opens; zero or below deletes, after opening with the absolute value of MODE.
  if (mode > 0) {
    TLFOPN(textOf(openText), static_cast<int32_t>(openText.size()), 0, 0, unit, form, mode, recl,
           status);
    // A unit refused by the access check is still connected: mark it, so it gets closed.
    if (status == 0 || status == -1) {
      gIoUnit.openFlag(t) = 1;
      // Type 3 is the plot file.
      if (t == 3) gIoUnit.plotFileName = openName;
    }
    return;
  }
  // Scratch files are not known by name, so they are never deleted here.
  if (!byName) {
    status = 1;
    return;
  }
  // Negating INT32_MIN would overflow, so it becomes INT32_MAX, which opens
  // READWRITE/REWIND/UNKNOWN like any mode of 6 or above.
  const int32_t deleteMode = mode < -INT32_MAX ? INT32_MAX : -mode;
  FDELET(textOf(openText), static_cast<int32_t>(openText.size()), 0, 0, unit, form, deleteMode,
         recl, status);
}

void DEFEXT(FText name, int32_t& length, int32_t type) {
  // LENGTH is clamped to 0 through the declared length before the text is read.
  std::string text(name.view().substr(0, static_cast<size_t>(std::clamp(length, 0, name.length()))));
  defext(text, type);
  length = std::min(static_cast<int32_t>(text.size()), name.length());
  // Only the first LENGTH characters are written, so any characters after them in NAME stay as
  // they were.
  std::copy_n(text.begin(), length, name.data());
}

void NAMCAS(FText name, int32_t length) {
  std::string text(name.view().substr(0, static_cast<size_t>(std::clamp(length, 0, name.length()))));
  namcas(text);
  // NAMCAS keeps the length, so exactly the characters read are written back.
  std::copy(text.begin(), text.end(), name.data());
}

}  // namespace kvr
