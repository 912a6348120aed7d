// SPDX-License-Identifier: MIT
// Lock files beside a file: what a takeover killed on its way left beside the lock is
// judged and removed by the next writer that takes it, and nothing of a live writer's.
#include "platform/lockfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/filelock.h"
#include "platform/lockword.h"
#include "platform/procfacts.h"
#include "platform/unitio.h"
#include "testsupport.h"

namespace kvr::io {
namespace {

namespace fs = std::filesystem;

std::string firstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

std::string pidNamespace() {
  std::array<char, 128> link{};
  const ssize_t n = ::readlink("/proc/self/ns/pid", link.data(), link.size() - 1);
  return n > 0 ? std::string(link.data(), static_cast<size_t>(n)) : "-";
}

unsigned long long pidNamespaceNumber() {
  struct stat st {};
  return ::stat("/proc/self/ns/pid", &st) == 0 ? st.st_ino : 0;
}

// The line a lock file of process PID of this host, boot and PID namespace holds.
std::string lineOf(pid_t pid) {
  std::array<char, 256> host{};
  ::gethostname(host.data(), host.size() - 1);
  const long long start = processStartTicks(pid);
  return std::to_string(pid) + " " + host.data() + " " + std::to_string(start < 0 ? 0 : start) + " " +
         firstLine("/proc/sys/kernel/random/boot_id") + " " + pidNamespace() + "\n";
}

// The id of a process that has ended.
pid_t deadProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

class LockLeftovers : public ::testing::Test {
 protected:
  test::TempDir tmp_;
  std::string lock_ = (fs::current_path() / "MODEL.M71.lock").string();
};

// The breaker and the scratch files of a takeover killed on its way, which name processes
// that are gone, go with the next take; a live process's scratch file and a young empty one
// of another PID namespace stay.
TEST_F(LockLeftovers, TheNextTakeRemovesWhatAKilledTakeoverLeft) {
  const pid_t dead = deadProcess();
  const std::string ns = std::to_string(pidNamespaceNumber());
  const std::string dead_ = std::to_string(dead);
  struct Left {
    std::string name;
    std::string text;
    bool stays;
  };
  const Left left[] = {
      {".break", lineOf(dead), false},
      {"." + ns + "." + dead_ + ".abcdefgh", "", false},                // empty, maker gone
      {".break." + ns + "." + dead_ + ".abcdefgi", lineOf(dead), false},  // its line, gone
      {"." + dead_ + ".abcdefgj", lineOf(dead), false},                 // an older release's
      {"." + ns + "." + std::to_string(::getppid()) + ".abcdefgk", "", true},  // maker runs
      {".1.777.abcdefgl", "", true},                 // another namespace's, made just now
      {".break." + std::to_string(::getppid()) + ".abcdefgm", lineOf(::getppid()), true},
      {".other", "", true},                          // no scratch file of the lock
  };
  for (const Left& l : left) test::writeFile(lock_ + l.name, l.text);
  std::string refusal;
  int32_t holder = -1;
  int32_t copyOf = -1;
  ASSERT_EQ(takeLockFile(lock_, -1, refusal, holder, copyOf), kIosOk) << refusal;
  for (const Left& l : left) {
    EXPECT_EQ(fs::exists(lock_ + l.name), l.stays) << l.name;
  }
  releaseLockFile(lock_, ownLockLine(-1));
  EXPECT_FALSE(fs::exists(lock_));
}

// A dead holder's lock file taken over removes the scratch files of an earlier takeover
// that was killed before it put its breaker in place.
TEST_F(LockLeftovers, ATakeoverRemovesScratchFilesOfAnEarlierOne) {
  const pid_t dead = deadProcess();
  const std::string ns = std::to_string(pidNamespaceNumber());
  test::writeFile(lock_, lineOf(dead));
  const std::string scratch = lock_ + ".break." + ns + "." + std::to_string(dead) + ".qwertyui";
  test::writeFile(scratch, "");
  std::string refusal;
  int32_t holder = -1;
  int32_t copyOf = -1;
  ASSERT_EQ(takeLockFile(lock_, -1, refusal, holder, copyOf), kIosOk) << refusal;
  EXPECT_FALSE(fs::exists(scratch));
  EXPECT_FALSE(fs::exists(lock_ + ".break"));
  releaseLockFile(lock_, ownLockLine(-1));
}

// A dead holder's lock file in a shared directory (the sticky bit set) that another user
// left: this user may not remove it. Refused with 275's text naming who can lift it and
// how, never answered as a live holder; the file stays.
TEST_F(LockLeftovers, ADeadHoldersLockFileThatMayNotBeRemovedNamesWhoCanLiftIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user is needed: this process is not root";
  const fs::path shared = fs::current_path() / "shared";
  fs::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(::chmod(fs::current_path().c_str(), 0755), 0);
  const std::string lock = (shared / "MODEL.M71.lock").string();
  test::writeFile(lock, lineOf(deadProcess()));
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    std::string refusal;
    int32_t holder = -1;
    int32_t copyOf = -1;
    int32_t taken = -1;
    if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
      taken = takeLockFile(lock, -1, refusal, holder, copyOf);
    }
    const std::string answer = std::to_string(taken) + " " + std::to_string(holder) + " " + refusal;
    (void)!::write(pipe[1], answer.data(), answer.size());
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
  ::close(pipe[0]);
  ::waitpid(child, nullptr, 0);
  if (answer.rfind("-1 ", 0) == 0) GTEST_SKIP() << "the user nobody cannot be taken";
  EXPECT_EQ(answer.rfind(std::to_string(kIosOpenError) + " 0 ", 0), 0u) << answer;
  EXPECT_NE(answer.find("which has ended, but this user may not remove it"), std::string::npos)
      << answer;
  EXPECT_NE(answer.find("sticky bit"), std::string::npos) << answer;
  EXPECT_NE(answer.find(": root can lift it: remove "), std::string::npos) << answer;
  EXPECT_TRUE(fs::exists(lock));
}

// Whether the file system of the working directory keeps extended attributes of the user's
// namespace, as the mark and the lock file's file word need.
bool attributesKept() {
  test::writeFile("probe", "");
  const bool kept = ::setxattr("probe", "user.kvr7dbio.probe", "1", 1, 0) == 0;
  fs::remove("probe");
  return kept;
}

// The attribute NAME of the file open on FD, or of PATH where FD is below 0; "" where it is
// missing.
std::string attribute(int fd, const std::string& path, const char* name) {
  std::array<char, 512> value{};
  const ssize_t n = fd >= 0 ? ::fgetxattr(fd, name, value.data(), value.size())
                            : ::getxattr(path.c_str(), name, value.data(), value.size());
  return n < 0 ? std::string() : std::string(value.data(), static_cast<size_t>(n));
}

// "dev:ino" of the file open on FD.
std::string fileWordOf(int fd) {
  struct stat st {};
  ::fstat(fd, &st);
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// The rule by which every release before the lock's lines named their file reads a lock
// file's or a mark's line, as it stands in those releases: one line ended by a newline and
// nothing after it, of three or five words of the characters '!' to '~' parted by blanks,
// the first a process id above 0 and the third a start time of digits, signed or not,
// each of at most 18 characters. Anything else those releases refuse as no lock file they
// can read, and the step they name is a removal by hand. WORDS receives the words read.
bool olderReleaseReads(const std::string& text, std::vector<std::string>& words) {
  words.clear();
  const std::string::size_type end = text.find('\n');
  if (text.empty() || text.size() >= 512 || end == std::string::npos || end + 1 != text.size()) {
    return false;
  }
  std::string w;
  for (size_t k = 0; k < end; ++k) {
    const char c = text[k];
    if (c == ' ') {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else if (c >= '!' && c <= '~') {
      w += c;
    } else {
      return false;
    }
  }
  if (!w.empty()) words.push_back(w);
  const auto digits = [](const std::string& v, bool isSigned) {
    const size_t from = isSigned && !v.empty() && v[0] == '-' ? 1 : 0;
    return v.size() > from && v.size() - from <= 18 &&
           v.find_first_not_of("0123456789", from) == std::string::npos;
  };
  return (words.size() == 3 || words.size() == 5) && digits(words[0], false) &&
         std::atoll(words[0].c_str()) >= 1 && std::atoll(words[0].c_str()) <= INT32_MAX &&
         digits(words[2], true);
}

// Where a line is put: the lock file beside the model, or the mark on the model itself.
// Each is planted, read and taken as a writer takes it, and holds its file word in the
// attribute beside it.
struct LinePlace {
  const char* what;
  bool mark;
};
constexpr LinePlace kPlaces[] = {{"the lock file", false}, {"the mark", true}};

// The line of a lock file or of a mark read as the take judges it, against a model file
// open here: lines of three and five words (older releases, and this one, which writes
// five) name their holder; the file it guards stands in the attribute beside a line of
// five words, or beside a lock file without one in its side file, "NAME.M71.lock.guards",
// as a copy made without attributes carries it (and in a sixth word, as the release
// before this one wrote it), and a line
// found with another file than it names, of a holder that runs without this file open, is
// a copy's, taken over; a holder with this file open keeps it; where it cannot be told,
// refused with a text that says so; a damaged line names nobody, and a damaged or missing
// file word beside it names no file, so that its live holder keeps it.
TEST_F(LockLeftovers, TheLineNamesItsHolderAndTheFileItGuards) {
  test::writeFile("MODEL.M71", "model");
  test::writeFile("OTHER.M71", "copy");
  const int fd = ::open("MODEL.M71", O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct stat model {};
  struct stat other {};
  ASSERT_EQ(::fstat(fd, &model), 0);
  ASSERT_EQ(::stat("OTHER.M71", &other), 0);
  const auto bare = [](unsigned long long device, unsigned long long inode) {
    return std::to_string(device) + ":" + std::to_string(inode);
  };
  const auto withFile = [](const std::string& line, const std::string& word) {
    return line.substr(0, line.size() - 1) + " " + word + "\n";
  };
  const std::string thisFile = bare(model.st_dev, model.st_ino);
  const std::string otherFile = bare(other.st_dev, other.st_ino);
  const std::string otherDevice = bare(model.st_dev + 1, model.st_ino);
  const bool kept = attributesKept();
  // A process that has this file open, as its writer has.
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const pid_t writer = ::fork();
  if (writer == 0) {
    const int open = ::open("MODEL.M71", O_RDWR);
    char c = 0;
    ::close(pipe[1]);
    (void)!::read(pipe[0], &c, 1);
    ::close(open);
    ::_exit(0);
  }
  ::close(pipe[0]);
  // Until the child has the file open.
  for (int k = 0; k < 2000 && fileOpenIn(writer, model.st_dev, model.st_ino) != OpenFiles::Open;
       ++k) {
    ::usleep(1000);
  }
  const pid_t parent = ::getppid();
  const pid_t dead = deadProcess();
  struct Case {
    const char* what;
    std::string line;
    std::string guards;  // the file word in the attribute beside the line, or none
    int32_t status;
    int32_t holder;
    int32_t copyOf;
    const char* said;    // in the refusal, or ""
    const char* unsaid;  // not in the refusal, or nullptr
    std::string side = {};  // the side file beside the lock file, or none (no mark has one)
  };
  const std::string live = lineOf(parent);
  const std::string otherHost = std::to_string(parent) + " otherhost 0 boot pid:[1]\n";
  const Case cases[] = {
      {"three words, an older release's", std::to_string(parent) + " otherhost 0\n", "",
       kIosOpenError, 0, 0, "of the host otherhost", nullptr},
      {"three words: a file word beside is not read", std::to_string(parent) + " otherhost 0\n",
       otherFile, kIosOpenError, 0, 0, "of the host otherhost", kNamesAnotherFile},
      {"five words, as every release writes them: names no file", live, "", kIosLocked, parent, 0,
       "", nullptr},
      {"five words, the file word naming this file", live, thisFile, kIosLocked, parent, 0, "",
       nullptr},
      {"five words, the file word naming another file, of a holder without this one open: a "
       "copy's",
       live, otherFile, kIosOk, 0, parent, "", nullptr},
      {"five words, the file word naming another file, of a holder with this one open",
       lineOf(writer), otherFile, kIosLocked, writer, 0, "", nullptr},
      {"five words, the file word of another device, which may be this file by another mount", live,
       otherDevice, kIosOpenError, 0, 0, "or this same file reached through another mount",
       nullptr},
      {"five words, the file word naming another file, of a holder of another host", otherHost,
       otherFile, kIosOpenError, 0, 0, kNamesAnotherFile, nullptr},
      {"five words, a damaged file word: names no file", live, "12:x", kIosLocked, parent, 0, "",
       nullptr},
      {"five words, a file word with a newline: names no file", live, otherFile + "\n", kIosLocked,
       parent, 0, "", nullptr},
      {"six words naming this file", withFile(live, thisFile), "", kIosLocked, parent, 0, "",
       nullptr},
      {"six words naming this file, another file's word beside: the line's own word holds",
       withFile(live, thisFile), otherFile, kIosLocked, parent, 0, "", nullptr},
      {"six words naming another file, of a holder without this one open: a copy's",
       withFile(live, otherFile), "", kIosOk, 0, parent, "", nullptr},
      {"six words naming another file, of a holder with this one open",
       withFile(lineOf(writer), otherFile), "", kIosLocked, writer, 0, "", nullptr},
      {"six words naming another device, which may be this file by another mount",
       withFile(live, otherDevice), "", kIosOpenError, 0, 0,
       "or this same file reached through another mount", nullptr},
      {"another file, of a holder gone", withFile(lineOf(dead), otherFile), "", kIosOk, 0, 0, "",
       nullptr},
      {"five words of a holder gone, another file's word beside", lineOf(dead), otherFile, kIosOk,
       0, 0, "", nullptr},
      {"six words naming another file, of a holder of another host", withFile(otherHost, otherFile),
       "", kIosOpenError, 0, 0, kNamesAnotherFile, nullptr},
      {"a damaged file word", withFile(live, "12:x"), "", kIosOpenError, 0, 0,
       "names no file it guards", nullptr},
      {"a file word without its colon", withFile(live, "1234"), "", kIosOpenError, 0, 0,
       "names no file it guards", nullptr},
      {"seven words", withFile(withFile(live, thisFile), "more"), "", kIosOpenError, 0, 0,
       "names no process", nullptr},
      {"five words, the side file naming another file of this device, of a holder without "
       "this one open: a copy's",
       live, "", kIosOk, 0, parent, "", nullptr, otherFile + "\n"},
      {"five words, the side file naming this file", live, "", kIosLocked, parent, 0, "", nullptr,
       thisFile + "\n"},
      {"five words, the side file naming another file, of a holder with this one open",
       lineOf(writer), "", kIosLocked, writer, 0, "", nullptr, otherFile + "\n"},
      {"five words, the side file naming another device, which may be this file by another "
       "mount",
       live, "", kIosOpenError, 0, 0, "or this same file reached through another mount", nullptr,
       otherDevice + "\n"},
      {"five words of a holder gone, the side file naming another file", lineOf(dead), "", kIosOk,
       0, 0, "", nullptr, otherFile + "\n"},
      {"five words, the side file naming another file, of a holder of another host", otherHost, "",
       kIosOpenError, 0, 0, kNamesAnotherFile, nullptr, otherFile + "\n"},
      {"five words, a damaged side file: names no file", live, "", kIosLocked, parent, 0, "",
       nullptr, "12:x\n"},
      {"five words, a side file without its newline: names no file", live, "", kIosLocked, parent,
       0, "", nullptr, otherFile},
      {"five words, a side file of two lines: names no file", live, "", kIosLocked, parent, 0, "",
       nullptr, otherFile + "\n" + otherFile + "\n"},
      {"five words, an empty side file: names no file", live, "", kIosLocked, parent, 0, "",
       nullptr, "\n"},
      {"the attribute naming this file holds over the side file naming another", live, thisFile,
       kIosLocked, parent, 0, "", nullptr, otherFile + "\n"},
      {"the attribute naming another file holds over the side file naming this one", live,
       otherFile, kIosOk, 0, parent, "", nullptr, thisFile + "\n"},
      {"three words: a side file is not read", std::to_string(parent) + " otherhost 0\n", "",
       kIosOpenError, 0, 0, "of the host otherhost", kNamesAnotherFile, otherFile + "\n"},
      {"six words naming this file, the side file naming another: the line's own word holds",
       withFile(live, thisFile), "", kIosLocked, parent, 0, "", nullptr, otherFile + "\n"},
  };
  const std::string side = lock_ + ".guards";
  for (const LinePlace& place : kPlaces) {
    if (place.mark && !kept) {
      std::printf("SKIPPED the marks: this file system keeps no user attributes\n");
      continue;
    }
    const char* guardsName = place.mark ? "user.kvr7dbio.lock.file" : "user.kvr7dbio.guards";
    const auto plant = [&](const Case& c) {
      if (place.mark) {
        ASSERT_EQ(::fsetxattr(fd, "user.kvr7dbio.lock", c.line.data(), c.line.size(), 0), 0);
        if (!c.guards.empty()) {
          ASSERT_EQ(::fsetxattr(fd, guardsName, c.guards.data(), c.guards.size(), 0), 0);
        }
      } else {
        test::writeFile(lock_, c.line);
        if (!c.guards.empty()) {
          ASSERT_EQ(::setxattr(lock_.c_str(), guardsName, c.guards.data(), c.guards.size(), 0), 0);
        }
        if (!c.side.empty()) test::writeFile(side, c.side);
      }
    };
    const auto line = [&] {
      return place.mark ? attribute(fd, "", "user.kvr7dbio.lock") : test::readFile(lock_);
    };
    for (const Case& c : cases) {
      if (!kept && !c.guards.empty()) continue;
      if (place.mark && !c.side.empty()) continue;
      SCOPED_TRACE(std::string(place.what) + ": " + c.what);
      plant(c);
      std::string refusal;
      int32_t holder = -1;
      int32_t copyOf = -1;
      bool marked = false;
      const int32_t status = place.mark
                                 ? takeFileMark(fd, "MODEL.M71", refusal, holder, marked, copyOf)
                                 : takeLockFile(lock_, fd, refusal, holder, copyOf);
      EXPECT_EQ(status, c.status) << refusal;
      EXPECT_EQ(holder, c.holder);
      EXPECT_EQ(copyOf, c.copyOf);
      EXPECT_NE(refusal.find(c.said), std::string::npos) << refusal;
      if (c.unsaid != nullptr) {
        EXPECT_EQ(refusal.find(c.unsaid), std::string::npos) << refusal;
      }
      if (c.status == kIosOk) {
        // Taken, it holds this process's line of five words, its file word beside naming
        // this file.
        EXPECT_EQ(line(), lineOf(::getpid()));
        EXPECT_EQ(ownLockLine(fd), line());
        if (kept) {
          EXPECT_EQ(attribute(place.mark ? fd : -1, lock_, guardsName), thisFile);
        }
        if (!place.mark) {
          EXPECT_EQ(test::readFile(side), thisFile + "\n") << "the side file names this file";
        }
        if (place.mark) {
          EXPECT_TRUE(marked);
          releaseFileMark(fd, ownLockLine(fd));
          EXPECT_EQ(attribute(fd, "", "user.kvr7dbio.lock"), "");
          EXPECT_EQ(attribute(fd, "", guardsName), "") << "its file word goes with it";
        } else {
          releaseLockFile(lock_, ownLockLine(fd));
          EXPECT_FALSE(fs::exists(lock_));
          EXPECT_FALSE(fs::exists(side)) << "its side file goes with it";
        }
      } else {
        EXPECT_EQ(line(), c.line) << "left as it was";
        if (kept) {
          EXPECT_EQ(attribute(place.mark ? fd : -1, lock_, guardsName), c.guards);
        }
        if (!c.side.empty()) {
          EXPECT_EQ(test::readFile(side), c.side) << "the side file left as it was";
        } else {
          EXPECT_FALSE(fs::exists(side)) << "none written by a writer that holds no lock file";
        }
      }
      if (place.mark) {
        ::fremovexattr(fd, "user.kvr7dbio.lock");
        ::fremovexattr(fd, guardsName);
      } else {
        fs::remove(lock_);
        fs::remove(side);
      }
    }
  }
  ::close(pipe[1]);
  ::waitpid(writer, nullptr, 0);
  ::close(fd);
}

// The line a writer puts into the lock file and the mark, whether it finds them free or
// takes them over (a dead holder's line of five words or of six, a copy's), is one that
// every release before it reads: five words naming this process, its host, start, boot
// and PID namespace, so that an older release takes over the lock of such a writer that
// was killed, where it would refuse a longer line as no lock file it can read. The file it
// guards stands in the attribute beside the line and in the lock file's side file, and
// goes with the release.
TEST_F(LockLeftovers, TheLineWrittenIsOneOlderReleasesRead) {
  test::writeFile("MODEL.M71", "model");
  test::writeFile("OTHER.M71", "copy");
  const int fd = ::open("MODEL.M71", O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const bool kept = attributesKept();
  const int otherFd = ::open("OTHER.M71", O_RDONLY | O_CLOEXEC);
  const std::string otherFile = fileWordOf(otherFd);
  ::close(otherFd);
  const std::string live = lineOf(::getppid());
  const auto sixWords = [](const std::string& line, const std::string& word) {
    return line.substr(0, line.size() - 1) + " " + word + "\n";
  };
  struct Found {
    const char* what;
    std::string line;    // in the lock file and the mark before the take, or none
    std::string guards;  // the file word beside it, or none
    int32_t copyOf;
    std::string side = {};  // the lock file's side file, or none; with one, no mark is planted,
                            // as a copy made without attributes carries none
  };
  const Found found[] = {
      {"nothing", "", "", 0},
      {"a dead holder's five words", lineOf(deadProcess()), "", 0},
      {"a dead holder's six words", sixWords(lineOf(deadProcess()), fileWordOf(fd)), "", 0},
      {"a copy's five words and file word", live, otherFile, ::getppid()},
      {"a copy's six words", sixWords(live, otherFile), "", ::getppid()},
      {"a copy's five words and side file, made without attributes", live, "", ::getppid(),
       otherFile + "\n"},
  };
  const std::string side = lock_ + ".guards";
  std::array<char, 256> host{};
  ::gethostname(host.data(), host.size() - 1);
  const std::string boot = firstLine("/proc/sys/kernel/random/boot_id");
  for (const Found& f : found) {
    if (!kept && !f.guards.empty()) continue;
    SCOPED_TRACE(f.what);
    if (!f.line.empty()) {
      test::writeFile(lock_, f.line);
      if (!f.guards.empty()) {
        ::setxattr(lock_.c_str(), "user.kvr7dbio.guards", f.guards.data(), f.guards.size(), 0);
      }
      if (!f.side.empty()) test::writeFile(side, f.side);
      if (kept && f.side.empty()) {
        ::fsetxattr(fd, "user.kvr7dbio.lock", f.line.data(), f.line.size(), 0);
        if (!f.guards.empty()) {
          ::fsetxattr(fd, "user.kvr7dbio.lock.file", f.guards.data(), f.guards.size(), 0);
        }
      }
    }
    std::string refusal;
    int32_t holder = -1;
    int32_t copyOf = -1;
    bool marked = false;
    ASSERT_EQ(takeLockFile(lock_, fd, refusal, holder, copyOf), kIosOk) << refusal;
    EXPECT_EQ(copyOf, f.copyOf);
    ASSERT_EQ(takeFileMark(fd, "MODEL.M71", refusal, holder, marked, copyOf), kIosOk) << refusal;
    EXPECT_EQ(marked, kept);
    if (kept) {
      EXPECT_EQ(copyOf, f.side.empty() ? f.copyOf : 0);
    }
    const std::string own = ownLockLine(fd);
    std::vector<std::string> lines = {test::readFile(lock_)};
    if (kept) lines.push_back(attribute(fd, "", "user.kvr7dbio.lock"));
    for (const std::string& written : lines) {
      EXPECT_EQ(written, own);
      std::vector<std::string> words;
      ASSERT_TRUE(olderReleaseReads(written, words)) << written;
      ASSERT_EQ(words.size(), 5u) << written;
      EXPECT_EQ(words[0], std::to_string(::getpid()));
      EXPECT_EQ(words[1], host.data());
      EXPECT_EQ(words[2], std::to_string(processStartTicks(::getpid())));
      EXPECT_EQ(words[3], boot);
      EXPECT_EQ(words[4], pidNamespace());
    }
    if (kept) {
      EXPECT_EQ(attribute(-1, lock_, "user.kvr7dbio.guards"), fileWordOf(fd));
      EXPECT_EQ(attribute(fd, "", "user.kvr7dbio.lock.file"), fileWordOf(fd));
    }
    EXPECT_EQ(test::readFile(side), fileWordOf(fd) + "\n");
    releaseFileMark(fd, own);
    releaseLockFile(lock_, own);
    EXPECT_FALSE(fs::exists(lock_));
    EXPECT_FALSE(fs::exists(side));
    EXPECT_EQ(attribute(fd, "", "user.kvr7dbio.lock"), "");
    EXPECT_EQ(attribute(fd, "", "user.kvr7dbio.lock.file"), "");
  }
  ::close(fd);
}

// A breaker beside a dead holder's lock file: where its process runs with the model open it
// takes the lock over, and the take waits for it; where it runs without the model open (a
// copy carried the breaker here, or its take ended) it holds nobody off. The look says what
// the take then does.
TEST_F(LockLeftovers, TheTakeAndTheLookJudgeABreakerAlike) {
  const std::string model = (fs::current_path() / "MODEL.M71").string();
  test::writeFile(model, std::string(512, '\0'));
  const int fd = ::open(model.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t taker = ::fork();
  if (taker == 0) {
    // Holds the model open, as a take does while its breaker stands.
    const int held = ::open(model.c_str(), O_RDWR | O_CLOEXEC);
    ::close(ready[0]);
    ::write(ready[1], "x", 1);
    ::pause();
    ::_exit(held >= 0 ? 0 : 1);
  }
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  struct Case {
    const char* what;
    pid_t breaker;
    GuardLife life;
    int32_t taken;
  };
  const Case cases[] = {
      {"a taker with the model open", taker, GuardLife::Alive, kIosLocked},
      {"a live process without the model open", ::getppid(), GuardLife::Gone, kIosOk},
  };
  for (const Case& k : cases) {
    test::writeFile(lock_, lineOf(deadProcess()));
    test::writeFile(lock_ + ".break", lineOf(k.breaker));
    const GuardsLook look = lookAtGuards(fd, model, lock_);
    ASSERT_EQ(look.seen.size(), 2u) << k.what;
    EXPECT_EQ(look.seen[0].life, GuardLife::Gone) << k.what << ": " << look.seen[0].says;
    EXPECT_EQ(look.seen[1].life, k.life) << k.what << ": " << look.seen[1].says;
    EXPECT_EQ(look.decided, k.life == GuardLife::Alive) << k.what;
    std::string refusal;
    int32_t holder = -1;
    int32_t copyOf = -1;
    EXPECT_EQ(takeLockFile(lock_, fd, refusal, holder, copyOf), k.taken) << k.what << refusal;
    if (k.taken == kIosLocked) {
      EXPECT_EQ(holder, static_cast<int32_t>(taker)) << k.what;
    } else {
      EXPECT_FALSE(fs::exists(lock_ + ".break")) << k.what;
      releaseLockFile(lock_, ownLockLine(fd));
    }
    fs::remove(lock_);
    fs::remove(lock_ + ".break");
    fs::remove(lock_ + ".guards");
  }
  ::kill(taker, SIGKILL);
  ::waitpid(taker, nullptr, 0);
  ::close(fd);
}

// The look of the lock command takes and changes nothing, and says of each guard that
// stands what a writer would make of it: a live holder's, a gone one's (taken over by the
// next writer), one that names nobody, a symbolic link, a killed take's scratch file, a
// live holder's carried by a copy made without attributes, whose side file names the
// original (taken over by the copy's writer).
TEST_F(LockLeftovers, TheLookAtALockSaysWhatEachGuardStandsFor) {
  const std::string model = (fs::current_path() / "MODEL.M71").string();
  test::writeFile(model, std::string(512, '\0'));
  const int fd = ::open(model.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  test::writeFile("OTHER.M71", "copy");
  const int otherFd = ::open("OTHER.M71", O_RDONLY | O_CLOEXEC);
  const std::string otherFile = fileWordOf(otherFd);
  ::close(otherFd);
  const std::string ns = std::to_string(pidNamespaceNumber());
  struct Case {
    const char* what;
    std::string name;  // beside the model's lock file
    std::string text;  // NULL-free contents, or a link's target where LINK
    bool link;
    GuardLife life;
    const char* says;
    std::string side = {};  // the lock file's side file, or none
  };
  const Case cases[] = {
      {"a live holder", "", lineOf(::getppid()), false, GuardLife::Alive, "being written"},
      {"a gone holder", "", lineOf(deadProcess()), false, GuardLife::Gone, "next writer takes it"},
      {"a line of nobody", "", "the model is being written\n", false, GuardLife::Nobody,
       "names no process"},
      {"a symbolic link", "", "/nowhere", true, GuardLife::Nobody, "symbolic link"},
      {"a gone breaker beside no lock file: passed by", ".break", lineOf(deadProcess()), false,
       GuardLife::Leftover, "holds nobody off"},
      {"a scratch file", "." + ns + "." + std::to_string(deadProcess()) + ".abcdefgh", "", false,
       GuardLife::Leftover, "holds nobody off"},
      {"a live holder's, its side file naming this file", "", lineOf(::getppid()), false,
       GuardLife::Alive, "being written", fileWordOf(fd) + "\n"},
      {"a live holder's, its side file naming another file: a copy's", "", lineOf(::getppid()),
       false, GuardLife::Gone, "carried here by a copy", otherFile + "\n"},
  };
  const std::string side = lock_ + ".guards";
  for (const Case& c : cases) {
    const std::string path = lock_ + c.name;
    if (c.link) {
      ASSERT_EQ(::symlink(c.text.c_str(), path.c_str()), 0) << c.what;
    } else {
      test::writeFile(path, c.text);
    }
    if (!c.side.empty()) test::writeFile(side, c.side);
    const std::vector<GuardSeen> seen = lookAtGuards(fd, model, lock_).seen;
    ASSERT_EQ(seen.size(), 1u) << c.what;
    EXPECT_EQ(seen[0].life, c.life) << c.what << ": " << seen[0].says;
    EXPECT_NE(seen[0].says.find(c.says), std::string::npos) << c.what << ": " << seen[0].says;
    EXPECT_TRUE(fs::is_symlink(path) || fs::exists(path)) << c.what << ": left as it stood";
    EXPECT_EQ(fs::exists(side), !c.side.empty()) << c.what << ": its side file too";
    fs::remove(path);
    fs::remove(side);
  }
  EXPECT_TRUE(lookAtGuards(fd, model, lock_).seen.empty()) << "nothing stands, nothing is shown";
  // The record lock looked at, not taken: free, then held by another open description.
  EXPECT_EQ(lookAtRecordLock(fd), RecordLock::Free);
  const int other = ::open(model.c_str(), O_RDWR | O_CLOEXEC);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(other, F_OFD_SETLK, &lock), 0);
  EXPECT_EQ(lookAtRecordLock(fd), RecordLock::Held);
  ::close(other);
  EXPECT_EQ(lookAtRecordLock(fd), RecordLock::Free);
  ::close(fd);
}

}  // namespace
}  // namespace kvr::io
