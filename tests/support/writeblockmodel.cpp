// SPDX-License-Identifier: MIT
// Writes the block model of K x K x K HE8 elements (blockmodel.h) as the model file
// <stem>.DMP, as a pre-processor saves a model, dated 1 January 2026 at midnight so that
// the same K always gives the same file. Arguments: the stem and K. The sample model of
// the reading-road example, examples/block.DMP, is its output for K = 3. Ends with
// status 1 when the file could not be written.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "blockmodel.h"
#include "messages/install.h"
#include "modeldb/install.h"
#include "runtime/dattim.h"

int main(int argc, char** argv) {
  const int k = argc == 3 ? std::atoi(argv[2]) : 0;
  if (k < 1 || k > 100) {
    std::fprintf(stderr, "usage: write_block_model <stem> <k: 1 to 100>\n");
    return 1;
  }
  // The tables through which the floors below reach the catalogues and the model database.
  kvr::installMessagesHooks();
  kvr::installModelDbHooks();
  kvr::setClockOverride(kvr::LocalTime{.year = 2026, .month = 1, .day = 1});
  const std::string file = kvr::test::writeBlockModel(argv[1], k);
  if (file.empty()) {
    std::fprintf(stderr, "the block model could not be written (a stem holds at most 128 characters)\n");
    return 1;
  }
  std::printf("%s\n", file.c_str());
  return 0;
}
