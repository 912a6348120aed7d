// SPDX-License-Identifier: MIT
// Writes the query model as the model file <stem>.DMP for the host programs; the stem is
// the first argument, and a second, "tight" or "resaved", writes the tight or the resaved
// query model (querymodel.h).
// Ends with status 1 when the file could not be written.
#include <cstdio>
#include <string>

#include "messages/install.h"
#include "modeldb/install.h"
#include "querymodel.h"

int main(int argc, char** argv) {
  const std::string variant = argc == 3 ? argv[2] : "";
  const bool tight = variant == "tight";
  const bool resaved = variant == "resaved";
  if (argc != 2 && !tight && !resaved) {
    std::fprintf(stderr, "usage: write_query_model <stem> [tight|resaved]\n");
    return 1;
  }
  // The tables through which the floors below reach the catalogues and the model database.
  kvr::installMessagesHooks();
  kvr::installModelDbHooks();
  const std::string file = tight     ? kvr::test::writeTightQueryModel(argv[1])
                           : resaved ? kvr::test::writeResavedQueryModel(argv[1])
                                     : kvr::test::writeQueryModel(argv[1]);
  if (file.empty()) {
    std::fprintf(stderr, "the query model could not be written (a stem holds at most 128 characters)\n");
    return 1;
  }
  std::printf("%s\n", file.c_str());
  return 0;
}
