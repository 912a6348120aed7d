// SPDX-License-Identifier: MIT
// A stop inside an exported call of the reading road, with no stop hook set, as in a host's
// process: the call answers (dll_ustrt2 status 2 and no session left; a query its own
// refusal, the session kept), one message line names what failed, and the next start
// works. Memory is made to run out with the allocation hook, the store is made to lose an
// array under a session, and a query that dumps before its end is asked.
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kvr7dbio.h"
#include "modeldb/own/modcnt.h"
#include "modeldb/own/reghed.h"
#include "platform/memory.h"
#include "platform/stop.h"
#include "queryfixture.h"

namespace kvr::test {
namespace {

class StopAnswer : public QuerySession {
 protected:
  void SetUp() override {
    QuerySession::SetUp();
    setStopHook(nullptr);
  }

  // dll_ustrt2 on PATH with room for the session data; answers its status.
  int32_t startExported(const std::string& path) {
    std::string name = path;
    name.resize(KVR_USTRT2_NAME_LENGTH, ' ');
    std::vector<int32_t> work(2 * kN);
    int32_t size = 2 * kN, status = -1;
    dll_ustrt2(name.data(), work.data(), &size, &status);
    return status;
  }

  static std::array<int32_t, 50> exportedSizes() {
    std::array<int32_t, 50> s{};
    dll_usiz2(s.data());
    return s;
  }

