// SPDX-License-Identifier: MIT
// Lock files beside a file: what a takeover killed on its way left beside the lock is
// judged and removed by the next writer that takes it, and nothing of a live writer's.
#include "platform/lockfile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/filelock.h"
#include "platform/lockword.h"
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

// The line of a lock file read as the take judges it, against a model file open here: lines
// of three and five words (older releases) still name their holder; a line of six names
// the file it guards as well, and one found with another file than it names, of a holder
// that runs without this file open, is a copy's, taken over; a holder with this file open
// keeps it; where it cannot be told, refused with a text that says so; a damaged line
// names nobody.
TEST_F(LockLeftovers, TheLineNamesItsHolderAndTheFileItGuards) {
  test::writeFile("MODEL.M71", "model");
  test::writeFile("OTHER.M71", "copy");
  const int fd = ::open("MODEL.M71", O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct stat model {};
  struct stat other {};
  ASSERT_EQ(::fstat(fd, &model), 0);
  ASSERT_EQ(::stat("OTHER.M71", &other), 0);
  const auto fileWord = [](unsigned long long device, unsigned long long inode) {
    return " " + std::to_string(device) + ":" + std::to_string(inode) + "\n";
  };
  const auto withFile = [](const std::string& line, const std::string& word) {
    return line.substr(0, line.size() - 1) + word;
  };
  const std::string thisFile = fileWord(model.st_dev, model.st_ino);
  const std::string otherFile = fileWord(other.st_dev, other.st_ino);
  const std::string otherDevice = fileWord(model.st_dev + 1, model.st_ino);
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
    int32_t status;
    int32_t holder;
    int32_t copyOf;
    const char* said;  // in the refusal, or ""
  };
  const std::string live = lineOf(parent);
  const Case cases[] = {
      {"three words, an older release's", std::to_string(parent) + " otherhost 0\n", kIosOpenError,
       0, 0, "of the host otherhost"},
      {"five words, an older release's: names no file", live, kIosLocked, parent, 0, ""},
      {"six words naming this file", withFile(live, thisFile), kIosLocked, parent, 0, ""},
      {"another file, of a holder without this one open: a copy's", withFile(live, otherFile),
       kIosOk, 0, parent, ""},
      {"another file, of a holder with this one open", withFile(lineOf(writer), otherFile),
       kIosLocked, writer, 0, ""},
      {"another device, which may be this file by another mount", withFile(live, otherDevice),
       kIosOpenError, 0, 0, "or this same file reached through another mount"},
      {"another file, of a holder gone", withFile(lineOf(dead), otherFile), kIosOk, 0, 0, ""},
      {"another file, of a holder of another host",
       std::to_string(parent) + " otherhost 0 boot pid:[1]" + otherFile, kIosOpenError, 0, 0,
       kNamesAnotherFile},
      {"a damaged file word", withFile(live, " 12:x\n"), kIosOpenError, 0, 0,
       "names no file it guards"},
      {"a file word without its colon", withFile(live, " 1234\n"), kIosOpenError, 0, 0,
       "names no file it guards"},
      {"seven words", withFile(live, thisFile.substr(0, thisFile.size() - 1) + " more\n"),
       kIosOpenError, 0, 0, "names no process"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::writeFile(lock_, c.line);
    std::string refusal;
    int32_t holder = -1;
    int32_t copyOf = -1;
    EXPECT_EQ(takeLockFile(lock_, fd, refusal, holder, copyOf), c.status) << refusal;
    EXPECT_EQ(holder, c.holder);
    EXPECT_EQ(copyOf, c.copyOf);
    EXPECT_NE(refusal.find(c.said), std::string::npos) << refusal;
    if (c.status == kIosOk) {
      // Taken, the lock file holds this process's line for this file.
      EXPECT_EQ(test::readFile(lock_), withFile(lineOf(::getpid()), thisFile));
      EXPECT_EQ(ownLockLine(fd), test::readFile(lock_));
      releaseLockFile(lock_, ownLockLine(fd));
      EXPECT_FALSE(fs::exists(lock_));
    } else {
      EXPECT_EQ(test::readFile(lock_), c.line) << "left as it was";
    }
    fs::remove(lock_);
  }
  ::close(pipe[1]);
  ::waitpid(writer, nullptr, 0);
  ::close(fd);
}

// The look of the lock command takes and changes nothing, and says of each guard that
// stands what a writer would make of it: a live holder's, a gone one's (taken over by the
// next writer), one that names nobody, a symbolic link, a killed take's scratch file.
TEST_F(LockLeftovers, TheLookAtALockSaysWhatEachGuardStandsFor) {
  const std::string model = (fs::current_path() / "MODEL.M71").string();
  test::writeFile(model, std::string(512, '\0'));
  const int fd = ::open(model.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  const std::string ns = std::to_string(pidNamespaceNumber());
  struct Case {
    const char* what;
    std::string name;  // beside the model's lock file
    std::string text;  // NULL-free contents, or a link's target where LINK
    bool link;
    GuardLife life;
    const char* says;
  };
  const Case cases[] = {
      {"a live holder", "", lineOf(::getppid()), false, GuardLife::Alive, "being written"},
      {"a gone holder", "", lineOf(deadProcess()), false, GuardLife::Gone, "next writer takes it"},
      {"a line of nobody", "", "the model is being written\n", false, GuardLife::Nobody,
       "names no process"},
      {"a symbolic link", "", "/nowhere", true, GuardLife::Nobody, "symbolic link"},
      {"a gone breaker", ".break", lineOf(deadProcess()), false, GuardLife::Gone,
       "next writer takes it"},
      {"a scratch file", "." + ns + "." + std::to_string(deadProcess()) + ".abcdefgh", "", false,
       GuardLife::Leftover, "holds nobody off"},
  };
  for (const Case& c : cases) {
    const std::string path = lock_ + c.name;
    if (c.link) {
      ASSERT_EQ(::symlink(c.text.c_str(), path.c_str()), 0) << c.what;
    } else {
      test::writeFile(path, c.text);
    }
    const std::vector<GuardSeen> seen = lockGuardsSeen(-1, model, lock_);
    ASSERT_EQ(seen.size(), 1u) << c.what;
    EXPECT_EQ(seen[0].life, c.life) << c.what << ": " << seen[0].says;
    EXPECT_NE(seen[0].says.find(c.says), std::string::npos) << c.what << ": " << seen[0].says;
    EXPECT_TRUE(fs::is_symlink(path) || fs::exists(path)) << c.what << ": left as it stood";
    fs::remove(path);
  }
  EXPECT_TRUE(lockGuardsSeen(fd, model, lock_).empty()) << "nothing stands, nothing is shown";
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
