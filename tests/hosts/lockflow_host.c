/* SPDX-License-Identifier: MIT */
/* Host program: the write lock across processes. Child processes create a model or append
   to it and end without dll_distp, by exit (a forgotten stop) or killed; the parent then
   appends results to the model. A normal end leaves no lock behind; the lock of a killed
   process is taken over with one information line in the message file naming it (none
   on the standard output); a lock held by a live process, one with the model open to
   append, refuses with 272 and its id, whatever word 18 says. */
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hostcheck.h"

enum { MSG = 40, UNIT = 41, LUNEU = 43 };
static const char* kIndex = "LOCKFLOW.M71";

static int32_t header(int32_t key, int32_t opcode, const char* name) {
  char hname[20], htitle[20], htext[10];
  int32_t hnumbr = 0, hflag = 0, ierr = -1, unit = UNIT;
  float hvalue = 0.0f;
  pad(hname, 20, name);
  pad(htitle, 20, "Lock flow");
  pad(htext, 10, "");
  dll_dihed2(&key, &opcode, hname, &hvalue, &hnumbr, htitle, &hflag, htext, &ierr, &unit);
  return ierr;
}

static int32_t dilim(void) {
  int32_t ierr = -1, unit = UNIT;
  dll_dilim(&ierr, &unit);
  return ierr;
}

/* Starts the road with database output on the message file NAME; answers the sum of the
   statuses. */
static int32_t start(const char* messages) {
  int32_t units[1] = {UNIT}, itfnum = 1, luopt = 1, ludb8 = 18, ludb7 = 17, luneu = LUNEU;
  int32_t ikeep = 0, nform = 5, lumsg1 = MSG, lumsg2 = 99, ipgsiz = 2040, ierr = -1;
  int32_t arg1 = 0, opened = 0, arg5 = 0, sum = 0;
  char text6[6], text79[79];
  sum += openUnit(MSG, 2, messages, 1, 2) != 0;
  sum += openUnit(UNIT, 0, "", 2, 1) != 0;
  dll_diini2(&luopt, &ludb8, &ludb7, &luneu, units, &itfnum, &ikeep, &nform, &lumsg1, &lumsg2,
             &ipgsiz, &ierr);
  sum += ierr != 0;
  pad(text6, 6, "");
  pad(text79, 79, "");
  dll_didbi(&arg1, &opened, text6, text79, &arg5, &ierr);
  return sum + (ierr != 0);
}

/* The model created: four nodes of a square and one QU4, each dataset processed; answers
   the number of calls that did not answer 0. */
static int32_t create(void) {
  const float xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  int32_t nodes[4] = {1, 2, 3, 4}, failures = start("lockflow_create.msg");
  int32_t id, ierr, unit = UNIT, qu4 = 9, one = 1, zero = 0;
  float z = 0.0f;
  failures += header(1, 1, "lockflow") != 0;
  failures += header(2, 1, "") != 0;
  for (id = 1; id <= 4; ++id) {
    float x = xy[id - 1][0], y = xy[id - 1][1];
    ierr = -1;
    dll_dicor(&id, &x, &y, &z, &zero, &ierr, &unit);
    failures += ierr != 0;
  }
  failures += dilim() != 0;
  failures += header(3, 1, "") != 0;
  ierr = -1;
  dll_ditop(&one, &qu4, &one, &one, nodes, &zero, &ierr, &unit);
  failures += ierr != 0;
  failures += dilim() != 0;
  return failures;
}

/* The model header of an append and a node set named NAME; answers the first status
   that is not 0. */
static int32_t appendRecords(const char* name) {
  int32_t ierr = -1, unit = UNIT, two = 2, ids[2] = {1, 2};
  char setnam[8], stitle[30];
  if ((ierr = header(1, 2, "lockflow")) != 0) return ierr;
  if ((ierr = header(18, 1, "")) != 0) return ierr;
  pad(setnam, 8, name);
  pad(stitle, 30, "Corners");
  dll_diset(setnam, stitle, ids, &two, &ierr, &unit);
  if (ierr != 0) return ierr;
  return dilim();
}

