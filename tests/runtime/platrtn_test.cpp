// SPDX-License-Identifier: MIT
// The platform routines: paths, the directory search, the system queries, commands, bits
// and C-string conversions.
#include "runtime/platrtn.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/exedir.h"
#include "runtime/own/iounit.h"
#include "runtime/svutil/svmemory.h"
#include "runtime/txtutil.h"
#include "testsupport.h"

namespace kvr {
namespace {

namespace fs = std::filesystem;

// PathCollapse rewrites the buffer in place and ends its result with a NUL; building the answer
// from c_str() cuts it there instead of keeping the string's original length.
std::string collapsed(std::string path) {
  PathCollapse(path.data());
  return path.c_str();
}

// True when this process has no child at all, running or zombie.
bool noChildren() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

// The script gets a "#!/bin/sh" first line and mode 0755 so that it can be started by name. A
// failed chmod ends only this helper, and the calling test goes on.
void writeScript(const std::string& name, const std::string& body) {
  test::writeFile(name, "#!/bin/sh\n" + body);
  ASSERT_EQ(chmod(name.c_str(), 0755), 0);
}

// ---- Paths ------------------------------------------------------------------------

TEST(PathCollapse, RemovesEachNameThatADotDotFollows) {
  struct Case {
    const char* path;
    const char* result;
  };
  // Each ".." removes the one name before it. For "/a/b/../../c", the first ".." takes "b" and the
  // second takes "a", which leaves "/c". In "/a/../../b" the second ".." has only the root before
  // it and stays.
  const Case cases[] = {
      {"/a/b/../c", "/a/c"},
      {"/a/../../b", "/../b"},
      {"/a/b/../../c", "/c"},
      {"/a/b/..//x.dat", "/a//x.dat"},
      {"/a/b/../x.dat", "/a/x.dat"},
      {"../x", "../x"},
      {"/../x", "/../x"},
      {"/../../x", "/../../x"},
      {"..", ".."},
      {"", ""},
      {"/a/..", "/"},
      {"/a//../x", "/x"},   // an empty name is no directory: "a" is the one stepped out of
      {"/a/./../x", "/x"},  // neither is "."
      {"/a/..b/c", "/a/..b/c"},
      {"/a/b../c", "/a/b../c"},
      {"a/../b", "a/../b"},  // no "/" before the name: left as it is
      {"/a/b/c/../../../d", "/d"},
  };
  // The input path is streamed after a failure so the failing case can be told apart.
  for (const Case& c : cases) EXPECT_EQ(collapsed(c.path), c.result) << c.path;
}

TEST(PathCollapse, FixedTextStopsAtItsNulAndEndsTheResultWithOne) {
  // The 16-character text holds 15 characters with a NUL after "/a/b/../c", so "XYZ" must survive
  // untouched past the collapsed part.
  FixedText t(16, std::string_view("/a/b/../c\0XYZ  ", 15));
  PathCollapseF(t);
  EXPECT_EQ(t.view().substr(0, 5), std::string_view("/a/c\0", 5));
  // As a fixed text is made ready for it: its NUL after the last non-blank character.
  FixedText padded(20, "/a/b/../c");
  TXTNUL(padded, 0);
  PathCollapseF(padded);
  EXPECT_EQ(padded.view().substr(0, 5), std::string_view("/a/c\0", 5));
  // A text without a NUL is taken whole and gets one after the shorter result.
  char raw[9] = {'/', 'a', '/', 'b', '/', '.', '.', '/', 'c'};
  PathCollapseF(FText(raw, 9));
  EXPECT_STREQ(raw, "/a/c");
}

TEST(PathPrevSep, FindsTheSlashBeforeTheNameOrAnswersZero) {
  int32_t pos = 5;
  int32_t result = 0;
  // At position 5, the first "." of "..", the answer is 1, pos moves to 2 (the "/" before "b") and
  // result is 4 (the "/" after it).
  EXPECT_EQ(PathPrevSep("/a/b/../c", pos, result), 1);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(result, 4);
  for (auto [path, at] : {std::pair{"../x", 0}, {"/../x", 1}, {"/../../x", 4}, {"/a/b", 3}}) {
    pos = at;
    result = 0;
    // When the answer is zero, neither pos nor result is written.
    EXPECT_EQ(PathPrevSep(path, pos, result), 0) << path;
    EXPECT_EQ(pos, at) << path;
    EXPECT_EQ(result, 0) << path;
  }
}

TEST(PathPieces, DirFileAndStemIntoATarget) {
  struct Case {
    const char* path;
    int32_t size;
    const char* dir;
    const char* file;
    const char* stem;
  };
  // The stem drops only the last extension, so "c.d.txt" gives "c.d". A name with no "/" is its
  // own directory, and a trailing "/" leaves an empty file and stem. Size 3 shortens the directory
  // to "/a" and the file to "c.t".
  const Case cases[] = {
      {"/a/b/c.txt", 20, "/a/b", "c.txt", "c"},
      {"c.txt", 20, "c.txt", "c.txt", "c"},
      {"/a/b/c.d.txt", 20, "/a/b", "c.d.txt", "c.d"},
      {"/a/b/", 20, "/a/b", "", ""},
      {"/a/b/c.txt", 6, "/a/b", "c.txt", "c"},
      {"/a/b/c.txt", 3, "/a", "c.t", "c"},
  };
  for (const Case& c : cases) {
    char target[32];
    EXPECT_STREQ(PathDir(target, c.path, c.size), c.dir) << c.path;
    EXPECT_STREQ(PathFile(target, c.path, c.size), c.file) << c.path;
    EXPECT_STREQ(PathStem(target, c.path, c.size), c.stem) << c.path;
  }
  // A null path, a zero size or a negative size each answer null and leave the target untouched.
  char target[8] = "keep";
  EXPECT_EQ(PathDir(target, nullptr, 5), nullptr);
  EXPECT_EQ(PathFile(target, "/a/b", 0), nullptr);
  EXPECT_EQ(PathStem(target, "/a/b", -1), nullptr);
  EXPECT_STREQ(target, "keep");
}

TEST(PathPieces, WithoutATargetTheWholeResultFits) {
  // Longer than the 260 and 60 bytes such targets once had.
  std::string dir = "/" + std::string(300, 'd');
  std::string path = dir + "/" + std::string(100, 'n') + ".ext";
  // With a null target the result is allocated to fit, so it is given back with SvFree.
  char* d = PathDir(nullptr, path.c_str(), 1000);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d, dir);
  SvFree(d, "test");
  char* s = PathStem(nullptr, path.c_str(), 1000);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s, std::string(100, 'n'));
  SvFree(s, "test");
  // PathFile with no target answers a pointer into the path itself, so the size of 10 does not
  // shorten the 104-character name.
  EXPECT_EQ(PathFile(nullptr, path.c_str(), 10), path.c_str() + dir.size() + 1);
}

