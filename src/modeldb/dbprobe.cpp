// SPDX-License-Identifier: MIT
// The probe of a model's database files, and the model name of a command-style line.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "modeldb/dbprobe.h"
#include "platform/unitio.h"
#include "runtime/codtxt.h"
#include "runtime/modelname.h"

namespace kvr {
namespace {

constexpr int32_t kExtensionLength = 4;
constexpr int32_t kIndexKind = 0;
constexpr int32_t kDataKind = 1;
constexpr int32_t kLineCodes = 20;

// The file of MODEL with EXT (".M63" and the like), named by the model-file-name rule.
std::string fileOf(std::string_view model, FText ext) {
  const std::string text = ext.trimmed();
  return text.empty() ? std::string() : modelFileName(model, std::string_view(text).substr(1));
}

// The shared index file of generation 20: "kvrindex.m20" in the directory of MODEL.
std::string generation20Index(std::string_view model) {
  const size_t slash = model.rfind('/');
  const std::string_view directory =
      slash == std::string_view::npos ? std::string_view() : model.substr(0, slash + 1);
  return std::string(directory) + kGeneration20Index;
}

// The number of generations older than the current one in the chain that STEP walks.
int32_t olderGenerations(FText current, void (*step)(FText, FText)) {
  FixedText ext(kExtensionLength, current.view());
  int32_t count = 0;
  for (step(ext, ext); !ext.text().isBlank(); step(ext, ext)) ++count;
  return count;
}

}  // namespace

void DBPROB(FText name, int32_t n, int32_t& geoGens, int32_t& geoExists, int32_t& modelGens,
            int32_t& modelExists) {
  geoGens = 0;
  geoExists = 0;
  modelGens = 0;
  modelExists = 0;
  // Without a name, with a name that names nothing, or with a file name too long for the
  // probe, every probe would look for some other file.
  if (n < 1) return;
  const std::string model(name.view().substr(0, static_cast<size_t>(std::min(n, name.length()))));
  FixedText geometry(kExtensionLength);
  EXTG71(geometry);
  const std::string current = fileOf(model, geometry);
  if (current.empty() || current.size() > static_cast<size_t>(kMaxProbeName)) return;

  // The files are looked for together, so that their directory is listed once for all
  // the names not found as named, not once a name (some twenty a probe, each a read
  // through the whole of a full working directory). In order: the current geometry file,
  // the older ones newest first, the current data and index files, then the data and
  // index file of each older generation, newest first. A name longer than the probes
  // allow stands empty and is never looked for.
  const int32_t geometryOlder = olderGenerations(geometry, EXTGPR);
  FixedText data(kExtensionLength);
  FixedText index(kExtensionLength);
  EXTMV(data, kDataKind);
  EXTMV(index, kIndexKind);
  const int32_t indexOlder = olderGenerations(index, EXTMVP);
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(1 + geometryOlder + 2 + 2 * indexOlder));
  const auto add = [&names](std::string file) {
    if (file.size() > static_cast<size_t>(kMaxProbeName)) file.clear();
    names.push_back(std::move(file));
  };
  add(current);
  FixedText ext(kExtensionLength, geometry.view());
  for (int32_t j = 1; j <= geometryOlder; ++j) {
    EXTGPR(ext, ext);
    add(fileOf(model, ext));
  }
  add(fileOf(model, data));
  add(fileOf(model, index));
  for (int32_t k = 1; k <= indexOlder; ++k) {
    EXTMVP(data, data);
    EXTMVP(index, index);
    add(fileOf(model, data));
    // The oldest generation kept one index file for every model of its directory.
    add(k == indexOlder ? generation20Index(model) : fileOf(model, index));
  }
  const auto found = std::make_unique<bool[]>(names.size());
  io::findExistingFiles(names, {found.get(), names.size()});

  geoExists = found[0] ? 1 : 0;
  for (int32_t j = 1; j <= geometryOlder; ++j) {
    if (found[static_cast<size_t>(j)]) {
      geoGens = geometryOlder + 1 - j;
      break;
    }
  }
  // The data and index file of the current generation, then of the k-th older one.
  const auto bothFound = [&found, geometryOlder](int32_t k) {
    const auto first = static_cast<size_t>(1 + geometryOlder + 2 * k);
    return found[first] && found[first + 1];
  };
  if (bothFound(0)) modelExists = 1;
  for (int32_t k = 1; k <= indexOlder; ++k) {
    if (bothFound(k)) {
      modelGens = indexOlder + 1 - k;
      break;
    }
  }
}

void DBLOCN(std::span<const int32_t> line, std::span<int32_t> name, int32_t& status,
            int32_t& geoFound, int32_t& modelFound) {
  geoFound = 0;
  modelFound = 0;
  BLKCOD(name, 1, std::min(kLineCodes, static_cast<int32_t>(name.size())));
  status = -1;

  // The model name is the line's first blank-delimited word: a name with a directory
  // holds "/", which the command lexer would end the token at.
  const int32_t end = std::min(kLineCodes, static_cast<int32_t>(line.size()));
  const auto code = [&](int32_t k) { return line[static_cast<size_t>(k - 1)]; };
  int32_t first = 1;
  while (first <= end && code(first) == kBlankCode) ++first;
  int32_t last = first - 1;
  while (last < end && code(last + 1) != kBlankCode) ++last;
  // A line without a name would probe the bare extensions.
  if (last < first) return;

  FixedText model(kLineCodes);
  CODTXT(line.subspan(static_cast<size_t>(first - 1)), last - first + 1, model);
  int32_t geoGens = 0;
  int32_t modelGens = 0;
  DBPROB(model, last - first + 1, geoGens, geoFound, modelGens, modelFound);
  if (geoFound == 0 && modelFound == 0) return;
  status = 0;
  const size_t copied = std::min({static_cast<size_t>(kLineCodes), line.size(), name.size()});
  std::copy_n(line.begin(), copied, name.begin());
}

}  // namespace kvr
