// SPDX-License-Identifier: MIT
// The reading road over a fuzzed model file: dll_ustrt2 opens it, and when it opens every
// query export is asked about entity numbers from -1 and 0 to a little beyond the counts
// the size vector reports (querydriver.h, which also describes the input). A damaged file
// or an odd argument must end in the routine's refusal (a status, a blank name, a count
// of 0), never a crash, an overrun or a hang. The process stop is trapped: a documented
// stop ends one input.
#include <sanitizer/common_interface_defs.h>

#include <cstdio>
#include <cstdlib>

#include "fuzzsupport.h"
#include "platform/cmdline.h"
#include "platform/exedir.h"
#include "platform/procid.h"
#include "querydriver.h"
#include "runtime/resget.h"

using namespace kvr;

namespace {

// True while the queries of an opened model run; with KVR_FUZZ_QUERY_STOPS set in the
// environment a stop there aborts with its stack, to hunt the stops that a guard of the
// queries should have refused.
bool gQuerying = false;
bool gAbortQueryStops = false;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  fuzz::isolateSettings();
  gAbortQueryStops = std::getenv("KVR_FUZZ_QUERY_STOPS") != nullptr;
  setStopHook([](int32_t status, bool) {
    if (gQuerying && gAbortQueryStops) {
      std::fprintf(stderr, "stop %d inside a query\n", status);
      __sanitizer_print_stack_trace();
      std::abort();
    }
    throw fuzz::Stopped{status};
  });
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
  gQuerying = false;
  try {
    if (fuzz::openModel() == 0) {
      gQuerying = true;
      fuzz::queries(a);
    }
  } catch (const fuzz::Stopped&) {
    // A documented stop ends this input; the next dll_ustrt2 sets up again what it closed.
  }
  return 0;
}
