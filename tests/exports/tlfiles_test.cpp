// SPDX-License-Identifier: MIT
#include "dbinterface/tlfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "difixture.h"
#include "kvr7dbio.h"
#include "runtime/dattim.h"

namespace kvr {
namespace {

using kvr::test::readFile;
using kvr::test::writeFile;
using kvr::test::WritingRoadFixture;

namespace fs = std::filesystem;

// All the tests use unit 25. The progress test checks that nothing is ever written to this unit's
// default file name.
constexpr int32_t kUnit = 25;

class HostFiles : public WritingRoadFixture {
 protected:
  static int32_t open(const std::string& name, int32_t imode, int32_t istat = 1,
                      int32_t iform = 1, int32_t iacces = 1, int32_t irecl = 0,
                      int32_t unit = kUnit) {
    FixedText fname(80, name);
    // iostat starts at -99, so a call that never sets it shows up as a failed check.
    int32_t iostat = -99;
    OPNTLDBF(unit, imode, fname, istat, iform, iacces, irecl, iostat);
    return iostat;
  }

  static void log(int32_t imode, int32_t istep = 0, int32_t isub = 0,
                  const std::string& type = "") {
    // The type text is passed as a 20-character field. In the progress lines it is written padded
    // or cut to that width.
    WRTTLLOG(kUnit, imode, istep, isub, FixedText(20, type));
  }
};

TEST_F(HostFiles, ModesOfTheOpen) {
  // Mode 1 or 4 on a missing file: 1 and nothing connected, nothing made.
  for (int32_t mode : {1, 4}) {
    // Modes 1 and 4 require the file to exist. On a missing file they answer 1, connect nothing
    // and create nothing.
    EXPECT_EQ(open("missing.log", mode), 1);
    EXPECT_FALSE(io::unitIsOpen(kUnit));
    EXPECT_FALSE(fs::exists("missing.log"));
  }
  // Mode 2 (and 3) on an existing file: an empty file of that name, open.
  for (int32_t mode : {2, 3}) {
    writeFile("old.log", "old contents\n");
    // Modes 2 and 3 empty an existing file and open it. Form 2 makes the unit formatted, so a text
    // record can be written.
    ASSERT_EQ(open("old.log", mode, 1, 2), 0);
    EXPECT_TRUE(io::unitIsOpen(kUnit));
    EXPECT_EQ(readFile("old.log"), "");
    io::writeRecord(kUnit, "new");
    io::unitClose(kUnit);
    EXPECT_EQ(readFile("old.log"), "new\n");
  }
  // Modes 0 and 5 neither check nor delete; mode 1 opens an existing file as it stands.
  writeFile("kept.log", "kept\n");
  // Modes 0, 1 and 5 open the kept file unchanged, so its first record can still be read.
  for (int32_t mode : {0, 1, 5}) {
    ASSERT_EQ(open("kept.log", mode, 1, 2), 0);
    std::string line;
    EXPECT_EQ(io::readRecord(kUnit, line), 0);
    EXPECT_EQ(line, "kept");
  }
  // Mode 0 creates a missing file.
  ASSERT_EQ(open("made.log", 0), 0);
  EXPECT_TRUE(fs::exists("made.log"));
}

TEST_F(HostFiles, ChoicesOtherThan2ActAs1) {
  for (int32_t choice : {0, 1, 3, -1}) {
    SCOPED_TRACE(choice);
    // The same value is passed for status, form, access and record length. Anything other than 2
    // must behave like 1: unformatted and sequential.
    ASSERT_EQ(open("stream.tmp", 2, choice, choice, choice, choice), 0);
    // Unformatted and sequential from the start of a named file.
    EXPECT_EQ(io::unitFileName(kUnit), "stream.tmp");
    EXPECT_EQ(io::writeUnformatted(kUnit, std::vector<int32_t>(1024, 1)), 0);
    EXPECT_NE(io::writeRecord(kUnit, "text"), 0);
    io::unitClose(kUnit);
    // One record of 1024 four-byte words is 4096 bytes. Together with its 4-byte length markers
    // before and after, the file holds 4104 bytes.
    EXPECT_EQ(fs::file_size("stream.tmp"), 4104u);
  }
}

TEST_F(HostFiles, FormattedAppendAndScratch) {
  writeFile("run.log", "first\n");
  // Access 2 appends, so the new record follows "first" instead of replacing it.
  ASSERT_EQ(open("run.log", 0, 1, 2, 2), 0);
  EXPECT_EQ(io::writeRecord(kUnit, "second"), 0);
  io::unitClose(kUnit);
  EXPECT_EQ(readFile("run.log"), "first\nsecond\n");

  // ISTAT 2: a scratch file, not the named one, never left in its directory.
  setenv("TMPDIR", dir.path().c_str(), 1);
  ASSERT_EQ(open("scratch.tmp", 0, 2), 0);
  unsetenv("TMPDIR");
  std::string name = io::unitFileName(kUnit);
  EXPECT_FALSE(fs::exists("scratch.tmp"));
  EXPECT_EQ(fs::path(name).parent_path(), dir.path());
  // The scratch file has no directory entry while it is open, yet it can still be written. Closing
  // it leaves nothing behind.
  EXPECT_FALSE(fs::exists(name));  // held by the unit alone
  EXPECT_EQ(io::writeUnformatted(kUnit, std::vector<int32_t>{1}), 0);
  int32_t iostat = -1;
  CLSTLDBF(kUnit, iostat);
  EXPECT_EQ(iostat, 0);
  EXPECT_FALSE(fs::exists(name));
}

TEST_F(HostFiles, NameIsResolvedOnceIgnoringCase) {
  writeFile("Model.NEU", "old\n");
  // The name is matched without regard to case, and the unit keeps the name of the file that was
  // found.
  ASSERT_EQ(open("model.neu", 1, 1, 2), 0);
  EXPECT_EQ(io::unitFileName(kUnit), "Model.NEU");
  // Mode 2 deletes and makes again the file it found, not a second one beside it.
  ASSERT_EQ(open("MODEL.neu", 2, 1, 2), 0);
  io::writeRecord(kUnit, "new");
  io::unitClose(kUnit);
  EXPECT_EQ(readFile("Model.NEU"), "new\n");
  EXPECT_FALSE(fs::exists("MODEL.neu"));
  EXPECT_FALSE(fs::exists("model.neu"));
}

TEST_F(HostFiles, CloseKeepsAndKvcloseDeletes) {
  ASSERT_EQ(open("keep.tmp", 0), 0);
  int32_t iostat = -1;
  // CLSTLDBF closes the unit and keeps the file. On a unit that is not connected it still answers
  // 0.
  CLSTLDBF(kUnit, iostat);
  EXPECT_EQ(iostat, 0);
  EXPECT_FALSE(io::unitIsOpen(kUnit));
  EXPECT_TRUE(fs::exists("keep.tmp"));
  CLSTLDBF(kUnit, iostat);  // not connected: nothing to do
  EXPECT_EQ(iostat, 0);

  ASSERT_EQ(open("keep.tmp", 0), 0);
  int32_t unit = kUnit;
  // dll_kvclose closes the unit and also deletes its file. A second call on a closed unit does
  // nothing.
  dll_kvclose(&unit);
  EXPECT_FALSE(io::unitIsOpen(kUnit));
  EXPECT_FALSE(fs::exists("keep.tmp"));
  dll_kvclose(&unit);  // not connected: silent
}

TEST_F(HostFiles, ProgressLines) {
  ASSERT_EQ(open("progress.log", 2, 1, 2), 0);
  // Mode 2 writes the mesh line. Mode 3 writes the step and sub-step six wide plus the
  // 20-character type, and -7 writes error 7. Modes 0 and 4 write nothing, which is why six calls
  // give four lines.
  log(2);
  log(3, 5, 2, "STATIC");
  log(-7);
  log(0);
  log(4);
  // 1234567 does not fit in six columns, so the step is printed as asterisks, while -12345 fits
  // exactly.
  log(3, 1234567, -12345, "12345678901234567890");
  io::unitClose(kUnit);
  // Logging to a closed unit writes nothing and complains about nothing.
  log(2);  // closed unit: nothing, no complaint
  EXPECT_EQ(kvr::test::readLines("progress.log"),
            (std::vector<std::string>{
                " PROCESSING MESH DATA",
                " PROCESSING LOAD STEP      5, SUB-STEP      2, TYPE STATIC              ",
                " ERROR      7 FOUND",
                " PROCESSING LOAD STEP ******, SUB-STEP -12345, TYPE 12345678901234567890",
            }));
  EXPECT_FALSE(fs::exists("fort.25"));
}

TEST_F(HostFiles, TimeAndDateLineFromTheClock) {
  // The clock is fixed for each line, so the written time and date can be checked exactly. The
  // override is lifted before the unit is closed.
  setClockOverride(LocalTime{2024, 3, 5, 7, 9, 41});
  ASSERT_EQ(open("clock.log", 2, 1, 2), 0);
  log(1);
  setClockOverride(LocalTime{1999, 12, 31, 23, 59, 0});
  log(1);
  setClockOverride(std::nullopt);
  io::unitClose(kUnit);
  log(1);  // closed unit: nothing
  EXPECT_EQ(kvr::test::readLines("clock.log"),
            (std::vector<std::string>{" TIME AND DATE : 07:09 05-03-2024",
                                      " TIME AND DATE : 23:59 31-12-1999"}));
}

TEST(TimeDateLine, TwoDigitFieldsAndFourDigitYear) {
  // The arguments are hour, minute, day, month and year. Hour, minute, day and month are padded to
  // two digits.
  EXPECT_EQ(timeDateLine(7, 9, 5, 3, 2024), " TIME AND DATE : 07:09 05-03-2024");
  EXPECT_EQ(timeDateLine(23, 59, 31, 12, 1999), " TIME AND DATE : 23:59 31-12-1999");
}

}  // namespace
}  // namespace kvr
