// SPDX-License-Identifier: MIT
// The judgement of a writer's recorded process id, and the walk that gathers its facts.
#include "platform/lockword.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <new>
#include <string_view>

#include "platform/procfacts.h"

namespace kvr::io {

WordVerdict judgeWord(const WordFacts& facts) {
  using enum WordJudgement;
  if (!facts.lockFile) return {facts.word == 0 ? Free : TakeOver, 0, WordDoubt::None};
  if (!facts.marksKept && facts.otherWriter > 0) return {Busy, facts.otherWriter, WordDoubt::None};
  for (const WordProcess& p : facts.named) {
    if (p.pid != facts.self && p.file == OpenFiles::Open && p.writing) {
      return {Busy, p.pid, WordDoubt::None};
    }
  }
  if (facts.word == 0) return {};
  if (facts.word < 0) return {TakeOver, 0, WordDoubt::None};
  if (!facts.firstNamespace) return {InDoubt, 0, WordDoubt::Container};
  if (!facts.everyProcessListed) return {InDoubt, 0, WordDoubt::Hidden};
  if (!facts.everyProcessSeen) return {InDoubt, 0, WordDoubt::IdsUnread};
  bool running = false;
  for (const WordProcess& p : facts.named) {
    if (p.pid == facts.self) continue;
    if (p.file == OpenFiles::Unseen && !p.startedAfter) {
      return {InDoubt, p.pid, WordDoubt::UnseenFiles};
    }
    running = true;
  }
  return {TakeOver, 0, WordDoubt::None, running};
}

namespace {

std::atomic<int64_t> gWalks{0};

// A name of /proc that is a process id.
long processOf(const char* name) {
  long value = 0;
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9' || value > std::numeric_limits<int32_t>::max() / 10) return 0;
    value = value * 10 + (*c - '0');
  }
  return value;
}

}  // namespace

namespace {

WordFacts walkFacts(const struct stat& file, const WriteClock& clock, int32_t word,
                    bool marksKept, bool lookedUp);

// The facts known before any walk: of this process, the word and the mark.
WordFacts ownFacts(int32_t word, bool marksKept) {
  WordFacts facts;
  facts.lockFile = true;
  facts.word = word;
  facts.self = static_cast<int32_t>(::getpid());
  facts.marksKept = marksKept;
  facts.firstNamespace = inFirstPidNamespace();
  return facts;
}

}  // namespace

bool wordLookedUp(int32_t word, const LineTaken& taken) {
  return word > 0 && taken.pid == word && taken.ofTheMachine;
}

WordFacts gatherWordFacts(int fd, int32_t word, bool marksKept, const LineTaken& taken) {
  const bool lookedUp = wordLookedUp(word, taken);
  struct stat file {};
  if (fd < 0 || ::fstat(fd, &file) != 0) {
    WordFacts facts = ownFacts(word, marksKept);
    if (!marksKept) facts.otherWriter = kOtherWriterUnseen;
    return facts;
  }
  return walkFacts(file, writeClockOf(fd), word, marksKept, lookedUp);
}

