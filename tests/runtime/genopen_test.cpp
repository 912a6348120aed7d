// SPDX-License-Identifier: MIT
#include "runtime/genopen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "platform/unitio.h"
#include "testsupport.h"

namespace kvr {
namespace {

using kvr::test::TempDir;
using kvr::test::writeFile;

// Form codes passed to TLFOPN and OPNFRE. The descriptions below show 1 as text sequential, 2 as
// binary sequential and 3 as direct access with unformatted form.
constexpr int32_t kFormattedFile = 1;
constexpr int32_t kUnformatted = 2;
constexpr int32_t kDirectFile = 3;

// Puts the name in a 128-character fixed text and passes 0 for the two arguments after the length.
// Status starts at 12345, so a call that never writes it shows that value instead of a real
// status.
int32_t open(const std::string& name, int32_t unit, int32_t form, int32_t mode, int32_t recl = 0) {
  FixedText text(128, name);
  int32_t status = 12345;
  TLFOPN(text, 128, 0, 0, unit, form, mode, recl, status);
  return status;
}

// getline drops the empty piece after a trailing newline, so "a\nb\n" gives two lines, not three.
std::vector<std::string> splitLines(const std::string& s) {
  std::vector<std::string> lines;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class GenericOpen : public ::testing::Test {
 protected:
  // A test may leave units open, the debug word set and an access check installed. Resetting all
  // three keeps them out of the next test's statuses and captured output.
  void TearDown() override {
    io::closeAllUnits();
    ioDebugWord().assign("OFF");
    setAccessCheck(nullptr);
  }
  TempDir dir;
};

TEST_F(GenericOpen, StatusesOfTheModes) {
  writeFile("old.txt", "x\n");
  // Mode 2 wants an existing file. A missing one answers 1, and the unit stays closed and the file
  // is not created. Modes 3 and -4 answer the same.
  EXPECT_EQ(open("missing.txt", 20, kFormattedFile, 2), 1);
  EXPECT_FALSE(io::unitIsOpen(20));
  EXPECT_FALSE(std::filesystem::exists("missing.txt"));
  EXPECT_EQ(open("missing.txt", 20, kFormattedFile, 3), 1);
  EXPECT_EQ(open("missing.txt", 20, kFormattedFile, -4), 1);
  // A blank name with mode 1 answers -999, while scratch mode 5 takes a blank name (next test).
  EXPECT_EQ(open("", 20, kFormattedFile, 1), -999);
  // Mode 1 refuses a file that exists, and mode 2 opens it with status 0.
  EXPECT_EQ(open("old.txt", 20, kFormattedFile, 1), io::kIosFileExists);
  EXPECT_EQ(open("old.txt", 20, kFormattedFile, 2), 0);
  // Unit 21 is used because unit 20 is now open. Mode 6 creates the missing file.
  EXPECT_EQ(open("new.txt", 21, kFormattedFile, 6), 0);
  EXPECT_TRUE(std::filesystem::exists("new.txt"));
}

TEST_F(GenericOpen, ScratchOpenWithBlankNameLiesUnderTmpdirAndIsRemoved) {
  // TMPDIR is only needed while the open runs. It is unset right after, yet the unit's file name
  // still lies under it.
  setenv("TMPDIR", dir.path().c_str(), 1);
  EXPECT_EQ(open("", 22, kUnformatted, 5), 0);
  unsetenv("TMPDIR");
  std::string name = io::unitFileName(22);
  EXPECT_EQ(std::filesystem::path(name).parent_path(), dir.path());
  // Closing a scratch unit removes its file.
  io::unitClose(22);
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST_F(GenericOpen, DeniedAccessLeavesTheUnitOpen) {
  writeFile("old.txt", "x\n");
  // A check returning -1 makes TLFOPN answer -1, yet unit 23 stays open.
  setAccessCheck([](std::string_view, int32_t) { return -1; });
  EXPECT_EQ(open("old.txt", 23, kFormattedFile, 2), -1);
  EXPECT_TRUE(io::unitIsOpen(23));
  EXPECT_EQ(open("", 24, kFormattedFile, 5), 0);  // no access check for scratch
}

TEST_F(GenericOpen, ReadAccessIsCheckedForReadModeAndWriteAccessOtherwise) {
  writeFile("old.txt", "x\n");
  // A static local can be used inside the lambda without a capture.
  static int32_t asked = 0;
  setAccessCheck([](std::string_view, int32_t want) {
    asked = want;
    return 0;
  });
  // Mode 4 asks the check for access 4 and mode 0 asks for 2. The second open on the same unit
  // also answers 0.
  EXPECT_EQ(open("old.txt", 23, kFormattedFile, 4), 0);
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(open("old.txt", 23, kFormattedFile, 0), 0);
  EXPECT_EQ(asked, 2);
}

TEST_F(GenericOpen, OpenOfAWriteProtectedFileAnswersNine) {
  // Root is not stopped by the 0444 mode, so the open would succeed and the status check could not
  // hold.
  if (geteuid() == 0) GTEST_SKIP() << "root is never denied";
  writeFile("ro.txt", "x\n");
  chmod("ro.txt", 0444);
  EXPECT_EQ(open("ro.txt", 20, kFormattedFile, 2), io::kIosPermission);
}

TEST_F(GenericOpen, DirectAccessWithoutRecordLengthUses64Words) {
  // Direct form with record length 0 falls back to 64, read back through io::unitRecl.
  EXPECT_EQ(open("d.dat", 25, kDirectFile, 0, 0), 0);
  EXPECT_EQ(io::unitRecl(25), 64);
  // Form 5 opens unformatted sequential.
  EXPECT_EQ(open("s.dat", 26, 5, 0), 0);
  // Writing one unformatted word succeeds on the form 5 unit.
  EXPECT_EQ(io::writeUnformatted(26, std::vector<int32_t>{1}), io::kIosOk);
}

TEST_F(GenericOpen, FullDescriptionOfASharedDirectOpen) {
  writeFile("a.dat", "");
  // Debug word TFM prints the full description, while "ON " prints only the announcement (next
  // test).
  ioDebugWord().assign("TFM");
  testing::internal::CaptureStdout();
  // Mode -2 on an existing file reports STATUS OLD, ends with the shared request and leaves unit
  // 41 marked shared.
  EXPECT_EQ(open("a.dat", 41, kDirectFile, -2, 0), 0);
  // The zero record length is reported first, then a line of 26 blanks. RECL then shows the 64
  // used in its place.
  const std::vector<std::string> expected = {
      " Record length 0 detected",
      std::string(26, ' '),
      " TLFOPN:BINARY RANDOM ACCESS",
      " TLFOPN:CHANNEL  -       41",
      " TLFOPN:FILENAME - a.dat",
      " TLFOPN:ACCESS   - DIRECT",
      " TLFOPN:ACTION   - READWRITE",
      " TLFOPN:FORM     - UNFORMATTED",
      " TLFOPN:POSITION - REWIND",
      " TLFOPN:RECL     -       64",
      " TLFOPN:STATUS   - OLD",
      "Shared OPEN requested",
  };
  EXPECT_EQ(splitLines(testing::internal::GetCapturedStdout()), expected);
  EXPECT_TRUE(io::unitIsShared(41));
}

TEST_F(GenericOpen, AnnouncementAndFormLinesOfTheDescription) {
  ioDebugWord().assign("ON ");
  testing::internal::CaptureStdout();
  open("b.txt", 20, kFormattedFile, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "    Trying to open file: b.txt\n");

  ioDebugWord().assign("TFM");
  // The second line names the form. Forms 1 and 2 are padded to 26 characters: 8 for " TLFOPN:"
  // plus 15 for TEXT SEQUENTIAL plus 3 blanks.
  const struct {
    int32_t form;
    const char* line;
  } cases[] = {{1, " TLFOPN:TEXT SEQUENTIAL   "},
               {2, " TLFOPN:BINARY SEQUENTIAL "},
               {5, " TLFOPN:BINARY RANDOM ACCESS"}};
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    open("c.bin", 21, c.form, 0, 10);
    auto lines = splitLines(testing::internal::GetCapturedStdout());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], c.line) << "form " << c.form;
    // Mode 0 reports STATUS UNKNOWN as the description's last line.
    EXPECT_EQ(lines.back(), " TLFOPN:STATUS   - UNKNOWN");
    // Closing unit 21 on each pass lets the next form reopen c.bin on the same unit.
    io::unitClose(21);
  }
}

TEST_F(GenericOpen, FreeUnitSearchStartsAt40) {
  FixedText name(20, "f1.txt");
  int32_t status = 0;
  // OPNFRE returns the unit it opened, the lowest free one from 40. The last argument is the
  // name's length.
  EXPECT_EQ(OPNFRE(name, kFormattedFile, 0, 0, status, 6), 40);
  EXPECT_EQ(OPNFRE(name, kFormattedFile, 0, 0, status, 6), 41);
  // Closing 40 makes it the lowest free unit again.
  io::unitClose(40);
  EXPECT_EQ(OPNFRE(name, kFormattedFile, 0, 0, status, 6), 40);
  // With length 2 only "f1" is opened, with third argument 2. It answers -2 and leaves the open's
  // status 1.
  EXPECT_EQ(OPNFRE(name, kFormattedFile, 2, 0, status, 2), -2);  // "f1" does not exist
  EXPECT_EQ(status, 1);

  // With 40 through 99 all open the search finds no unit, answers -1 and leaves status as it was.
  for (int32_t unit = 42; unit <= 99; ++unit) ASSERT_EQ(open("", unit, kUnformatted, 5), 0);
  status = 77;
  EXPECT_EQ(OPNFRE(name, kFormattedFile, 0, 0, status, 6), -1);
  EXPECT_EQ(status, 77);
}

TEST_F(GenericOpen, ExistenceAndDeletion) {
  writeFile("here.dat", "x");
  FixedText here(40, "here.dat");
  int32_t result = -5;
  // Only the first 8 of the 40 characters are used, and result 1 means the file exists.
  FEXIST(here, 8, 0, 0, result);
  EXPECT_EQ(result, 1);
  FEXIST(here, 4, 0, 0, result);  // "here"
  EXPECT_EQ(result, 0);

  int32_t status = -5;
  // FDELET removes the file, answers status 0 and leaves unit 30 closed.
  FDELET(here, 40, 0, 0, 30, kFormattedFile, 0, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(std::filesystem::exists("here.dat"));
  EXPECT_FALSE(io::unitIsOpen(30));

  // Deleting the now-missing file answers 1.
  FDELET(here, 40, 0, 0, 30, kFormattedFile, 2, 0, status);
  EXPECT_EQ(status, 1);
}

TEST_F(GenericOpen, DeletionUsesTheWholeName) {
  // A name longer than 128 characters whose first 128 name an existing file: that file
  // must survive, and the long name itself is deleted.
  std::string head(128, 'a');
  std::string full = head + "b";
  writeFile(head, "keep");
  writeFile(full, "drop");
  FixedText name(200, full);
  int32_t status = -5;
  // Length 200 takes the whole 129-character name. Cutting it at 128 would have hit head instead.
  FDELET(name, 200, 0, 0, 31, kFormattedFile, 2, 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(std::filesystem::exists(head));
  EXPECT_FALSE(std::filesystem::exists(full));

  // A name the platform cannot take deletes nothing and answers 1.
  FixedText tooLong(5000, std::string(5000, 'x'));
  // No file is removed, status is 1 and unit 31 is not left open.
  FDELET(tooLong, 5000, 0, 0, 31, kFormattedFile, 0, 0, status);
  EXPECT_EQ(status, 1);
  EXPECT_FALSE(io::unitIsOpen(31));
}

}  // namespace
}  // namespace kvr
