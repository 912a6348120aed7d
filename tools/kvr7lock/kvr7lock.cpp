// SPDX-License-Identifier: MIT
// kvr7lock: shows the write lock of a model (each guard that stands, the process each one
// names and whether it still runs, as seen from where the command runs), and with --take
// opens the model as a writer does and lets it go: a writer's word and guards left by a
// run that ended are taken over as the next writer's open would take them over (with the
// same judgement, and putting right what that run left half done), and the model is left
// free. Run as root on the machine itself, outside any container, it sees every process
// and its open files, and so judges a word or guard that a writer in a container, or of
// another user, cannot. Nothing is taken over from a writer the library's own open would
// see (its guards, or the process of its word with the model open); a load case is never
// added or abandoned.
//
//   kvr7lock [--take] MODEL...
//
// MODEL is the model's index file (NAME.M71) or the same path without its extension.
// The exit status: 0 the model is free, or left free (--take), or the next writer takes
// over what stands; 1 a writer holds it; 2 a guard or word cannot be judged from here
// (the lines say where and how to look, and the step that clears it); 3 the command or a
// file could not be used.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exports/hostcall.h"
#include "kvr7dbio.h"
#include "modeldb/dbhold.h"
#include "modeldb/dbopen.h"
#include "modeldb/dbpage.h"
#include "platform/filelock.h"
#include "platform/lockfile.h"
#include "platform/lockword.h"
#include "platform/procfacts.h"
#include "platform/unitio.h"