namespace {

// The own id of process PID, listed in /proc open on PROC, for a walk
// from the machine's first PID namespace: a process of that namespace (as its namespace's
// link tells, where this process may read it: root) has no other id than PID, and its
// status is not read; any other's is (processOwnId). LINKS false where this process may
// not read other users' links: then the status alone.
long ownIdInWalk(int proc, long pid, bool links) {
  if (!links) return processOwnId(pid);
  std::array<char, 64> path{};
  std::snprintf(path.data(), path.size(), "%ld/ns/pid", pid);
  std::array<char, 64> link{};
  const ssize_t n = ::readlinkat(proc, path.data(), link.data(), link.size() - 1);
  if (n > 0 && std::string_view(link.data(), static_cast<size_t>(n)) == kFirstPidNamespaceName) {
    return pid;
  }
  return processOwnId(pid);
}

// What a process whose own id is the word (PID) has of FILE: one that has ended and is not
// yet reaped, and a thread of the kernel, hold no file; of any other, its descriptors.
WordProcess namedProcess(long pid, const struct stat& file, const WriteClock& clock,
                         bool& gone) {
  const ProcessStat stat = processStat(pid);
  WordProcess named{static_cast<int32_t>(pid),
                    startedAfterTicks(stat.startTicks, file.st_mtim, clock), OpenFiles::NotOpen};
  gone = false;
  if (stat.read && (stat.state == 'Z' || stat.kernelThread)) return named;
  const Opened opened = openedBy(pid, file);
  gone = opened.gone;
  named.file = opened.file;
  named.writing = opened.writing;
  return named;
}

// The process whose id is WORD, where a line taken over named it as the word's writer in
// the machine's first PID namespace, into FACTS: kill() tells whether a process has the id
// whatever /proc shows; one that /proc does not show (hidepid) is one whose files are
// unseen; one whose own id is another (a container's) wrote no word of this id.
void lookUpWord(const struct stat& file, const WriteClock& clock, int32_t word,
                WordFacts& facts) {
  facts.everyProcessListed = facts.firstNamespace;
  facts.everyProcessSeen = facts.firstNamespace;
  const auto runs = [word] { return ::kill(static_cast<pid_t>(word), 0) == 0 || errno == EPERM; };
  if (!facts.firstNamespace || word == facts.self || !runs()) return;
  const long own = processOwnId(word);
  if (own == 0 || (own > 0 && own != word)) return;
  bool gone = false;
  WordProcess process = namedProcess(word, file, clock, gone);
  if (gone || own < 0) {
    if (!runs()) return;
    process.file = OpenFiles::Unseen;
    process.writing = false;
  }
  facts.named.push_back(process);
}

WordFacts walkFacts(const struct stat& file, const WriteClock& clock, int32_t word,
                    bool marksKept, bool lookedUp) {
  WordFacts facts = ownFacts(word, marksKept);
  if (lookedUp) lookUpWord(file, clock, word, facts);
  const bool idsWanted = word > 0 && !lookedUp;
  const bool writersWanted = !marksKept;
  if (!idsWanted && !writersWanted) return facts;
  gWalks.fetch_add(1, std::memory_order_relaxed);
  // Asked before the listing: a process started meanwhile holds no word written before.
  const bool listed = facts.firstNamespace && procListsEveryProcess();
  const bool links = facts.firstNamespace && mayTraceAny();
  DIR* processes = ::opendir("/proc");
  if (processes == nullptr) {
    if (errno == ENOMEM) throw std::bad_alloc();
    if (writersWanted) facts.otherWriter = kOtherWriterUnseen;
    return facts;
  }
  bool idsRead = true;
  bool filesSeen = true;
  try {
    while (const dirent* entry = ::readdir(processes)) {
      const long pid = processOf(entry->d_name);
      if (pid <= 0 || pid == facts.self) continue;
      bool named = false;
      if (idsWanted) {
        const long id = ownIdInWalk(::dirfd(processes), pid, links);
        if (id == 0) continue;  // ended meanwhile
        if (id < 0) idsRead = false;
        named = id == word;
      }
      if (!named && (!writersWanted || facts.otherWriter > 0)) continue;
      if (named) {
        bool gone = false;
        const WordProcess process = namedProcess(pid, file, clock, gone);
        if (gone) continue;
        facts.named.push_back(process);
        if (writersWanted && facts.otherWriter <= 0 && process.writing) {
          facts.otherWriter = process.pid;
        } else if (writersWanted && process.file == OpenFiles::Unseen) {
          filesSeen = false;
        }
        continue;
      }
      const Opened opened = openedBy(pid, file);
      if (opened.gone) continue;
      if (opened.writing) {
        facts.otherWriter = static_cast<int32_t>(pid);
      } else if (opened.file == OpenFiles::Unseen) {
        filesSeen = false;
      }
    }
  } catch (...) {
    ::closedir(processes);
    throw;
  }
  ::closedir(processes);
  if (!lookedUp) {
    facts.everyProcessListed = listed;
    facts.everyProcessSeen = listed && idsRead;
  }
  if (writersWanted && facts.otherWriter == kNoOtherWriter &&
      (!filesSeen || !listed)) {
    facts.otherWriter = kOtherWriterUnseen;
  }
  return facts;
}

}  // namespace

int64_t processWalks() { return gWalks.load(std::memory_order_relaxed); }

}  // namespace kvr::io