TEST(PathShort, KeepsHeadAndTailAroundAnEllipsis) {
  struct Case {
    const char* path;
    int32_t size;
    const char* result;
  };
  const std::string longName = "/a/" + std::string(40, 'x');
  // At size 30 the 29-character path and its NUL fit and are copied whole. When the head does not
  // fit, the result starts with "..."; at size 8 only "x.so" is left. A single name too long for
  // the target is cut and ends with "...": 3 + 13 + 3 = 19 characters plus the NUL fills 20.
  const Case cases[] = {
      {"/usr/local/share/kvr/lib/x.so", 30, "/usr/local/share/kvr/lib/x.so"},
      {"/usr/local/share/kvr/lib/x.so", 20, "/usr/.../x.so"},
      {"/usr/local/share/kvr/lib/x.so", 29, "/usr/.../kvr/lib/x.so"},
      {"/usr/local/share/kvr/lib/x.so", 26, "/usr/.../lib/x.so"},
      {"/usr/local/share/kvr/lib/x.so", 12, ".../x.so"},
      {"/usr/local/share/kvr/lib/x.so", 8, "x.so"},
      {"/verylongfirstdirectory/b/c/d/e.txt", 24, ".../b/c/d/e.txt"},
      {longName.c_str(), 20, "/a/xxxxxxxxxxxxx..."},
      {"ab", 3, "ab"},
  };
  for (const Case& c : cases) {
    // The '#' fill makes any byte PathShort leaves unterminated show up in the comparison.
    std::vector<char> target(static_cast<size_t>(c.size), '#');
    ASSERT_EQ(PathShort(c.path, target.data(), c.size), target.data()) << c.path;
    EXPECT_STREQ(target.data(), c.result) << c.path << " in " << c.size;
  }
  // "/usr/local/lib" cannot be shortened into 5 bytes, so the answer is null, as it is for a null
  // path. The target is left as it was.
  char target[8] = "keep";
  EXPECT_EQ(PathShort("/usr/local/lib", target, 5), nullptr);
  EXPECT_EQ(PathShort(nullptr, target, 8), nullptr);
  EXPECT_STREQ(target, "keep");
}

// ---- The system -------------------------------------------------------------------

