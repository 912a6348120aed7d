// SPDX-License-Identifier: MIT
// The judgement of a writer's recorded process id: one row per case of its facts; and the
// walk that gathers them, against processes of this test that have the file open or not.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "platform/lockword.h"
#include "testsupport.h"

namespace kvr::io {
namespace {

using enum WordJudgement;

constexpr int32_t kSelf = 500;
constexpr int32_t kWord = 42;

// A process whose own id is the word.
WordProcess named(int32_t pid, OpenFiles file, bool startedAfter = false) {
  return {pid, startedAfter, file};
}

struct Row {
  const char* name;
  WordFacts facts;
  WordVerdict want;
};

// Facts of a lock file won in the machine's first PID namespace, every process seen.
WordFacts seen(int32_t word, std::vector<WordProcess> processes, bool marks = true,
               int32_t otherWriter = kNoOtherWriter) {
  WordFacts f;
  f.lockFile = true;
  f.word = word;
  f.self = kSelf;
  f.marksKept = marks;
  f.firstNamespace = true;
  f.everyProcessSeen = true;
  f.named = std::move(processes);
  f.otherWriter = otherWriter;
  return f;
}

WordFacts inContainer(WordFacts f) {
  f.firstNamespace = false;
  f.everyProcessSeen = false;
  return f;
}

WordFacts idsUnread(WordFacts f) {
  f.everyProcessSeen = false;
  return f;
}

WordFacts recordLock(int32_t word) {
  WordFacts f = seen(word, {});
  f.lockFile = false;
  return f;
}

constexpr WordVerdict free_{Free, 0, WordDoubt::None};
constexpr WordVerdict takeOver{TakeOver, 0, WordDoubt::None};
// Taken over, though a process of the word's id runs: its notice must not say it ended.
constexpr WordVerdict takeOverRunning{TakeOver, 0, WordDoubt::None, true};
constexpr WordVerdict busy(int32_t pid) { return {Busy, pid, WordDoubt::None}; }
constexpr WordVerdict doubt(WordDoubt why, int32_t pid = 0) { return {InDoubt, pid, why}; }

std::vector<Row> rows() {
  return {
      // The record lock decides: a lock let go is a writer that ended.
      {"RecordLockFreeWord", recordLock(0), free_},
      {"RecordLockLeftWord", recordLock(kWord), takeOver},
      // The word names nobody.
      {"FreeWord", seen(0, {}), free_},
      {"FreeWordInContainer", inContainer(seen(0, {})), free_},
      {"NegativeWordNamesNoProcess", seen(-7, {}), takeOver},
      // Without marks, any other writer seen decides first, even before its word is there.
      {"NoMarksWriterBeforeItsWord", seen(0, {}, false, 77), busy(77)},
      {"NoMarksWriterOfAnotherWord", seen(kWord, {}, false, 77), busy(77)},
      {"NoMarksWritersUnseenFreeWord", seen(0, {}, false, kOtherWriterUnseen), free_},
      {"MarksKeptOtherWriterNotAsked", seen(0, {}, true, 77), free_},
      // Nobody of any namespace has the id.
      {"NobodyHasTheId", seen(kWord, {}), takeOver},
      {"NobodyHasTheIdMarksOrNot", seen(kWord, {}, false), takeOver},
      // A process whose own id is the word (its id here may differ: a container's).
      {"NamedWithTheFileOpen", seen(kWord, {named(kWord, OpenFiles::Open)}), busy(kWord)},
      {"ContainerWriterWithTheFileOpen", seen(kWord, {named(31337, OpenFiles::Open)}), busy(31337)},
      {"NamedWithoutTheFileOpen", seen(kWord, {named(kWord, OpenFiles::NotOpen)}),
       takeOverRunning},
      {"NamedUnseenStartedAfter", seen(kWord, {named(kWord, OpenFiles::Unseen, true)}),
       takeOverRunning},
      // A copy of the model made while it was written: the word names the original's
      // writer, which runs, writing the original, since before the copy's last write.
      {"CopiedWordItsWriterRunsOnTheOriginal",
       seen(kWord, {named(kWord, OpenFiles::NotOpen)}, false), takeOverRunning},
      {"CopiedWordOfAContainersWriter", seen(kWord, {named(31337, OpenFiles::NotOpen)}),
       takeOverRunning},
      {"NamedUnseenStartedBefore", seen(kWord, {named(kWord, OpenFiles::Unseen)}),
       doubt(WordDoubt::UnseenFiles, kWord)},
      {"ContainerIdUnseenStartedBefore",
       seen(kWord, {named(kWord, OpenFiles::NotOpen), named(31337, OpenFiles::Unseen)}),
       doubt(WordDoubt::UnseenFiles, 31337)},
      // The mark does not decide: a live writer of a release without marks keeps its word.
      {"MarkHeldLiveWriterWithoutMark", seen(kWord, {named(31337, OpenFiles::Open)}, true),
       busy(31337)},
      {"MarkHeldUnseenWriter", seen(kWord, {named(31337, OpenFiles::Unseen)}, true),
       doubt(WordDoubt::UnseenFiles, 31337)},
      // Several processes have the id: any one that may be the writer decides.
      {"OneOfSeveralHasTheFileOpen",
       seen(kWord, {named(kWord, OpenFiles::NotOpen), named(31337, OpenFiles::Open)}), busy(31337)},
      {"EveryOneOfSeveralExcluded",
       seen(kWord, {named(kWord, OpenFiles::NotOpen), named(31337, OpenFiles::Unseen, true)}),
       takeOverRunning},
      // This process's own id: an earlier run of it ended; another process with the id
      // still counts.
      {"OwnIdAlone", seen(kSelf, {named(kSelf, OpenFiles::Open)}), takeOver},
      {"OwnIdAlsoAContainerWriter", seen(kSelf, {named(31337, OpenFiles::Open)}), busy(31337)},
      // Not every process seen: nothing proves the writer gone.
      {"InContainerNobodySeen", inContainer(seen(kWord, {})), doubt(WordDoubt::Container)},
      {"InContainerOwnId", inContainer(seen(kSelf, {})), doubt(WordDoubt::Container)},
      {"InContainerSeenWithoutTheFile", inContainer(seen(kWord, {named(kWord, OpenFiles::NotOpen)})),
       doubt(WordDoubt::Container)},
      {"InContainerSeenWithTheFile", inContainer(seen(kWord, {named(kWord, OpenFiles::Open)})),
       busy(kWord)},
      {"IdsOfSomeProcessesUnread", idsUnread(seen(kWord, {})), doubt(WordDoubt::IdsUnread)},
  };
}

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

class WordTable : public ::testing::TestWithParam<Row> {};

TEST_P(WordTable, JudgesAsTheTableSays) {
  const Row& row = GetParam();
  const WordVerdict got = judgeWord(row.facts);
  EXPECT_EQ(got.judgement, row.want.judgement);
  EXPECT_EQ(got.process, row.want.process);
  EXPECT_EQ(got.doubt, row.want.doubt);
  EXPECT_EQ(got.running, row.want.running);
}

INSTANTIATE_TEST_SUITE_P(Word, WordTable, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return std::string(info.param.name);
                         });

// A child of this test that holds the file open (or not) until told to end; the test's
// own descriptor INHERITED of the file is closed in it.
class Child {
 public:
  Child(const char* path, bool open, int inherited) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(end_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(inherited);
      const int fd = open ? ::open(path, O_RDWR) : -1;
      (void)fd;
      char c = 1;
      if (::write(ready[1], &c, 1) != 1) ::_exit(1);
      ::close(end_[1]);
      (void)::read(end_[0], &c, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    (void)::read(ready[0], &c, 1);
    ::close(ready[0]);
    ::close(end_[0]);
  }
  ~Child() {
    ::close(end_[1]);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int end_[2] = {-1, -1};
};

class WordWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeFile("model.M71", std::string(400, '\0'));
    fd_ = ::open("model.M71", O_RDWR);
    ASSERT_GE(fd_, 0);
    // Last written well after every process of the test started.
    timespec later[2] = {{::time(nullptr) + 60, 0}, {::time(nullptr) + 60, 0}};
    ASSERT_EQ(::futimens(fd_, later), 0);
  }
  void TearDown() override { ::close(fd_); }
  test::TempDir tmp_;
  int fd_ = -1;
};

TEST_F(WordWalk, FindsTheProcessOfTheWordAndWhetherItHasTheFileOpen) {
  const bool everyOne = [] {
    const WordFacts f = gatherWordFacts(-1, 0, true);
    return f.firstNamespace;
  }();
  for (const bool open : {true, false}) {
    Child child("model.M71", open, fd_);
    ASSERT_GT(child.pid(), 0);
    const int64_t walks = processWalks();
    const WordFacts facts = gatherWordFacts(fd_, child.pid(), true);
    EXPECT_EQ(processWalks(), walks + 1) << "one walk of the processes";
    ASSERT_EQ(facts.named.size(), 1u) << "the child alone has its id";
    EXPECT_EQ(facts.named[0].pid, child.pid());
    EXPECT_EQ(facts.named[0].file, open ? OpenFiles::Open : OpenFiles::NotOpen);
    EXPECT_FALSE(facts.named[0].startedAfter) << "it started before the file's last write";
    EXPECT_EQ(facts.everyProcessSeen, everyOne);
    if (everyOne) {
      EXPECT_EQ(judgeWord(facts).judgement, open ? Busy : TakeOver);
    }
    // Where no marks are kept, a writer is seen by its open file whatever the word.
    const WordFacts noMarks = gatherWordFacts(fd_, 0, false);
    if (open) {
      EXPECT_EQ(noMarks.otherWriter, child.pid());
    } else if (everyOne) {
      EXPECT_NE(noMarks.otherWriter, child.pid());
    }
  }
}

TEST_F(WordWalk, TheLookBeforeAnOpenAndTheOpenWalkOnceUntilTheFileChanges) {
  Child child("model.M71", true, fd_);
  const int64_t walks = processWalks();
  const WordFacts first = gatherWordFacts(fd_, child.pid(), true);
  const WordFacts again = gatherWordFacts(fd_, child.pid(), true);
  EXPECT_EQ(processWalks(), walks + 1) << "the same word of the same file: one walk";
  EXPECT_EQ(again.named.size(), first.named.size());
  ASSERT_EQ(::pwrite(fd_, "x", 1, 0), 1);
  timespec later[2] = {{::time(nullptr) + 90, 0}, {::time(nullptr) + 90, 0}};
  ASSERT_EQ(::futimens(fd_, later), 0);
  gatherWordFacts(fd_, child.pid(), true);
  EXPECT_EQ(processWalks(), walks + 2) << "written since: walked again";
  gatherWordFacts(fd_, child.pid() + 1, true);
  EXPECT_EQ(processWalks(), walks + 3) << "another word: walked again";
}

TEST_F(WordWalk, NoWalkForAFreeWordWhereMarksAreKept) {
  const int64_t walks = processWalks();
  const WordFacts facts = gatherWordFacts(fd_, 0, true);
  EXPECT_EQ(processWalks(), walks);
  EXPECT_TRUE(facts.named.empty());
  EXPECT_EQ(judgeWord(facts).judgement, Free);
}

TEST_F(WordWalk, ThisProcessIsNeverTheWordsWriter) {
  const WordFacts facts = gatherWordFacts(fd_, static_cast<int32_t>(::getpid()), true);
  for (const WordProcess& p : facts.named) EXPECT_NE(p.pid, ::getpid());
}

}  // namespace
}  // namespace kvr::io