namespace {

constexpr int kFree = 0;
constexpr int kBusy = 1;
constexpr int kInDoubt = 2;
constexpr int kUnusable = 3;

constexpr std::size_t kModelNameCodes = 20;

struct Model {
  std::string index;  // the index file's path, as given or with ".M71"
  std::string dir;    // its directory ("." for none)
  std::string name;   // the model's name: the index file's without ".M71"
};

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

Model modelOf(std::string path) {
  Model m;
  if (endsWith(path, ".M71")) path.resize(path.size() - 4);
  const std::string::size_type slash = path.rfind('/');
  m.dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  m.name = slash == std::string::npos ? path : path.substr(slash + 1);
  m.index = path + ".M71";
  return m;
}

// Of two answers, the one that says more: a writer seen at work over anything else, then
// what cannot be judged, then a free model.
int worse(int a, int b) {
  if (a == kBusy || b == kBusy) return kBusy;
  return a > b ? a : b;
}

// The word's facts in words, and what the open that LOOK found admitted makes of them.
int showWord(int fd, int32_t word, const kvr::io::LockLook& look, const Model& m,
             const std::string& program) {
  if (word == 0) {
    std::printf("  word 18: 0, no writer's\n");
    return kFree;
  }
  if (word < 0) {
    std::printf("  word 18: %d, which names no process: the next writer takes it over\n",
                static_cast<int>(word));
    return kFree;
  }
  // A record lock is let go with its holder, however it ended: the word of one granted it
  // is a writer's that has ended.
  if (look.record == kvr::io::RecordLock::Free) {
    std::printf(
        "  word 18: process %d, a writer's that no longer holds the record lock: the next "
        "writer takes it over ('%s --take' does so now)\n",
        static_cast<int>(word), program.c_str());
    return kFree;
  }
  // As the writer gathers them once its guards are taken: it holds the mark where the file
  // system keeps marks, and the word's writer is looked up alone where the guards it takes
  // over named it.
  const kvr::io::WordFacts facts = kvr::io::gatherWordFacts(fd, word, look.marks, look.taken);
  std::printf("  word 18: process %d, the id its writer had in its own PID namespace\n",
              static_cast<int>(word));
  int status = kFree;
  for (const kvr::io::WordProcess& p : facts.named) {
    const char* open = p.file == kvr::io::OpenFiles::Open
                           ? (p.writing ? "has the model open to write it"
                                        : "has the model open only to read it")
                       : p.file == kvr::io::OpenFiles::NotOpen
                           ? "does not have the model open to write it"
                           : "its open files cannot be seen from here";
    std::printf("    process %d of this machine has that id%s: %s%s\n", static_cast<int>(p.pid),
                p.pid == word ? "" : " in its own PID namespace", open,
                p.startedAfter ? ", and started after the model's last write" : "");
  }
  if (facts.named.empty() && facts.everyProcessSeen) {
    std::printf("    no process of this machine has that id\n");
  }
  if (facts.otherWriter > 0) {
    std::printf("    process %d has the model open to write it\n",
                static_cast<int>(facts.otherWriter));
  }
  kvr::io::WordFacts asWriter = facts;
  asWriter.lockFile = true;
  const kvr::io::WordVerdict verdict = kvr::io::judgeWord(asWriter);
  switch (verdict.judgement) {
    case kvr::io::WordJudgement::Free:
    case kvr::io::WordJudgement::TakeOver:
      std::printf(
          "    its writer no longer writes: the next writer takes it over ('%s --take' "
          "does so now)\n",
          program.c_str());
      break;
    case kvr::io::WordJudgement::Busy:
      std::printf("    process %d writes the model: wait for it to end\n",
                  static_cast<int>(verdict.process));
      status = kBusy;
      break;
    case kvr::io::WordJudgement::InDoubt: {
      const char* why =
          verdict.doubt == kvr::io::WordDoubt::Container
              ? "this command runs in a container, which sees only its own processes"
          : verdict.doubt == kvr::io::WordDoubt::Hidden
              ? "/proc does not show every process of the machine to this user"
          : verdict.doubt == kvr::io::WordDoubt::IdsUnread
              ? "the ids of some processes of the machine cannot be read from here"
              : "that process is another user's and ran before the model's last write, and "
                "its open files cannot be seen from here";
      const std::string file = kvr::io::resolvedName(fd, m.index);
      std::printf(
          "    cannot be told from here to be gone (%s): on the machine itself, outside "
          "any container, 'fuser -v %s' lists the processes that have the model "
          "open; once none of them writes it, run '%s --take %s' there as root%s\n",
          why, file.c_str(), program.c_str(), file.c_str(),
          kvr::io::nameOnTheMachine(file).c_str());
      status = kInDoubt;
      break;
    }
  }
  return status;
}

// Shows the lock of MODEL: answers the exit status.
int show(Model m, const std::string& program) {
  // Found as the library finds it: as named, else as the one file of its directory whose
  // name matches ignoring case (a model written where case was ignored).
  std::string actual;
  if (kvr::io::findExistingFile(m.index, actual)) m.index = actual;
  const int fd = ::open(m.index.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "%s: %s cannot be opened: %s\n", program.c_str(), m.index.c_str(),
                 std::strerror(errno));
    return kUnusable;
  }
  // The process id in word 18 of index page 1, as the library reads it.
  const std::optional<int32_t> word = kvr::indexHeaderOnDisk(fd).lockWord();
  if (!word) {
    std::fprintf(stderr, "%s: %s holds no index page 1\n", program.c_str(), m.index.c_str());
    ::close(fd);
    return kUnusable;
  }
  std::printf("%s\n", m.index.c_str());
  // What the take of the lock would meet, step by step, judged as it judges.
  const kvr::io::LockLook look = kvr::io::lookAtLock(fd, m.index);
  switch (look.record) {
    case kvr::io::RecordLock::Free: std::printf("  record lock: free\n"); break;
    case kvr::io::RecordLock::Held:
      std::printf(
          "  record lock: held by a writer that has the model open (on this machine, "
          "or on one whose file system passes such locks on): wait for it to end\n");
      break;
    case kvr::io::RecordLock::Refused:
      std::printf(
          "  record lock: refused by the file system: the lock file and the mark "
          "stand for it\n");
      break;
    case kvr::io::RecordLock::Unknown:
      std::printf("  record lock: cannot be looked at: %s\n", std::strerror(look.recordError));
      break;
  }
  if (look.lockFileWriter > 0) {
    std::printf(
        "  lock file or mark: held by process %ld of this machine, a writer whose file "
        "system refused it record locks (the same files reached through another mount): "
        "wait for it to end\n",
        look.lockFileWriter);
  }
  for (const kvr::io::GuardSeen& g : look.guards.seen) {
    // A refusal's text names its guard itself.
    if (g.says.compare(0, g.name.size(), g.name) == 0) {
      std::printf("  %s\n", g.says.c_str());
    } else {
      std::printf("  %s: %s\n", g.name.c_str(), g.says.c_str());
    }
  }
  if (look.claimHeld) {
    std::printf(
        "  claim of this host: held by another process of this machine's network namespace, "
        "which writes the model (its lock file and mark were not found here: removed by "
        "hand, or where no marks are kept, the model reached by another name): wait for it "
        "to end\n");
  }
  int status = look.answer == kvr::io::LockAnswer::Busy      ? kBusy
               : look.answer == kvr::io::LockAnswer::InDoubt ? kInDoubt
                                                             : kFree;
  if (look.answer == kvr::io::LockAnswer::Free) status = showWord(fd, *word, look, m, program);
  ::close(fd);
  static const char* const kSo[] = {
      "  so: no writer holds the model",
      "  so: a writer holds the model",
      "  so: what stands cannot be judged from here: take the step above",
  };
  std::printf("%s\n", kSo[status]);
  return status;
}