TEST(SystemQueries, FixedAnswers) {
  EXPECT_EQ(IsWinNT(), 0);
  EXPECT_EQ(NBITS(), 32);
  int32_t ib = 0;
  int32_t rb = 0;
  WordSizes(ib, rb);
  EXPECT_EQ(ib, 4);
  EXPECT_EQ(rb, 4);
}

TEST(ModuleDir, EndsWithSlashAndAnswersZeroWhenItCannotBeHad) {
  char dir[4096];
  int32_t length = -1;
  ModuleDir(dir, length);
  ASSERT_GT(length, 0);
  EXPECT_EQ(std::strlen(dir), static_cast<size_t>(length));
  EXPECT_EQ(dir[length - 1], '/');
  // The expected directory is the parent of /proc/self/exe with a trailing separator, matching the
  // "/" ModuleDir ends with.
  EXPECT_EQ(fs::path(dir), fs::read_symlink("/proc/self/exe").parent_path() / "");

  os::setExecutableDirectoryOverride("/opt/kvr/bin/");
  ModuleDir(dir, length);
  EXPECT_STREQ(dir, "/opt/kvr/bin/");
  EXPECT_EQ(length, 13);
  // The 13-character override leaves no room for a NUL in 13 bytes, so the length is 0 and the
  // text is empty.
  char small[13];
  ModuleDir(small, length);
  EXPECT_EQ(length, 0);
  EXPECT_STREQ(small, "");
  os::setExecutableDirectoryOverride("");
  ModuleDir(dir, length);
  EXPECT_EQ(length, 0);
  // Clearing the override lets later tests see the real executable directory again.
  os::setExecutableDirectoryOverride(std::nullopt);
}

TEST(WarnBeep, RingsUnlessTheBellsAreOff) {
  testing::internal::CaptureStderr();
  WarnBeep();
  gIoUnit.noBells = 1;
  WarnBeep();
  gIoUnit.noBells = 0;
  // Only the first call rings; the second, made with noBells set, writes nothing, so stderr holds
  // a single BEL.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\a");
}

TEST(FileAccess, AllowsExistingFilesAndRefusesMissingOnes) {
  test::TempDir tmp;
  test::writeFile("f.dat", "x");
  EXPECT_EQ(FileAccess("f.dat", 0), 0);
  // Mode 1 asks for writing, as the read-only test shows; both modes answer 0 or -1.
  EXPECT_EQ(FileAccess("f.dat", 1), 0);
  EXPECT_EQ(FileAccess("missing.dat", 0), -1);
  EXPECT_EQ(FileAccess("missing.dat", 1), -1);
  EXPECT_EQ(FileAccess(nullptr, 0), -1);
}

TEST(FileAccess, ReadOnlyFileRefusesWriting) {
  // Root passes the permission check, so the read-only case cannot be shown.
  if (geteuid() == 0) GTEST_SKIP() << "access is never denied to root";
  test::TempDir tmp;
  test::writeFile("ro.dat", "x");
  ASSERT_EQ(chmod("ro.dat", 0444), 0);
  EXPECT_EQ(FileAccess("ro.dat", 0), 0);
  EXPECT_EQ(FileAccess("ro.dat", 1), -1);
}

TEST(CwdSetGet, SetThenGetAndFailures) {
  test::TempDir tmp;
  fs::create_directory("sub");
  EXPECT_EQ(CwdSet("sub"), 0);
  char dir[256];
  int32_t n = CwdGet(dir);
  // canonical resolves any links in the temporary directory's path, which is the form the working
  // directory comes back in.
  std::string expected = fs::canonical(tmp.path() / "sub").string();
  EXPECT_EQ(n, static_cast<int32_t>(expected.size()));
  EXPECT_EQ(dir, expected);
  EXPECT_EQ(CwdSet("no-such-dir"), -1);
  EXPECT_EQ(CwdSet(nullptr), -1);
  EXPECT_EQ(CwdGet(dir), n);
  std::vector<char> small(expected.size());
  // A buffer of exactly the path's length has no room for the NUL, and the call answers -1.
  EXPECT_EQ(CwdGet(small), -1);
}

