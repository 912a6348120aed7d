// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "modeldb/dbfiles.h"
#include "modeldb/dbprobe.h"
#include "modeldb/own/dbfiles.h"
#include "platform/unitio.h"
#include "runtime/chrset.h"
#include "runtime/codtxt.h"
#include "runtime/fouvre.h"
#include "runtime/iounit.h"
#include "runtime/modelname.h"
#include "runtime/own/iounit.h"
#include "testsupport.h"

namespace kvr {
namespace {

// Every field starts at -9 so an output DBPROB never writes shows up as -9 instead of passing as
// 0.
struct Probe {
  int32_t geoGens = -9, geoExists = -9, modelGens = -9, modelExists = -9;
};

// The name goes in as a FixedText of its own size; a negative N, the default, passes that size as
// the length, so probe("m", -3) probes "m" while probe("m", 0) passes a length of 0.
Probe probe(const std::string& name, int32_t n = -1) {
  FixedText text(static_cast<int32_t>(name.size()), name);
  Probe p;
  // The four outputs come back in the order geometry generations, geometry current, model
  // generations, model current, the order of Probe's fields.
  DBPROB(text, n < 0 ? static_cast<int32_t>(name.size()) : n, p.geoGens, p.geoExists, p.modelGens,
         p.modelExists);
  return p;
}

struct Located {
  int32_t status = -9, geoFound = -9, modelFound = -9;
  std::vector<int32_t> name;
};

// Always 20 codes: the text's characters in order, cut after 20, then kBlankCode; "m" gives
// codeOf('m') and 19 blanks, and "" gives 20 blanks, the name DBLOCN leaves when it finds no
// model.
std::vector<int32_t> lineOf(const std::string& text) {
  std::vector<int32_t> line(20, kBlankCode);
  for (size_t k = 0; k < text.size() && k < 20; ++k) line[k] = codeOf(text[k]);
  return line;
}

Located locate(const std::string& text) {
  const std::vector<int32_t> line = lineOf(text);
  Located l;
  // Every word starts as 0x12345678 so the comparisons below show that DBLOCN wrote all 20, either
  // the line or blanks.
  l.name.assign(20, 0x12345678);
  DBLOCN(line, l.name, l.status, l.geoFound, l.modelFound);
  return l;
}

// A temporary directory as the current directory, the character tables set, the unit
// slots at their defaults.
class FileProbe : public ::testing::Test {
 protected:
  // gIoUnit is emptied before the default slots and character tables are set, so no unit state
  // carries over from an earlier test.
  void SetUp() override {
    gIoUnit = {};
    setDefaultUnitSlots();
    CHRSET();
  }
  // Units a test opened, as FOUVRE does, are closed before the unit state is emptied.
  void TearDown() override {
    io::closeAllUnits();
    gIoUnit = {};
  }
  // Parent directories are made first so names such as "d/m.V20" can be touched; the files are
  // empty, and the probes count them all the same.
  void touch(const std::string& name) {
    std::filesystem::create_directories(std::filesystem::path(dir.file(name)).parent_path());
    test::writeFile(dir.file(name), "");
  }

