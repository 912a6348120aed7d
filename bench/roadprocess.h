// SPDX-License-Identifier: MIT
// One run of the writing road in a new process, as a host makes it: the one-shot host
// program roadrun (roadrun.c, built beside the benchmarks; KVR_ROADRUN names it) started
// in the working directory, its line of NAME=VALUE figures read back.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace kvr::bench {

struct RoadRun {
  std::string failure;  // empty when the run answered 0 throughout
  std::map<std::string, double> figures;
  double operator[](const std::string& name) const {
    const auto found = figures.find(name);
    return found == figures.end() ? 0.0 : found->second;
  }
};

// Runs roadrun with ARGS in the working directory and waits for it.
inline RoadRun runRoad(const std::vector<std::string>& args) {
  RoadRun run;
  int out[2];
  if (::pipe(out) != 0) {
    run.failure = "no pipe";
    return run;
  }
  std::vector<std::string> words{KVR_ROADRUN};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; spawned == 0 && (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    else if (errno != EINTR) break;
  }
  ::close(out[0]);
  if (spawned != 0) {
    run.failure = std::string("cannot start ") + KVR_ROADRUN;
    return run;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::istringstream fields(text);
  std::string field;
  while (fields >> field) {
    const auto eq = field.find('=');
    if (eq == std::string::npos) continue;
    const std::string name = field.substr(0, eq), value = field.substr(eq + 1);
    if (name == "failed") run.failure = value + " answered " + std::to_string(static_cast<int>(run["ierr"]));
    else run.figures[name] = std::strtod(value.c_str(), nullptr);
  }
  if (run.failure.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
    run.failure = "roadrun ended with status " + std::to_string(status);
  }
  return run;
}

}  // namespace kvr::bench
