// SPDX-License-Identifier: MIT
#include "platform/cmdline.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/lasting.h"

namespace kvr {
namespace {

std::vector<std::string> readProcessArguments() {
  std::vector<std::string> args;
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  if (!in) return args;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Every argument, the last included, ends with a NUL; an empty argument is kept.
  size_t start = 0;
  // Splitting "a\0\0b\0" gives "a", "" and "b". The loop stops once start reaches the size, so the
  // final NUL adds no empty argument.
  while (start < bytes.size()) {
    size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    args.emplace_back(bytes, start, end - start);
    start = end + 1;
  }
  return args;
}

std::optional<std::vector<std::string>>& overrideArgs() {
  using Args = std::optional<std::vector<std::string>>;
  // The override starts empty, so the process's own arguments are used until a test sets one.
  static Args& args = lasting<Args>([] { return Args(); });
  return args;
}

}  // namespace

const std::vector<std::string>& commandLine() {
  // The override is checked on every call, so setting or clearing it takes effect even after the
  // process arguments have been cached.
  if (overrideArgs()) return *overrideArgs();
  // The process arguments are read only once, on the first call made without an override; later
  // calls return that same vector.
  static const std::vector<std::string>& args =
      lasting<const std::vector<std::string>>([] { return readProcessArguments(); });
  return args;
}

void setCommandLineOverride(std::vector<std::string> args) { overrideArgs() = std::move(args); }

void clearCommandLineOverride() { overrideArgs().reset(); }

}  // namespace kvr
