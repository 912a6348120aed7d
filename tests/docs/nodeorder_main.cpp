// SPDX-License-Identifier: MIT
// kvr_nodeorder: prints the node-order section of docs/reference.md as the element
// library's tables give it; with the page's path as its argument, writes the section into
// the page between its markers instead (the target update_node_order runs it so).
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "nodeorder.h"

int main(int argc, char** argv) {
  const std::string text = kvr::docs::nodeorder::section();
  if (argc < 2) {
    std::cout << text << "\n";
    return 0;
  }
  std::ifstream in(argv[1]);
  std::ostringstream page;
  page << in.rdbuf();
  const std::string updated = kvr::docs::nodeorder::withSection(page.str(), text);
  if (!in || updated.empty()) {
    std::cerr << "kvr_nodeorder: " << argv[1] << " has no node-order markers\n";
    return 1;
  }
  in.close();
  std::ofstream out(argv[1], std::ios::binary);
  out << updated;
  return out ? 0 : 1;
}