/* Appends the node set NAME in this process, with the message file MESSAGES, and stops
   the road when STOP is not 0; answers the first status that is not 0 (the model
   header's, a record's, dll_dilim's or dll_distp's). */
static int32_t append(const char* messages, const char* name, int stop) {
  int32_t first = start(messages) != 0 ? -1 : appendRecords(name), ierr = -1;
  if (stop) {
    int32_t msg = MSG, iostat = -1;
    dll_distp(&ierr);
    if (first == 0) first = ierr;
    /* the message file is read next: its lines go out with its close */
    dll_clstldbf(&msg, &iostat);
  }
  return first;
}

/* Word 18 of index page 1: the lock holder. */
static int32_t holder(void) {
  int32_t words[18] = {0};
  FILE* f = fopen(kIndex, "rb");
  if (f == NULL) return -1;
  if (fread(words, sizeof words[0], 18, f) != 18) words[17] = -1;
  fclose(f);
  return words[17];
}
/* Word 18 set to PID, the index file's times kept as they were: a word the holder's own
   steps might leave, not another writer's write, which the holder finds out before its
   next write. */
static void setHolder(int32_t pid) {
  struct stat st;
  struct timespec times[2];
  FILE* f;
  if (stat(kIndex, &st) != 0) return;
  f = fopen(kIndex, "r+b");
  if (f == NULL) return;
  fseek(f, 17 * 4, SEEK_SET);
  fwrite(&pid, sizeof pid, 1, f);
  fclose(f);
  times[0] = st.st_atim;
  times[1] = st.st_mtim;
  utimensat(AT_FDCWD, kIndex, times, 0);
}

/* A child that appends the node set SETW and then, with the model open and its lock
   held, waits until the parent closes the other end of the pipe it reads; then it stops
   the road and ends. Answers the child's id once it holds the lock; the pipe's write end
   goes to RELEASE. */
static pid_t holdingChild(int* release) {
  int ready[2], wait[2];
  pid_t child;
  char c = 0;
  if (pipe(ready) != 0 || pipe(wait) != 0) return -1;
  fflush(NULL);
  child = fork();
  if (child == 0) {
    int32_t failures, ierr = -1;
    close(ready[0]);
    close(wait[1]);
    failures = append("lockflow_holder.msg", "SETW", 0) != 0;
    if (write(ready[1], "x", 1) != 1) failures = 1;
    while (read(wait[0], &c, 1) > 0) {
    }
    dll_distp(&ierr);
    _exit(failures == 0 && ierr == 0 ? 0 : 1);
  }
  close(ready[1]);
  close(wait[0]);
  if (child < 0 || read(ready[0], &c, 1) != 1) child = -1;
  close(ready[0]);
  *release = wait[1];
  return child;
}

/* A child runs WORK: 0 creates the model without dll_distp, 1 creates it with
   dll_distp, 2 appends without dll_distp; it then ends by exit, or killed when KILLED is
   not 0. Answers the child's process id after its end. */
static pid_t inChild(int work, int killed) {
  pid_t child;
  fflush(NULL);
  child = fork();
  if (child == 0) {
    int32_t failures = 0, ierr = -1;
    if (work == 2) {
      failures = append("lockflow_child.msg", "SETC", 0) != 0;
    } else {
      failures = create();
      if (work == 1) {
        dll_distp(&ierr);
        failures += ierr != 0;
      }
    }
    if (killed) {
      fflush(NULL);
      if (failures == 0) kill(getpid(), SIGKILL);
      _exit(1);
    }
    exit(failures == 0 ? 0 : 1);
  }
  if (child > 0) waitpid(child, NULL, 0);
  return child;
}

/* The lock command (KVR_LOCK_COMMAND) on the model, with TAKE ("--take") or without
   (NULL), its output in OUTPUT: its exit status, -1 where it did not end by itself or
   is not given. */
