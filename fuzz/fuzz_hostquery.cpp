// SPDX-License-Identifier: MIT
// The reading road as a host's process meets it: dll_ustrt2 over a fuzzed model file and,
// when it opens, the queries of querydriver.h (which describes the input), with no stop
// hook. A stop inside an exported call must come back as that call's answer; a stop
// anywhere else ends the process, which the fuzzer reports as a finding. After each input
// the road must be as a host may find it: an opening that failed leaves no session (every
// position of the size vector 0), and the model file is never written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzzsupport.h"
#include "platform/cmdline.h"
#include "platform/exedir.h"
#include "platform/procid.h"
#include "querydriver.h"
#include "runtime/resget.h"

using namespace kvr;

namespace {

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

std::string readBack(const char* name) {
  std::string bytes;
  FILE* f = std::fopen(name, "rb");
  if (f == nullptr) return bytes;
  char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) bytes.append(block, n);
  std::fclose(f);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp(false);
  fuzz::isolateSettings();
  setCommandLineOverride({"prog"});
  resetCommandLineProbe();
  os::setExecutableDirectoryOverride("p/bin/");
  os::setProcessIdOverride(31337);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const fuzz::Input input = fuzz::splitInput(data, size);
  fuzz::writeFile(fuzz::kModelFile, input.model);
  fuzz::Args a(input.args, input.argBytes);
  if (fuzz::openModel() == 0) {
    fuzz::queries(a);
  } else {
    int32_t sizes[50];
    dll_usiz2(sizes);
    for (int32_t s : sizes) {
      if (s != 0) finding("a failed opening left a session behind");
    }
  }
  if (readBack(fuzz::kModelFile) != input.model) finding("the model file was written");
  return 0;
}