TEST(DirList, WalksTheMatchesThenEnds) {
  test::TempDir tmp;
  for (const char* f : {"b.M71", "A.m71", "c.txt"}) test::writeFile(f, "x");
  char name[260];
  // Mode 1 starts a search with a pattern, mode 2 gives the next match and mode 3 ends the search.
  // "*.m71" also matches "b.M71", so case is ignored.
  EXPECT_EQ(DirList(1, "*.m71", name), 0);
  EXPECT_STREQ(name, "A.m71");
  EXPECT_EQ(DirList(2, nullptr, name), 0);
  EXPECT_STREQ(name, "b.M71");
  // With the matches used up, mode 2 answers 1, and it answers 1 again after mode 3 has ended the
  // search.
  EXPECT_EQ(DirList(2, nullptr, name), 1);
  EXPECT_EQ(DirList(3, nullptr, name), 0);
  EXPECT_EQ(DirList(2, nullptr, name), 1);
  EXPECT_EQ(DirList(1, "none*", name), 1);
  // Modes outside 1 to 3 answer 1.
  EXPECT_EQ(DirList(4, "*", name), 1);
  EXPECT_EQ(DirList(0, "*", name), 1);
  char small[3];
  EXPECT_EQ(DirList(1, "c.*", small), 0);
  // The three-byte buffer takes two characters and the NUL.
  EXPECT_STREQ(small, "c.");
  // Ends the search that the "c.*" call opened.
  EXPECT_EQ(DirList(3, nullptr, name), 0);
}

// ---- Commands ---------------------------------------------------------------------

TEST(RunCommand, AmpersandReturnsWhileTheProgramRunsAndLeavesNoZombie) {
  test::TempDir tmp;
  // The script waits up to 200 × 0.05 = 10 seconds for "go", so the test cannot hang if the signal
  // is lost.
  writeScript("waiter",
              "i=0; while [ ! -e go ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
              "if [ -e go ]; then touch done; else touch timeout; fi\n");
  const char cmd[] = "./waiter &";
  RunCommand(cmd, static_cast<int32_t>(std::strlen(cmd)));
  // After a trailing "&", no child remains, not even a zombie, while the script is still waiting.
  EXPECT_TRUE(noChildren());
  test::writeFile("go", "");
  // Waits until the script has written one of its two outcome files.
  while (!fs::exists("done") && !fs::exists("timeout")) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(fs::exists("done"));
}

TEST(RunCommand, SleepInTheBackgroundLeavesNoZombie) {
  const char cmd[] = "sleep 1 &";
  RunCommand(cmd, static_cast<int32_t>(std::strlen(cmd)));
  EXPECT_TRUE(noChildren());
}

TEST(RunCommand, DollarWaitsForTheProgram) {
  test::TempDir tmp;
  writeScript("late", "sleep 0.3; touch done\n");
  const char cmd[] = "./late $";
  RunCommand(cmd, static_cast<int32_t>(std::strlen(cmd)));
  // The trailing "$" makes RunCommand wait, so "done" exists as soon as it returns.
  EXPECT_TRUE(fs::exists("done"));
  EXPECT_TRUE(noChildren());
}

TEST(RunCommand, OtherCommandsGoToTheShellAndOnlyNCharactersCount) {
  test::TempDir tmp;
  const char cmd[] = "echo hi | tr a-z A-Z > out.txt; touch extra";
  // 31 characters end at the ";" after "out.txt", so "touch extra" is never seen by the shell.
  RunCommand(cmd, 31);
  EXPECT_EQ(test::readFile("out.txt"), "HI\n");
  EXPECT_FALSE(fs::exists("extra"));
  FixedText line(60, "echo one > one.txt");
  OSCMD(line);
  EXPECT_EQ(test::readFile("one.txt"), "one\n");
}

TEST(SpawnCommand, SplitsTheRestIntoArgumentsWithoutAShell) {
  test::TempDir tmp;
  writeScript("prog", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n");
  writeScript("my prog", "printf '%s\\n' \"$@\" > quoted.txt\n");
  // Leading blanks and tabs are skipped, and quotes group "b c". "$HOME;x" arrives as it is
  // written, because no shell expands it.
  SpawnCommand("\t ./prog a \"b c\"  $HOME;x  ", 1);
  EXPECT_EQ(test::readLines("args.txt"), (std::vector<std::string>{"a", "b c", "$HOME;x"}));
  SpawnCommand("\"./my prog\" one", 1);
  EXPECT_EQ(test::readLines("quoted.txt"), std::vector<std::string>{"one"});
}

TEST(SpawnCommand, MissingProgramPrintsTheFourSpawnErrorLines) {
  // Both waiting and not waiting report the failure on stderr the same way and leave no child
  // behind.
  for (int32_t wait : {1, 0}) {
    testing::internal::CaptureStderr();
    SpawnCommand("no-such-program-kvr a \"b c\"", wait);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Spawn Error\n"
              "Command  : no-such-program-kvr\n"
              "Arguments: a \"b c\"\n" +
                  std::string(std::strerror(ENOENT)) + "\n")
        << "wait " << wait;
  }
  EXPECT_TRUE(noChildren());
}

