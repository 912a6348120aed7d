// SPDX-License-Identifier: MIT
// The executable directory, the current directory, access checks, file status and a file
// mounted alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/exedir.h"
#include "platform/fsys.h"
#include "testsupport.h"

namespace kvr::os {
namespace {

namespace fs = std::filesystem;

// The answer must end with a slash and name the parent of /proc/self/exe; appending "" to the
// parent path adds that trailing separator, so the comparison checks it too.
TEST(ExecutableDirectory, IsTheDirectoryOfThisProgramWithItsSlash) {
  std::string dir = executableDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(fs::path(dir), fs::read_symlink("/proc/self/exe").parent_path() / "");
}

// An override is answered exactly as given, even when empty; only std::nullopt restores the real
// directory, and the test clears it so later tests see the real one.
TEST(ExecutableDirectory, OverrideIsAnsweredAsGivenUntilCleared) {
  std::string real = executableDirectory();
  setExecutableDirectoryOverride("/opt/kvr/bin/");
  EXPECT_EQ(executableDirectory(), "/opt/kvr/bin/");
  setExecutableDirectoryOverride("");
  EXPECT_EQ(executableDirectory(), "");
  setExecutableDirectoryOverride(std::nullopt);
  EXPECT_EQ(executableDirectory(), real);
}

// The relative "sub" is created inside the temporary directory, as the canonical comparison shows;
// a refused change must leave the current directory where it was.
TEST(CurrentDirectory, FollowsChangeAndRefusesMissingDirectory) {
  test::TempDir tmp;
  fs::create_directory("sub");
  ASSERT_TRUE(changeDirectory("sub"));
  std::string dir;
  ASSERT_TRUE(currentDirectory(dir));
  EXPECT_EQ(fs::path(dir), fs::canonical(tmp.path() / "sub"));
  EXPECT_FALSE(changeDirectory("no-such-dir"));
  std::string after;
  ASSERT_TRUE(currentDirectory(after));
  EXPECT_EQ(after, dir);
}

// Segments of 100 characters are appended until the path is longer than kMaxCwd; the failed read
// must leave its output string untouched.
TEST(CurrentDirectory, LongerThan255CharactersCannotBeRead) {
  test::TempDir tmp;
  std::string name(100, 'd');
  fs::path deep = tmp.path();
  while (deep.string().size() <= kMaxCwd) deep /= name;
  fs::create_directories(deep);
  ASSERT_TRUE(changeDirectory(deep.string()));
  std::string dir = "unchanged";
  EXPECT_FALSE(currentDirectory(dir));
  EXPECT_EQ(dir, "unchanged");
}

TEST(CanAccess, ExistingReadableWritableAndMissing) {
  test::TempDir tmp;
  test::writeFile("f.dat", "x");
  EXPECT_TRUE(canAccess("f.dat", AccessWant::Exists));
  EXPECT_TRUE(canAccess("f.dat", AccessWant::Read));
  EXPECT_TRUE(canAccess("f.dat", AccessWant::Write));
  EXPECT_FALSE(canAccess("missing.dat", AccessWant::Exists));
  EXPECT_FALSE(canAccess("missing.dat", AccessWant::Read));
  EXPECT_FALSE(canAccess("missing.dat", AccessWant::Write));
}

// Root passes permission checks regardless of mode bits, so the write refusal is only tested for
// other users.
TEST(CanAccess, ReadOnlyFileRefusesWriting) {
  if (geteuid() == 0) GTEST_SKIP() << "access is never denied to root";
  test::TempDir tmp;
  test::writeFile("ro.dat", "x");
  ASSERT_EQ(chmod("ro.dat", 0444), 0);
  EXPECT_TRUE(canAccess("ro.dat", AccessWant::Read));
  EXPECT_FALSE(canAccess("ro.dat", AccessWant::Write));
}

// A directory sets isDirectory, and a missing path makes fileStatus answer false.
TEST(FileStatus, SizeKindAndMissing) {
  test::TempDir tmp;
  test::writeFile("f.dat", "12345");
  fs::create_directory("d");
  FileStatus st;
  ASSERT_TRUE(fileStatus("f.dat", st));
  EXPECT_EQ(st.size, 5);
  EXPECT_TRUE(st.isRegular);
  EXPECT_FALSE(st.isDirectory);
  EXPECT_GT(st.modified, 0);
  ASSERT_TRUE(fileStatus("d", st));
  EXPECT_TRUE(st.isDirectory);
  EXPECT_FALSE(fileStatus("missing", st));
}

// In a mount namespace of its own, as a container is given the machine's files: a file
// bound alone onto another is mounted alone; the file it was bound from is not, nor a file
// of a folder bound onto another folder.
TEST(MountedAlone, TellsAFileBoundAloneFromOneOfABoundFolder) {
  test::TempDir tmp;
  fs::create_directories("model");
  fs::create_directories("mnt");
  fs::create_directories("folder");
  test::writeFile("model/A.M71", "a");
  test::writeFile("mnt/A.M71", "");
  // The child alone enters the new mount namespace and makes the mounts, so the parent's view of
  // the files stays unchanged.
  const pid_t child = ::fork();
  if (child == 0) {
    // Private propagation keeps the bind mounts from reaching the parent's namespace; exit code 77
    // reports that no namespace could be made, and the parent turns it into a skip.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      ::_exit(77);
    }
    if (::mount("model/A.M71", "mnt/A.M71", nullptr, MS_BIND, nullptr) != 0 ||
        ::mount("model", "folder", nullptr, MS_BIND, nullptr) != 0) {
      ::_exit(78);
    }
    const char* const names[] = {"mnt/A.M71", "model/A.M71", "folder/A.M71"};
    int answers = 0;
    for (int k = 0; k < 3; ++k) {
      // Exit code 79 reports that a file could not be opened, which the parent's check of status 1
      // then fails.
      const int fd = ::open(names[k], O_RDWR | O_CLOEXEC);
      if (fd < 0) ::_exit(79);
      // Bit k holds the answer for names[k]: 1 for the file bound alone, 2 for its source, 4 for
      // the file reached through the bound folder, so only status 1 passes.
      answers |= (mountedAlone(fd) ? 1 : 0) << k;
      ::close(fd);
    }
    ::_exit(answers);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace can be made here";
  EXPECT_EQ(WEXITSTATUS(status), 1) << "only the file bound alone (1), not its source (2) nor "
                                       "a file of a bound folder (4)";
}

}  // namespace
}  // namespace kvr::os