// The model's name as the database's routines take it: its characters' codes,
// blank-padded.
std::vector<int32_t> nameCodes(const std::string& name) {
  std::vector<int32_t> codes(kModelNameCodes, ' ');
  for (std::size_t k = 0; k < name.size(); ++k) codes[k] = static_cast<unsigned char>(name[k]);
  return codes;
}

// The guards of a writer's lock that stand beside or on the index file INDEX where the file
// system refuses record locks: the lock file, its side file and breaker, the mark and its
// breaker, as the lines name them. What a look at the files of a create that never
// finished lifted is told from them: the guards its writer, which ended, left.
std::vector<std::string> guardsStanding(const std::string& index) {
  std::vector<std::string> g;
  const int fd = ::open(index.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return g;
  const std::string lockFile = kvr::io::lockFileOf(fd, index);
  const std::string file = lockFile.substr(0, lockFile.size() - std::strlen(".lock"));
  struct stat st {};
  if (::lstat(lockFile.c_str(), &st) == 0) g.push_back("the lock file " + lockFile);
  const std::string side = lockFile + kvr::io::kGuardsFileSuffix;
  if (::lstat(side.c_str(), &st) == 0) g.push_back("its side file " + side);
  const std::string breaker = lockFile + ".break";
  if (::lstat(breaker.c_str(), &st) == 0) g.push_back("the breaker " + breaker);
  for (const std::string& mark :
       {std::string(kvr::io::kWriterMark), std::string(kvr::io::kWriterMark) + ".break"}) {
    if (::fgetxattr(fd, mark.c_str(), nullptr, 0) >= 0) {
      g.push_back("the mark " + mark + " (an extended attribute) of " + file);
    }
  }
  ::close(fd);
  return g;
}

// The guards of BEFORE that no longer stand, in a line's words ("A, B and C"); empty when
// none went.
std::string guardsGone(const std::vector<std::string>& before,
                       const std::vector<std::string>& after) {
  std::vector<std::string> gone;
  for (const std::string& name : before) {
    if (std::find(after.begin(), after.end(), name) == after.end()) {
      gone.push_back(name);
    }
  }
  std::string text;
  for (std::size_t k = 0; k < gone.size(); ++k) {
    text += (k == 0 ? "" : k + 1 == gone.size() ? " and " : ", ") + gone[k];
  }
  return text;
}

// The lines of the message file MESSAGES that a takeover wrote.
void printNotices(const std::string& messages) {
  std::ifstream in(messages);
  std::string line;
  bool from = false;
  while (std::getline(in, line)) {
    if (line.find("TAKEN OVER") != std::string::npos) from = true;
    if (from && line.find_first_not_of(' ') != std::string::npos) {
      std::printf("  %s\n", line.c_str() + std::min(line.find_first_not_of(' '), line.size()));
    }
  }
}

// Opens MODEL as a writer does and lets it go: answers the exit status.
int take(const Model& m, const std::string& program) {
  if (m.name.empty() || m.name.size() > kModelNameCodes) {
    std::fprintf(stderr, "%s: %s: a model's name holds 1 to 20 characters\n", program.c_str(),
                 m.index.c_str());
    return kUnusable;
  }
  if (::access(m.index.c_str(), F_OK) != 0) {
    std::fprintf(stderr, "%s: %s cannot be opened: %s\n", program.c_str(), m.index.c_str(),
                 std::strerror(errno));
    return kUnusable;
  }
  // The message file of the open, in a directory of its own under TMPDIR (or /tmp, where
  // TMPDIR is not an absolute name short enough for a file name of the library).
  const char* tmp = std::getenv("TMPDIR");
  constexpr std::size_t kTail = sizeof "/kvr7lock.XXXXXX/messages" - 1;
  const bool useTmp = tmp != nullptr && tmp[0] == '/' &&
                      std::strlen(tmp) + kTail <= KVR_OPNTLDBF_FNAME_LENGTH;
  std::string scratchName = std::string(useTmp ? tmp : "/tmp") + "/kvr7lock.XXXXXX";
  char* scratch = scratchName.data();
  if (::mkdtemp(scratch) == nullptr) {
    std::fprintf(stderr, "%s: no scratch directory: %s\n", program.c_str(), std::strerror(errno));
    return kUnusable;
  }
  const std::string messages = std::string(scratch) + "/messages";
  const int back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (back < 0 || ::chdir(m.dir.c_str()) != 0) {
    std::fprintf(stderr, "%s: %s cannot be entered: %s\n", program.c_str(), m.dir.c_str(),
                 std::strerror(errno));
    if (back >= 0) ::close(back);
    ::rmdir(scratch);
    return kUnusable;
  }
  int32_t msg = 40, unit = 41, ierr = -1, iostat = -1;
  {
    char fname[KVR_OPNTLDBF_FNAME_LENGTH];
    std::memset(fname, ' ', sizeof fname);
    std::memcpy(fname, messages.data(), messages.size());
    int32_t imode = 2, istat = 1, iform = 2, iacces = 1, irecl = 0;
    dll_opntldbf(&msg, &imode, fname, &istat, &iform, &iacces, &irecl, &iostat);
    std::memset(fname, ' ', sizeof fname);
    imode = 0;
    istat = 2;
    iform = 1;
    int32_t scratchStatus = -1;
    dll_opntldbf(&unit, &imode, fname, &istat, &iform, &iacces, &irecl, &scratchStatus);
    iostat = iostat != 0 ? iostat : scratchStatus;
  }
  int32_t luopt = KVR_OUTPUT_DATABASE, ludb8 = 18, ludb7 = 17, luneu = 0, itfnum = 1, ikeep = 0;
  int32_t nform = 5, lumsg2 = 99, ipgsiz = 2040;
  int32_t units[1] = {unit};
  if (iostat == 0) {
    dll_diini2(&luopt, &ludb8, &ludb7, &luneu, units, &itfnum, &ikeep, &nform, &msg, &lumsg2,
               &ipgsiz, &ierr);
  }
  int status = kUnusable;
  bool keepMessages = false;
  int32_t opened = -1, held = 0, tookOver = 0;
  bool unfinished = false;
  std::string refusal;
  // The look at the files of a create that never finished takes their lock and lets it go,
  // as an append's look does: what its writer left of the guards goes with it.
  const std::vector<std::string> before = guardsStanding(m.index);
  if (iostat == 0 && ierr == 0) {
    std::vector<int32_t> buffer(1 << 16, 0);
    const std::vector<int32_t> codes = nameCodes(m.name);
    int32_t answer = -1;
    kvr::forwardCall(
        [&] {
          // The files of a create that never finished are the create's to replace, as an
          // append finds them: nothing of them is written. The look at them takes their
          // lock, taking over what a writer that ended left of its guards, and lets it go.
          if (kvr::modelNeverFinished(codes)) {
            unfinished = true;
            answer = 0;
            return;
          }
          kvr::TLBOPN(buffer, codes, static_cast<int32_t>(codes.size()), opened);
          kvr::DBLOCK(1, held);
          refusal = kvr::writeLockRefusal();
          if (held == 1 && opened == 0) tookOver = kvr::lockTakenOverFrom();
          // The close that lists nothing, as a run's next header closes the model it opened:
          // no load case was added. Nothing is written where the lock was not this
          // process's.
          kvr::DBCLOS();
          answer = 0;
        },
        [&](int32_t code) { answer = code; }, kvr::kWritingRoad, "kvr7lock");
    int32_t end = -1;
    dll_distp(&end);
    if (answer != 0) {
      std::printf("%s: the open stopped with %d: see %s\n", m.index.c_str(),
                  static_cast<int>(answer), messages.c_str());
      keepMessages = true;
    } else if (unfinished) {
      const std::string gone = guardsGone(before, guardsStanding(m.index));
      if (gone.empty()) {
        std::printf(
            "%s: the model's create did not finish: create it again, which replaces its "
            "files; nothing of them was changed\n",
            m.index.c_str());
      } else {
        std::printf(
            "%s: the model's create did not finish: the write lock its writer left, which "
            "no process holds, taken over and let go (%s removed); nothing else of the "
            "files was changed: create the model again, which replaces them\n",
            m.index.c_str(), gone.c_str());
      }
      status = kUnusable;
    } else if (held == 1 && opened == 0 && answer == 0 && end == 0) {
      status = kFree;
      if (tookOver != 0) {
        std::printf(
            "%s: the write lock of process %d, which no longer writes it, taken over, "
            "what its run left half done put right, and the model let go: it is free\n",
            m.index.c_str(), static_cast<int>(tookOver));
      } else {
        std::printf("%s: no writer held it; opened and let go: it is free\n", m.index.c_str());
      }
    } else if (!refusal.empty()) {
      std::printf("%s: %s\n", m.index.c_str(), refusal.c_str());
      status = kInDoubt;
    } else if (held < 0 || opened == 0) {
      const std::string who =
          held < 0 ? "process " + std::to_string(-held) : std::string("another process");
      std::printf("%s: held by %s, which writes it: nothing taken over\n", m.index.c_str(),
                  who.c_str());
      status = kBusy;
    } else {
      std::printf("%s: the model cannot be opened as a writer (see %s)\n", m.index.c_str(),
                  messages.c_str());
      keepMessages = true;
    }
  } else {
    std::fprintf(stderr, "%s: the writing road could not be started (%d, %d)\n", program.c_str(),
                 static_cast<int>(iostat), static_cast<int>(ierr));
  }
  int32_t closeStatus = -1;
  dll_clstldbf(&msg, &closeStatus);
  if (status == kFree) printNotices(messages);
  if (::fchdir(back) != 0) status = worse(status, kUnusable);
  ::close(back);
  // Kept only where a line above names the message file.
  if (!keepMessages) {
    ::unlink(messages.c_str());
    ::rmdir(scratch);
  }
  return status;
}

void usage(const std::string& program) {
  std::fprintf(stderr,
               "usage: %s [--take] MODEL...\n"
               "  shows the write lock of each model (NAME.M71, or NAME); with --take, opens it\n"
               "  as a writer does and lets it go, taking over what a writer that ended left\n",
               program.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string program = argc > 0 ? argv[0] : "kvr7lock";
  const std::string::size_type slash = program.rfind('/');
  if (slash != std::string::npos) program = program.substr(slash + 1);
  bool takeOver = false;
  std::vector<Model> models;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--take") {
      takeOver = true;
    } else if (arg == "--help" || arg == "-h") {
      usage(program);
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      usage(program);
      return kUnusable;
    } else {
      models.push_back(modelOf(arg));
    }
  }
  if (models.empty()) {
    usage(program);
    return kUnusable;
  }
  int status = kFree;
  for (const Model& m : models)
    status = worse(status, takeOver ? take(m, program) : show(m, program));
  return status;
}
