// SPDX-License-Identifier: MIT
// kvr_publicnames: prints the blocks of named constants and tables that the library's
// tables write into kvr7dbio.h, the Fortran module and docs/reference.md (publicnames.h);
// with the source tree's top as its argument, writes each block into its file between
// its markers instead (the target update_public_names runs it so).
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "publicnames.h"

int main(int argc, char** argv) {
  namespace pn = kvr::docs::publicnames;
  if (argc < 2) {
    for (const pn::Block& block : pn::blocks()) std::cout << block.file << ":\n" << block.text << "\n\n";
    return 0;
  }
  const std::string top = argv[1];
  std::map<std::string, std::string> files;
  for (const pn::Block& block : pn::blocks()) {
    if (!files.contains(block.file)) {
      std::ifstream in(top + "/" + block.file);
      std::ostringstream text;
      text << in.rdbuf();
      if (!in) {
        std::cerr << "kvr_publicnames: cannot read " << top << "/" << block.file << "\n";
        return 1;
      }
      files[block.file] = text.str();
    }
    const std::string updated = pn::withBlock(files[block.file], block.markers, block.text);
    if (updated.empty()) {
      std::cerr << "kvr_publicnames: " << block.file << " has not the markers, once each:\n  "
                << block.markers.begin << "\n  " << block.markers.end << "\n";
      return 1;
    }
    files[block.file] = updated;
  }
  for (const auto& [file, text] : files) {
    std::ofstream out(top + "/" + file, std::ios::binary);
    out << text;
    if (!out) {
      std::cerr << "kvr_publicnames: cannot write " << top << "/" << file << "\n";
      return 1;
    }
  }
  return 0;
}