  // The lines the stops answered wrote: those that begin " *** ".
  static std::vector<std::string> stopLines() {
    std::vector<std::string> out;
    for (const std::string& l : gLines) {
      if (l.rfind(" *** ", 0) == 0 || l.rfind("*** ", 0) == 0) out.push_back(l);
    }
    return out;
  }
};

// Every allocation request of a start made to fail in turn: the start answers 0, 4 (the
// keyword table) or 5 (memory ran short: never 2, the file is sound); after 5 no session
// is left (every size 0, no name readable); a stop it met wrote one line naming the model
// file and the cause; and the next start opens the model whole.
TEST_F(StopAnswer, AnAllocationThatFailsInTheStartIsAnswered) {
  std::array<int32_t, 50> whole{};
  size_t requests = 0;
  {
    mem::ScopedHook hook;
    ASSERT_EQ(startExported(model), 0);
    requests = hook.sizesAsked().size();
    whole = exportedSizes();
  }
  ASSERT_GT(requests, 0u);
  int answeredStops = 0;
  for (size_t n = 1; n <= requests; ++n) {
    SCOPED_TRACE("allocation request " + std::to_string(n));
    gLines.clear();
    int32_t status = -1;
    {
      mem::ScopedHook hook;
      hook.failNth(static_cast<int64_t>(n));
      status = startExported(model);
    }
    EXPECT_TRUE(status == 0 || status == 4 || status == 5) << status;
    if (status == 2 || status == 5) {
      EXPECT_EQ(exportedSizes(), (std::array<int32_t, 50>{}));
      int32_t kind = 12, one = 1, got = -1;
      char name[8];
      dll_unamg2(&kind, &one, name, &got);
      EXPECT_EQ(got, 2);
    }
    const std::vector<std::string> stops = stopLines();
    EXPECT_LE(stops.size(), 1u);
    for (const std::string& l : stops) {
      EXPECT_EQ(status, 5);
      EXPECT_NE(l.find("Model file " + model + " not loaded: "), std::string::npos) << l;
      EXPECT_EQ(l.find("the run was stopped"), std::string::npos) << l;
      ++answeredStops;
    }
    ASSERT_EQ(startExported(model), 0);
    EXPECT_EQ(exportedSizes(), whole);
  }
  // Memory that runs out while the session data are built is met by a stop (ARRALC).
  EXPECT_GT(answeredStops, 0);
}

// A file that is no model answers 2 with one line naming the file and why, as a start
// given up at a stop does: a text file, and a file whose header word is a model's but
// whose header is nothing. The next start opens the model.
TEST_F(StopAnswer, AFileThatIsNoModelIsAnsweredWithItsLine) {
  const std::string folder = std::filesystem::path(model).parent_path().string();
  const std::string text = folder + "/notes.DMP", empty = folder + "/empty.DMP";
  {
    std::ofstream out(text, std::ios::binary);
    out << "not a model\n";
  }
  {
    std::ofstream out(empty, std::ios::binary);
    const std::vector<int32_t> words = [] {
      std::vector<int32_t> w(2048, 0);
      w[0] = 1;
      return w;
    }();
    out.write(reinterpret_cast<const char*>(words.data()),
              static_cast<std::streamsize>(words.size() * sizeof(int32_t)));
  }
  for (const std::string& file : {text, empty}) {
    SCOPED_TRACE(file);
    gLines.clear();
    EXPECT_EQ(startExported(file), KVR_USTRT2_NOT_A_MODEL);
    const std::vector<std::string> stops = stopLines();
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_NE(stops[0].find("Model file " + file + " not loaded: "), std::string::npos) << stops[0];
    EXPECT_EQ(exportedSizes(), (std::array<int32_t, 50>{}));
  }
  EXPECT_EQ(startExported(model), 0);
}

// The store loses the line array under a session: a line query stops inside, answers its
// refusal with a line naming the array, and the session stays for the other queries.
TEST_F(StopAnswer, AQueryThatStopsAnswersItsRefusalAndKeepsTheSession) {
  ASSERT_EQ(startExported(model), 0);
  const std::array<int32_t, 50> whole = exportedSizes();
  const int32_t lines = REGHED.ARRCOR(kArrLines);
  gRegHed.ARRCOR(kArrLines) = 0;  // no store array: every read of a line record fails
  gLines.clear();
  int32_t number = 1, status = -1;
  char name[8];
  std::array<int32_t, 16> desc{};
  float length = 0;
  dll_uline2(&number, name, desc.data(), &length, &status);
  EXPECT_EQ(status, 2);
  ASSERT_EQ(stopLines().size(), 1u);
  EXPECT_NE(stopLines()[0].find("Query refused: ARRIO: M806 reading "), std::string::npos)
      << stopLines()[0];
  EXPECT_NE(stopLines()[0].find("of array 4 "), std::string::npos) << stopLines()[0];

  gRegHed.ARRCOR(kArrLines) = lines;
  EXPECT_EQ(exportedSizes(), whole);
  dll_uline2(&number, name, desc.data(), &length, &status);
  EXPECT_EQ(status, 0);
  std::array<float, 3> xyz{};
  dll_upnt2(&number, name, xyz.data(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(startExported(model), 0);
  EXPECT_EQ(exportedSizes(), whole);
}

// A query whose set guard would dump the model before going on (the guard's message
// F0000) writes no dump inside the export: the dump takes the model file's name and would
// replace it.
TEST_F(StopAnswer, AQueryNeverDumpsOverTheModelFile) {
  const std::string before = readFile(model);
  ASSERT_EQ(startExported(model), 0);
  gModCnt.word(kCntNodeListBound) = 0;  // every member reaches the guard
  gLines.clear();
  // P5 searched among the members of ADJSET (P5, M1, SU, SM).
  int32_t kind = 1, number = 5, rkind = 7, rnumber = QueryModel::kSetAdjacent, nkind = -1,
          nnumber = -1, spare = 0, mode = 0, status = -1;
  std::array<int32_t, 64> work{};
  dll_uadjge(&kind, &number, &rkind, &rnumber, &nkind, &nnumber, work.data(), &spare, &mode,
             &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(std::any_of(gLines.begin(), gLines.end(),
                          [](const std::string& l) { return l.rfind("F0000:", 0) == 0; }));
  EXPECT_TRUE(std::none_of(gLines.begin(), gLines.end(), [](const std::string& l) {
    return l.find("DUMPED") != std::string::npos;
  }));
  EXPECT_EQ(readFile(model), before);
}

// A load refused after its arrays were counted and released leaves none of them counted:
// the names of the failed model are missing (kind 12 reads its array by the count); the
// refusal wrote its one line, naming the file.
TEST_F(StopAnswer, ALoadRefusedCountsNoRecords) {
  const std::string path = dir.file("short.DMP");
  std::filesystem::copy_file(model, path);
  const int32_t entries = 15, countWord = 10 + entries;
  std::string bytes = readFile(path);
  int32_t count = 0;
  std::copy_n(bytes.data() + 4 * (countWord - 1), 4, reinterpret_cast<char*>(&count));
  setFileWord(path, countWord, count - 1);
  gLines.clear();
  EXPECT_EQ(startExported(path), 2);
  for (int32_t k = 1; k <= RegHed::kArrays; ++k) EXPECT_EQ(REGHED.ARRLEN(k), 0) << k;
  int32_t kind = 12, one = 1, status = -1;
  char name[8];
  dll_unamg2(&kind, &one, name, &status);
  EXPECT_EQ(status, 2);
  ASSERT_EQ(stopLines().size(), 1u);
  EXPECT_NE(stopLines()[0].find("Model file " + path + " not loaded: "), std::string::npos)
      << stopLines()[0];
}

}  // namespace
}  // namespace kvr::test