  test::TempDir dir;
};

TEST_F(FileProbe, CountsTheNewestOlderGeneration) {
  touch("m.V63");
  touch("m.M63");
  Probe p = probe("m");
  // A generation-63 pair reports 8 model generations and no current model; the current flags come
  // from generation 71, as m.G71 shows below.
  EXPECT_EQ(p.modelGens, 8);
  EXPECT_EQ(p.modelExists, 0);
  EXPECT_EQ(p.geoGens, 0);
  EXPECT_EQ(p.geoExists, 0);
  // The newest older generation wins; a data file without its index file does not count.
  touch("m.V70");
  EXPECT_EQ(probe("m").modelGens, 8);
  touch("m.M70");
  // With both files of generation 70 the count rises from 8 to 10.
  EXPECT_EQ(probe("m").modelGens, 10);
  touch("m.G40");
  touch("m.G20");
  // Geometry files need no partner: G40 and G20 give 2, and G71 alone sets geoExists.
  EXPECT_EQ(probe("m").geoGens, 2);
  touch("m.G71");
  EXPECT_EQ(probe("m").geoExists, 1);
}

TEST_F(FileProbe, Generation20IndexIsBesideTheModel) {
  touch("d/m.V20");
  touch("kvrindex.m20");
  // The generation-20 index of d/m is looked for in d, so the copy in the working directory does
  // not count until d/kvrindex.m20 exists.
  EXPECT_EQ(probe("d/m").modelGens, 0);
  touch("d/kvrindex.m20");
  EXPECT_EQ(probe("d/m").modelGens, 1);
  // A long name in the working directory still probes "kvrindex.m20" itself.
  touch("longmodelname.V20");
  EXPECT_EQ(probe("longmodelname").modelGens, 1);
}

TEST_F(FileProbe, ProbesNothingWithoutAName) {
  touch(".G71");
  touch(".V71");
  touch(".M71");
  touch("-.V71");
  touch("-.M71");
  // Length 0, a blank name and a blank name of length 1 must not match the files touched above
  // with an empty or "-" stem; probe("m", -3) passes the length 1 of "m", for which no file
  // exists.
  for (const Probe& p : {probe("m", 0), probe("m", -3), probe("   "), probe(" ", 1)}) {
    EXPECT_EQ(p.geoExists, 0);
    EXPECT_EQ(p.modelExists, 0);
    EXPECT_EQ(p.geoGens, 0);
    EXPECT_EQ(p.modelGens, 0);
  }
  // A file name beyond 128 characters is never probed.
  const std::string name(125, 'a');
  EXPECT_EQ(probe(name).geoExists, 0);
  const std::string shorter(124, 'a');
  // 124 characters plus ".G71" is exactly 128, so this file is probed, and found though its stem
  // is in upper case.
  touch(std::string(124, 'A') + ".G71");
  EXPECT_EQ(probe(shorter).geoExists, 1);
}

// A file of another case is found when it is the only one of its directory that matches
// ignoring case, at any generation; the name as the probe builds it wins over its twins,
// and twins without it are no file. Each model is probed in a directory of its own files
// and others'.
TEST_F(FileProbe, FindsFilesOfAnotherCaseWhereTheMatchIsUnique) {
  struct Case {
    const char* what;
    const char* model;
    std::vector<std::string> files;
    Probe want;  // geoGens, geoExists, modelGens, modelExists
  };
  const Case cases[] = {
      {"current files in another case", "c1", {"c1.v71", "C1.m71"}, {0, 0, 0, 1}},
      {"an older generation in another case", "c2", {"c2.V63", "c2.m63"}, {0, 0, 8, 0}},
      {"twins of a newer generation's data file: the older generation counts",
       "c3",
       {"c3.v70", "C3.v70", "C3.M70", "C3.V63", "C3.M63"},
       {0, 0, 8, 0}},
      {"the name as built beside its twin", "c4", {"C4.V70", "c4.v70", "C4.M70"}, {0, 0, 10, 0}},
      {"twins of the current index file", "c5", {"C5.V71", "c5.m71", "C5.m71"}, {0, 0, 0, 0}},
      {"geometry files in another case", "c6", {"c6.g71", "C6.g40", "c6.G20"}, {2, 1, 0, 0}},
      {"the shared index of generation 20 in another case",
       "d7/c7",
       {"d7/c7.v20", "d7/KVRINDEX.M20"},
       {0, 0, 1, 0}},
      {"files of another case in the model's directory", "d8/c8", {"d8/c8.V71", "d8/C8.m71"},
       {0, 0, 0, 1}},
      {"the files in another directory", "d9/c9", {"C9.V71", "C9.M71", "d9/other.V71"},
       {0, 0, 0, 0}},
      {"a data file without its index file", "c10", {"c10.v64", "C10.M63"}, {0, 0, 0, 0}},
  };
  // All files exist before any probe, so each model is probed beside the others' files, such as c1
  // beside c10.
  for (const Case& c : cases) {
    for (const std::string& file : c.files) touch(file);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Probe p = probe(c.model);
    EXPECT_EQ(p.geoGens, c.want.geoGens);
    EXPECT_EQ(p.geoExists, c.want.geoExists);
    EXPECT_EQ(p.modelGens, c.want.modelGens);
    EXPECT_EQ(p.modelExists, c.want.modelExists);
  }
}

TEST_F(FileProbe, FindsTheFilesTheOpenerCreates) {
  gDbFiles.slot(2).pageSize = 2040;
  for (const std::string model : {"model1", "Model2"}) {
    const std::vector<int32_t> codes = lineOf(model);
    for (int32_t type : {7, 8}) {
      int32_t status = -1;
      FOUVRE(type, codes, static_cast<int32_t>(model.size()), 3, 1, status);
      ASSERT_EQ(status, 0) << model << " " << type;
    }
    // After the units are closed the probe finds what the opener created as the current model for
    // both names, "Model2" in mixed case included.
    io::closeAllUnits();
    EXPECT_EQ(probe(model).modelExists, 1) << model;
  }
  touch("MODEL3.V63");
  touch("MODEL3.M63");
  // An upper-case generation-63 pair is found for the lower-case name as the directory's one
  // case-insensitive match.
  EXPECT_EQ(probe("model3").modelGens, 8);
}

TEST_F(FileProbe, LocatesTheModelOfTheFirstToken) {
  touch("m.G71");
  Located l = locate("m rest of line");
  EXPECT_EQ(l.status, 0);
  EXPECT_EQ(l.geoFound, 1);
  EXPECT_EQ(l.modelFound, 0);
  // On success the name is the whole line as given, not just the first token.
  EXPECT_EQ(l.name, lineOf("m rest of line"));

  touch("v.V71");
  l = locate("  v");
  // A data file without its index finds no model: status -1 and a blank name.
  EXPECT_EQ(l.status, -1);
  EXPECT_EQ(l.modelFound, 0);
  EXPECT_EQ(l.name, lineOf(""));
  touch("v.M71");
  l = locate("  v");
  EXPECT_EQ(l.status, 0);
  EXPECT_EQ(l.modelFound, 1);
  // The leading blanks are skipped to find the token, yet the name returned keeps them.
  EXPECT_EQ(l.name, lineOf("  v"));
}

// A model name with a directory is one word: its files are those the model-file-name
// builder names, found as DBPROB finds them.
TEST_F(FileProbe, LocatesAModelInADirectory) {
  for (const char* model : {"beam", "out/beam"}) {
    for (ModelFileKind kind : {ModelFileKind::Index, ModelFileKind::Data}) {
      touch(modelFileName(model, kind));
    }
  }
  // The builder names the files with an upper-case stem and extension, so the lower-case lines
  // below are found through the case-insensitive match.
  ASSERT_TRUE(std::filesystem::exists(dir.file("out/BEAM.M71")));
  struct Case {
    const char* line;
    const char* model;
    int32_t status, modelFound;
  };
  const Case cases[] = {
      {"beam", "beam", 0, 1},
      {"out/beam rest of line", "out/beam", 0, 1},
      {"  out/beam", "out/beam", 0, 1},
      {"out/missing", "out/missing", -1, 0},
      {"out/", "out/", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Located l = locate(c.line);
    EXPECT_EQ(l.status, c.status);
    EXPECT_EQ(l.modelFound, c.modelFound);
    // Each line's result must agree with DBPROB's current-model flag for the same name.
    EXPECT_EQ(l.modelFound, probe(c.model).modelExists);
    EXPECT_EQ(l.geoFound, 0);
    // A failed search leaves a blank name, as for "out/", whose name ends at the directory.
    EXPECT_EQ(l.name, c.status == 0 ? lineOf(c.line) : lineOf(""));
  }
}

TEST_F(FileProbe, BlankLineFindsNothing) {
  touch(".V71");
  touch(".M71");
  touch(".G71");
  // Files with an empty stem exist, yet a blank line finds neither geometry nor model.
  Located l = locate("");
  EXPECT_EQ(l.status, -1);
  EXPECT_EQ(l.geoFound, 0);
  EXPECT_EQ(l.modelFound, 0);
  EXPECT_EQ(l.name, lineOf(""));
}

}  // namespace
}  // namespace kvr
