// SPDX-License-Identifier: MIT
#include "runtime/envpath.h"

#include <cstring>

#include "platform/exedir.h"
#include "runtime/platrtn.h"
#include "runtime/svutil/svenv.h"

namespace kvr {

std::string environmentValue(const char* name) {
  const char* v = SvGetenv(name);
  // A variable set nowhere gives an empty string.
  if (v == nullptr) return {};
  std::string value(v);
  // When the value is all blanks, npos+1 wraps to 0 and the whole value is erased.
  value.erase(value.find_last_not_of(' ') + 1);
  return value;
}

std::string customDirectory() {
  std::string dir = os::executableDirectory();
  if (dir.empty()) return {};
  return dir + "../Custom/";
}

std::string collapsePath(std::string path) {
  // PathCollapse shortens the text in place; resizing to strlen drops what is left after its new
  // NUL.
  PathCollapse(path.data());
  path.resize(std::strlen(path.c_str()));
  return path;
}

}  // namespace kvr