static int lockCommand(const char* take, const char* output) {
  const char* command = getenv("KVR_LOCK_COMMAND");
  int status = 0;
  pid_t child;
  if (command == NULL) return -1;
  fflush(NULL);
  child = fork();
  if (child == 0) {
    int fd = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* args[] = {(char*)command, (char*)(take != NULL ? take : kIndex), (char*)kIndex, NULL};
    if (take == NULL) args[2] = NULL;
    if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0) _exit(126);
    execv(command, args);
    _exit(127);
  }
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

/* A sum of the bytes of the file PATH and their places; 0 when it cannot be read. */
static unsigned long fileSum(const char* path) {
  unsigned long sum = 0, at = 0;
  int c;
  FILE* f = fopen(path, "rb");
  if (f == NULL) return 0;
  while ((c = getc(f)) != EOF) sum = sum * 31u + (unsigned long)c + ++at;
  fclose(f);
  return sum;
}

static void removeModel(void) {
  remove("LOCKFLOW.M71");
  remove("LOCKFLOW.V71");
}

int main(void) {
  char stale[128];
  pid_t child;
  int32_t status;
  int saved, out;

  /* A model created by a process that ends with exit, without dll_distp: the end finishes
     the run as dll_distp does, and its lock goes with it. */
  removeModel();
  child = inChild(0, 0);
  expect(child > 0 && holder() == 0, "a normal end without dll_distp releases the lock");
  expect(append("lockflow_append0.msg", "SET0", 1) == 0, "the model it finished takes an append");

  /* A complete model; a process appends and ends with exit, without dll_distp. */
  removeModel();
  child = inChild(1, 0);
  expect(child > 0 && holder() == 0, "the creator released its lock at its stop");
  child = inChild(2, 0);
  expect(child > 0 && holder() == 0, "an appending process's normal end releases its lock");
  expect(append("lockflow_append1.msg", "SET1", 1) == 0, "the next process appends");

  /* A process that appends is killed while it holds the lock. */
  child = inChild(2, 1);
  expect(child > 0 && holder() == (int32_t)child, "a killed holder leaves its lock");
  snprintf(stale, sizeof stale, "WRITE LOCK OF A WRITER THAT ENDED TAKEN OVER       : (%10d)\n",
           (int)child);
  fflush(stdout);
  saved = dup(1);
  out = open("lockflow_append2.out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(out, 1);
  status = append("lockflow_append2.msg", "SET2", 1);
  fflush(stdout);
  dup2(saved, 1);
  close(out);
  close(saved);
  expect(status == 0, "the lock of a process that no longer exists is taken over");
  expect(linesWith("lockflow_append2.msg", stale) == 1, "one line names the old holder");
  expect(access("lockflow_append2.out", F_OK) == 0 && linesWith("lockflow_append2.out", "TAKEN OVER") == 0,
         "none on the standard output");
  expect(holder() == 0, "the appending process released the lock at its stop");

  /* A live holder keeps its lock, whatever its word says: the word of a process that
     is gone (a pid of another machine) refuses as well, with the id in the word. */
  {
    int release = -1;
    char refused[128];
    pid_t live = holdingChild(&release);
    expect(live > 0 && holder() == (int32_t)live, "the live holder's id is in word 18");
    status = append("lockflow_append3.msg", "SET3", 1);
    expect(status == 272, "a lock held by a live process refuses with 272");
    snprintf(refused, sizeof refused, "WRITE ACCESS HELD BY PROCESS   : (%8d ", (int)live);
    expect(linesWith("lockflow_append3.msg", refused) == 1, "the refusal names the holder");
    expect(holder() == (int32_t)live, "the live holder's lock stays");
    expect(lockCommand(NULL, "lockflow_show1.out") == 1 &&
               linesWith("lockflow_show1.out", "record lock: held") == 1 &&
               lockCommand("--take", "lockflow_take1.out") == 1 && holder() == (int32_t)live,
           "the lock command shows the live holder's record lock and takes nothing");
    setHolder(1);
    status = append("lockflow_append4.msg", "SET4", 1);
    expect(status == 272, "the file's lock refuses, not the word");
    expect(holder() == 1, "the word is left as it is");
    setHolder((int32_t)live);
    close(release);
    waitpid(live, &saved, 0);
    expect(WIFEXITED(saved) && WEXITSTATUS(saved) == 0, "the holder ends its session");
    expect(holder() == 0, "and releases the lock");
  }

  /* A killed holder's word, taken over by the lock command: the next writer finds the
     model free. */
  child = inChild(2, 1);
  expect(child > 0 && holder() == (int32_t)child, "a second killed holder leaves its lock");
  snprintf(stale, sizeof stale, "WRITE LOCK OF A WRITER THAT ENDED TAKEN OVER       : (%10d)",
           (int)child);
  expect(lockCommand(NULL, "lockflow_show2.out") == 0 &&
             linesWith("lockflow_show2.out", "record lock: free") == 1 &&
             linesWith("lockflow_show2.out", "no longer holds the record lock") == 1,
         "the lock command shows the record lock free and the word's writer ended");
  expect(lockCommand("--take", "lockflow_take2.out") == 0 &&
             linesWith("lockflow_take2.out", stale) == 1 && holder() == 0,
         "the lock command takes the word over, with the line that names it");
  expect(append("lockflow_append5.msg", "SET5", 1) == 0 &&
             linesWith("lockflow_append5.msg", "TAKEN OVER") == 0,
         "the next writer finds the model free");

  /* The files of a create killed before it finished: the command touches nothing of them,
     and says that creating the model again replaces them. */
  removeModel();
  child = inChild(0, 1);
  {
    unsigned long before[2] = {fileSum(kIndex), fileSum("LOCKFLOW.V71")};
    char tmp[] = "lockflow_tmp.XXXXXX", tmpPath[4096];
    const int madeTmp = mkdtemp(tmp) != NULL && realpath(tmp, tmpPath) != NULL;
    /* Its scratch files go under TMPDIR, and none is left. */
    if (madeTmp) setenv("TMPDIR", tmpPath, 1);
    expect(child > 0 && lockCommand("--take", "lockflow_take3.out") == 3 &&
               linesWith("lockflow_take3.out", "create did not finish") == 1,
           "the lock command leaves the files of a create that never finished to the create");
    unsetenv("TMPDIR");
    expect(fileSum(kIndex) == before[0] && fileSum("LOCKFLOW.V71") == before[1],
           "and changes nothing of them");
    expect(madeTmp && rmdir(tmp) == 0, "and leaves nothing under TMPDIR");
  }

  /* A model whose files were written where case was ignored: the look finds it by the
     library's rule, as named else as the one file that matches ignoring case. */
  removeModel();
  child = inChild(1, 0);
  expect(child > 0 && rename(kIndex, "lockflow.m71") == 0, "a model named in lower case");
  expect(lockCommand(NULL, "lockflow_show4.out") == 0 &&
             linesWith("lockflow_show4.out", "lockflow.m71") >= 1,
         "the lock command's look finds it by its name in upper case");
  expect(rename("lockflow.m71", kIndex) == 0, "its name put back");

  removeModel();
  if (failed == 0) {
    const char* files[] = {"lockflow_create.msg",  "lockflow_child.msg",   "lockflow_append0.msg",
                           "lockflow_append1.msg", "lockflow_append2.msg", "lockflow_append3.msg",
                           "lockflow_append4.msg", "lockflow_holder.msg",  "lockflow_append2.out",
                           "lockflow_append5.msg", "lockflow_show1.out",   "lockflow_take1.out",
                           "lockflow_show2.out",   "lockflow_take2.out",   "lockflow_take3.out",
                           "lockflow_show4.out"};
    size_t k;
    for (k = 0; k < sizeof files / sizeof files[0]; ++k) remove(files[k]);
  }
  return report();
}