// ---- Bits and strings -------------------------------------------------------------

TEST(Bits, SetTestAndOutOfRangeBitNumbers) {
  struct Case {
    int32_t word, n, flag, set, tst, ts1;
  };
  // Bits are numbered 1 to 32 from the low end: clearing bit 1 of 5 gives 4, and setting bit 32 of
  // 0 gives the sign bit. BITTST answers -1 for a set bit and BITTS1 answers 1. Bit numbers 0 and
  // 33 change nothing and test as clear.
  const Case cases[] = {
      {0, 32, 1, -2147483647 - 1, 0, 0},
      {-1, 1, 0, -2, -1, 1},
      {5, 3, 1, 5, -1, 1},
      {5, 2, 1, 7, 0, 0},
      {5, 1, 0, 4, -1, 1},
      {-1, 32, 0, 2147483647, -1, 1},
      {5, 0, 1, 5, 0, 0},
      {5, 33, 1, 5, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BITSET(c.word, c.n, c.flag), c.set) << c.word << " bit " << c.n;
    EXPECT_EQ(BITTST(c.word, c.n), c.tst) << c.word << " bit " << c.n;
    EXPECT_EQ(BITTS1(c.word, c.n), c.ts1) << c.word << " bit " << c.n;
  }
}

TEST(StrToReal, AnswersWhetherOnlyWhiteSpaceFollows) {
  struct Case {
    const char* s;
    int32_t answer;
    double real;
  };
  // The answer is 1 only when nothing but white space follows the number. The parsed part is
  // stored either way, so "1.5x" gives 1.5 and "1e" gives 1.0. Overflow gives ±HUGE_VAL, and text
  // with no number gives 0.
  const Case cases[] = {
      {"1.5 ", 1, 1.5}, {"1.5x", 0, 1.5},   {"  -2.5e2\t\n", 1, -250.0}, {".5", 1, 0.5},
      {"7.", 1, 7.0},   {"1e", 0, 1.0},     {"1 5", 0, 1.0},            {"", 0, 0.0},
      {"   ", 0, 0.0},  {"abc", 0, 0.0},    {"+3", 1, 3.0},             {"-.", 0, 0.0},
      {"1e400", 1, HUGE_VAL}, {"-1e400 ", 1, -HUGE_VAL}, {"1e400x", 0, HUGE_VAL},
      {"1e-400", 1, 0.0},
  };
  for (const Case& c : cases) {
    double real = -99.0;
    EXPECT_EQ(StrToReal(c.s, real), c.answer) << '"' << c.s << '"';
    EXPECT_DOUBLE_EQ(real, c.real) << '"' << c.s << '"';
  }
}

TEST(StrToInt, RoundsAndClampsAtTheIntegerRange) {
  struct Case {
    const char* s;
    int32_t answer;
    int32_t value;
  };
  // Halves round away from zero: 12.5 gives 13. A rounded fraction within range answers 0, but
  // clamping answers 1. "2147483647.5" rounds past the top and is clamped to 2147483647 with
  // answer 1, while "2147483647.4" answers 0.
  const Case cases[] = {
      {"12.5", 0, 13},
      {"-12.5", 0, -13},
      {" 7 ", 1, 7},
      {"7x", 0, 7},
      {"2147483647", 1, 2147483647},
      {"2147483647.4", 0, 2147483647},
      {"2147483647.5", 1, 2147483647},
      {"2147483648", 1, 2147483647},
      {"-2147483648", 1, -2147483647 - 1},
      {"-2147483648.5", 1, -2147483647 - 1},
      {"-2147483649", 1, -2147483647 - 1},
      {"1e300", 1, 2147483647},
      {"1e400", 1, 2147483647},
      {"-1e400", 1, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    int32_t value = -99;
    EXPECT_EQ(StrToInt(c.s, value), c.answer) << c.s;
    EXPECT_EQ(value, c.value) << c.s;
  }
}

TEST(Strings, TrimAndUpper) {
  char s[] = " \t a\tb \t\n";
  // Outer white space goes and the inner tab becomes one blank.
  EXPECT_STREQ(StrTrim(s), "a b");
  char blank[] = " \t ";
  EXPECT_STREQ(StrTrim(blank), "");
  char u[] = "abc-xyz\xe9";
  StrUpper(u);
  // Only ASCII letters change; the byte 0xE9 stays as it was.
  EXPECT_STREQ(u, "ABC-XYZ\xe9");
}

}  // namespace
}  // namespace kvr
