// SPDX-License-Identifier: MIT
// The judgement of a writer's recorded process id: one row per case of its facts; and the
// walk that gathers them, against processes of this test that have the file open or not.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "platform/filelock.h"
#include "platform/lockword.h"
#include "platform/procfacts.h"
#include "testsupport.h"

namespace kvr::io {
namespace {

using enum WordJudgement;

constexpr int32_t kSelf = 500;
constexpr int32_t kWord = 42;

// A process whose own id is the word; one with the file open has it open to write unless
// said otherwise.
WordProcess named(int32_t pid, OpenFiles file, bool startedAfter = false) {
  return {pid, startedAfter, file, file == OpenFiles::Open};
}
WordProcess reader(int32_t pid, bool startedAfter = false) {
  return {pid, startedAfter, OpenFiles::Open, false};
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
  f.everyProcessListed = true;
  f.everyProcessSeen = true;
  f.named = std::move(processes);
  f.otherWriter = otherWriter;
  return f;
}

WordFacts inContainer(WordFacts f) {
  f.firstNamespace = false;
  f.everyProcessListed = false;
  f.everyProcessSeen = false;
  return f;
}

// A /proc that lists only some processes to this one (hidepid): the ids of those it lists
// were all read.
WordFacts hidden(WordFacts f) {
  f.everyProcessListed = false;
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
      // A /proc that hides other users' processes: a process not listed is not one seen
      // gone, whether its id was looked for by the word or by a container's id.
      {"HiddenNobodyListedHasTheId", hidden(seen(kWord, {})), doubt(WordDoubt::Hidden)},
      {"HiddenOwnProcessWithoutTheFile", hidden(seen(kWord, {named(kWord, OpenFiles::NotOpen)})),
       doubt(WordDoubt::Hidden)},
      {"HiddenOwnWriterSeen", hidden(seen(kWord, {named(kWord, OpenFiles::Open)})), busy(kWord)},
      {"HiddenNoMarksWriterSeen", hidden(seen(kWord, {}, false, 77)), busy(77)},
      {"HiddenFreeWord", hidden(seen(0, {})), free_},
      {"HiddenNegativeWord", hidden(seen(-7, {})), takeOver},
      // Only a writer holds the word: a process with the file open only to read (a viewer,
      // a script, tail -f) is no writer, whenever it started.
      {"NamedReaderStartedBefore", seen(kWord, {reader(kWord)}), takeOverRunning},
      {"NamedReaderStartedAfter", seen(kWord, {reader(kWord, true)}), takeOverRunning},
      {"ContainerIdReader", seen(kWord, {reader(31337)}), takeOverRunning},
      {"ReaderBesideAWriter", seen(kWord, {reader(kWord), named(31337, OpenFiles::Open)}),
       busy(31337)},
      {"ReaderBesideAnUnseenProcess", seen(kWord, {reader(kWord), named(31337, OpenFiles::Unseen)}),
       doubt(WordDoubt::UnseenFiles, 31337)},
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

// A child that has the file open only to read, one that has ended and is not yet reaped
// and a thread of the kernel, each whose id is the word: none writes the file. Judged as
// this test's user (root: every descriptor seen) and as nobody, who may read none of
// theirs: all the same, as each is told from what every user may read.
TEST_F(WordWalk, AReaderAZombieAndAKernelThreadHoldNoWord) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t viewer = ::fork();
  if (viewer == 0) {
    // Nobody's, so that a judge run as nobody sees its descriptors as root does.
    ::close(fd_);
    const int fd = ::open("model.M71", O_RDONLY);
    if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(1);
    ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
    char c = fd >= 0 ? 1 : 0;
    (void)::write(ready[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 1);
  const pid_t zombie = ::fork();
  if (zombie == 0) ::_exit(0);
  // Ended, not reaped: its state says so.
  for (int k = 0; k < 2000 && processState(zombie) != 'Z'; ++k) ::usleep(1000);
  ASSERT_EQ(processState(zombie), 'Z');
  // The kernel thread of the largest id: the small ids are those of containers' processes
  // too (the writers other tests start in PID namespaces of their own).
  pid_t kernel = 0;
  if (DIR* proc = ::opendir("/proc")) {
    while (const dirent* entry = ::readdir(proc)) {
      const long pid = std::atol(entry->d_name);
      if (pid > kernel && processStat(pid).kernelThread) kernel = static_cast<pid_t>(pid);
    }
    ::closedir(proc);
  }
  struct Case {
    const char* what;
    pid_t pid;
    OpenFiles file;
  };
  const std::vector<Case> cases = {
      {"a reader", viewer, OpenFiles::Open},
      {"a zombie", zombie, OpenFiles::NotOpen},
      {"a kernel thread", kernel, OpenFiles::NotOpen},
  };
  for (const bool asNobody : {false, true}) {
    for (const Case& k : cases) {
      if (k.pid == 0) continue;  // no kernel thread listed here
      int answer[2];
      ASSERT_EQ(::pipe(answer), 0);
      const pid_t judge = ::fork();
      if (judge == 0) {
        if (asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        const WordFacts facts = gatherWordFacts(fd_, k.pid, true);
        int found = -1;
        bool writing = true;
        for (const WordProcess& p : facts.named) {
          if (p.pid == k.pid) {
            found = static_cast<int>(p.file);
            writing = p.writing;
          }
        }
        const WordVerdict verdict = judgeWord(facts);
        const int words[4] = {found, writing ? 1 : 0, static_cast<int>(verdict.judgement),
                              facts.everyProcessListed ? 1 : 0};
        (void)::write(answer[1], words, sizeof words);
        ::_exit(0);
      }
      ::close(answer[1]);
      int words[4] = {-2, -2, -2, -2};
      const ssize_t got = ::read(answer[0], words, sizeof words);
      ::close(answer[0]);
      int status = 0;
      ::waitpid(judge, &status, 0);
      if (asNobody && WIFEXITED(status) && WEXITSTATUS(status) == 2) {
        GTEST_SKIP() << "this test cannot become the user nobody";
      }
      ASSERT_EQ(got, static_cast<ssize_t>(sizeof words)) << k.what;
      const char* who = asNobody ? " as nobody" : " as this test's user";
      EXPECT_EQ(words[0], static_cast<int>(k.file)) << k.what << who;
      EXPECT_EQ(words[1], 0) << k.what << who << ": not open to write";
      // Where /proc lists every process (the first PID namespace, no hidepid), each is
      // taken over as a process that does not write the file.
      if (words[3] == 1) {
        EXPECT_EQ(words[2], static_cast<int>(TakeOver)) << k.what << who;
      }
    }
  }
  ::kill(viewer, SIGKILL);
  ::waitpid(viewer, nullptr, 0);
  ::waitpid(zombie, nullptr, 0);
}

// The facts kept with what the last take of the file learnt (wordFactsOf, as a held lock
// asks for them).
TEST_F(WordWalk, TheLookBeforeAnOpenAndTheOpenWalkOnceUntilTheFileChanges) {
  Child child("model.M71", true, fd_);
  const int64_t walks = processWalks();
  const WordFacts first = wordFactsOf(fd_, child.pid(), true, {});
  const WordFacts again = wordFactsOf(fd_, child.pid(), true, {});
  EXPECT_EQ(processWalks(), walks + 1) << "the same word of the same file: one walk";
  EXPECT_EQ(again.named.size(), first.named.size());
  ASSERT_EQ(::pwrite(fd_, "x", 1, 0), 1);
  timespec later[2] = {{::time(nullptr) + 90, 0}, {::time(nullptr) + 90, 0}};
  ASSERT_EQ(::futimens(fd_, later), 0);
  wordFactsOf(fd_, child.pid(), true, {});
  EXPECT_EQ(processWalks(), walks + 2) << "written since: walked again";
  wordFactsOf(fd_, child.pid() + 1, true, {});
  EXPECT_EQ(processWalks(), walks + 3) << "another word: walked again";
  // A child of a fork is another process: the facts of its parent's walk are not its own.
  const pid_t forked = ::fork();
  if (forked == 0) {
    const int64_t before = processWalks();
    wordFactsOf(fd_, child.pid() + 1, true, {});
    ::_exit(processWalks() == before + 1 ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(forked, &status, 0), forked);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child of a fork walks itself";
}

// Where the line a take took over named the word's writer in the machine's first PID
// namespace, the process of that id alone is looked at: no walk where marks are kept, and
// the same facts of it as a walk finds.
TEST_F(WordWalk, AWordWhoseWriterALineNamedIsLookedUpNotSearched) {
  if (!gatherWordFacts(-1, 0, true).firstNamespace) {
    GTEST_SKIP() << "not the machine's first PID namespace";
  }
  for (const bool open : {true, false}) {
    Child child("model.M71", open, fd_);
    ASSERT_GT(child.pid(), 0);
    const int64_t walks = processWalks();
    const WordFacts facts = gatherWordFacts(fd_, child.pid(), true, {child.pid(), true});
    EXPECT_EQ(processWalks(), walks) << "no walk";
    ASSERT_EQ(facts.named.size(), 1u);
    EXPECT_EQ(facts.named[0].pid, child.pid());
    EXPECT_EQ(facts.named[0].file, open ? OpenFiles::Open : OpenFiles::NotOpen);
    EXPECT_EQ(judgeWord(facts).judgement, open ? Busy : TakeOver);
    // A line of another writer, or of another PID namespace, names nothing of this word.
    wordFactsOf(fd_, child.pid(), true, {child.pid() + 1, true});
    wordFactsOf(fd_, child.pid(), true, {child.pid(), false});
    EXPECT_EQ(processWalks(), walks + 1) << "each walks (the second served by the first's facts)";
  }
  const pid_t gone = [] {
    const pid_t p = ::fork();
    if (p == 0) ::_exit(0);
    ::waitpid(p, nullptr, 0);
    return p;
  }();
  const WordFacts facts = gatherWordFacts(fd_, gone, true, {gone, true});
  EXPECT_TRUE(facts.named.empty());
  EXPECT_EQ(judgeWord(facts).judgement, TakeOver) << "its writer has ended";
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
