/* SPDX-License-Identifier: MIT */
/* Host program: the reading road's session and the writing road's run each belong to the
   thread that opened them, and the two roads keep apart. No stop hook of any kind.

   - Threads each opening a model of its own (the block models of 1 to 4 elements a side
     named in KVR_BLOCK_MODELS) and querying it, released together by a barrier, in many
     trials of two and of four threads: a thread whose dll_ustrt2 answered 0 gets every
     answer about its own model; one refused 97 (the session is another thread's) gets
     97 and size vectors of 0 every time. No answer is ever about another thread's model.
   - A thread that opens a session and ends, and a new thread after it (which may be given
     the same pthread_t): the new thread's queries answer 97 until its own dll_ustrt2,
     which then opens its own model.
   - A thread that opens a session and ends: the model file's descriptor, still open at
     the thread's end, is closed by the next call of any thread (a dll_usize of the host's
     first thread), and the process holds as many descriptors as before the session.
   - A thread that opens a run of the writing road and ends without dll_distp, and a new
     thread after it: the new thread's dll_distp answers 297 (it is not the run's owner);
     the process still ends normally, the run ended at its exit.
   - dll_ustrt2 (on a missing file and on a real model) between the datasets of a create
     (4 nodes, one QU4) and its dll_distp: refused 6, the run goes on, and the files are
     the same bytes as those of a run without it (bytes in which two runs without it
     differ, the date and time, are not compared).
   - A session, then a run opened on the same thread: the run takes the store over, the
     session's queries answer 97 and dll_ustrt2 answers 6 until the run's dll_distp.
   The runs of the writing road are each made in a child process of their own. */
#include <pthread.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hostcheck.h"
#include "kvr7dbio.h"
#include "modelwriter.h"

enum {
  MODELS = 4,
  PROBED_NODES = 8, /* nodes 1 to 8 exist in every block model */
  ROUNDS = 12,      /* query rounds of one thread in one trial */
  WORK = 4096
};

/* What a model answers: its size vector and the coordinates of its first nodes. */
typedef struct {
  int32_t sizes[20];
  float xyz[PROBED_NODES][3];
} Answers;

static char modelNames[MODELS][KVR_USTRT2_NAME_LENGTH];
static Answers reference[MODELS];

static int32_t openModel(const char* name) {
  char text[KVR_USTRT2_NAME_LENGTH];
  static _Thread_local int32_t work[WORK];
  int32_t size = WORK, status = -1;
  pad(text, KVR_USTRT2_NAME_LENGTH, name);
  dll_ustrt2(text, work, &size, &status);
  return status;
}

/* The name of model M as seen from a directory DEPTH levels below the host's, into OUT
   (KVR_USTRT2_NAME_LENGTH + 1 characters at least + 3 per level). */
static void modelFromBelow(int m, int depth, char* out) {
  int k;
  out[0] = '\0';
  if (modelNames[m][0] != '/') {
    for (k = 0; k < depth; ++k) strcat(out, "../");
  }
  strncat(out, modelNames[m], KVR_USTRT2_NAME_LENGTH);
}

static int32_t openOwnModel(int m) {
  char name[KVR_USTRT2_NAME_LENGTH + 1];
  memcpy(name, modelNames[m], KVR_USTRT2_NAME_LENGTH);
  name[KVR_USTRT2_NAME_LENGTH] = '\0';
  return openModel(name);
}

/* The answers of the session open now to this thread. Answers the status the node
   queries answered: 0 when all did, else the first other. */
static int32_t ask(Answers* a) {
  int32_t first = 0, n, status;
  dll_usize(a->sizes);
  for (n = 1; n <= PROBED_NODES; ++n) {
    int32_t node = n;
    status = -1;
    dll_unode(&node, a->xyz[n - 1], &status);
    if (first == 0) first = status;
  }
  return first;
}

static int sameAnswers(const Answers* a, const Answers* b) { return memcmp(a, b, sizeof *a) == 0; }

static int sizesAllZero(const Answers* a) {
  int k;
  for (k = 0; k < 20; ++k) {
    if (a->sizes[k] != 0) return 0;
  }
  return 1;
}

/* The model whose answers A are, -1 for none. */
static int whoseAnswers(const Answers* a) {
  int m;
  for (m = 0; m < MODELS; ++m) {
    if (sameAnswers(a, &reference[m])) return m;
  }
  return -1;
}

/* ---- the reference answers, from a thread that ends ----------------------------------- */

static void* readReferences(void* data) {
  int m, *ok = (int*)data;
  *ok = 1;
  for (m = 0; m < MODELS; ++m) {
    if (openOwnModel(m) != 0 || ask(&reference[m]) != 0) *ok = 0;
  }
  return NULL;
}

/* ---- threads each with a model of its own --------------------------------------------- */

typedef struct {
  pthread_barrier_t* barrier;
  int model;
  int32_t opened;    /* what dll_ustrt2 answered */
  int own;           /* answers about its own model */
  int refused;       /* answers 97 with sizes all 0 */
  int other;         /* answers about another model */
  int strange;       /* any other answer */
} Reader;

static void* readOwnModel(void* data) {
  Reader* r = (Reader*)data;
  int round;
  pthread_barrier_wait(r->barrier);
  r->opened = openOwnModel(r->model);
  for (round = 0; round < ROUNDS; ++round) {
    Answers a;
    int32_t status;
    int whose;
    memset(&a, 0x55, sizeof a);
    status = ask(&a);
    whose = whoseAnswers(&a);
    if (status == 0 && whose == r->model) {
      ++r->own;
    } else if (status == 0 && whose >= 0) {
      ++r->other;
    } else if (status == KVR_QUERY_NOT_OWNER && sizesAllZero(&a)) {
      ++r->refused;
    } else {
      ++r->strange;
    }
  }
  return NULL;
}

static void threadTrials(int threads, int trials) {
  int trial, t, others = 0, strange = 0, mixed = 0, openedTrials = 0, badStatus = 0;
  long own = 0, refused = 0;
  char what[160];
  for (trial = 0; trial < trials; ++trial) {
    pthread_barrier_t barrier;
    pthread_t ids[MODELS];
    Reader readers[MODELS];
    int opened = 0;
    pthread_barrier_init(&barrier, NULL, (unsigned)threads);
    for (t = 0; t < threads; ++t) {
      memset(&readers[t], 0, sizeof readers[t]);
      readers[t].barrier = &barrier;
      readers[t].model = (trial + t) % MODELS;
      pthread_create(&ids[t], NULL, readOwnModel, &readers[t]);
    }
    for (t = 0; t < threads; ++t) pthread_join(ids[t], NULL);
    pthread_barrier_destroy(&barrier);
    for (t = 0; t < threads; ++t) {
      const Reader* r = &readers[t];
      others += r->other;
      strange += r->strange;
      own += r->own;
      refused += r->refused;
      if (r->opened == 0) ++opened;
      if (r->opened != 0 && r->opened != KVR_QUERY_NOT_OWNER) ++badStatus;
      /* A session opened stays its thread's while it lives; one refused is never had. */
      if ((r->opened == 0 && r->own != ROUNDS) ||
          (r->opened == KVR_QUERY_NOT_OWNER && r->refused != ROUNDS)) {
        if (mixed++ < 5) {
          printf("trial %d thread %d: opened %d, own %d, refused %d, other %d, strange %d\n",
                 trial, t, r->opened, r->own, r->refused, r->other, r->strange);
        }
      }
    }
    if (opened > 0) ++openedTrials;
  }
  printf("%d threads, %d trials: %ld answers about their own model, %ld refused 97, %d about "
         "another's, %d other; %d trials where a thread opened its model\n",
         threads, trials, own, refused, others, strange, openedTrials);
  snprintf(what, sizeof what, "%d threads: no answer about another thread's model", threads);
  expect(others == 0, what);
  snprintf(what, sizeof what, "%d threads: every answer its own model's or 97", threads);
  expect(strange == 0 && mixed == 0, what);
  snprintf(what, sizeof what, "%d threads: dll_ustrt2 answers 0 or 97", threads);
  expect(badStatus == 0, what);
  snprintf(what, sizeof what, "%d threads: in every trial a thread reads its model", threads);
  expect(openedTrials == trials, what);
}

/* ---- a session's thread ends, a new thread comes -------------------------------------- */

static pthread_t lastThread;

static void* openAndEnd(void* data) {
  *(int32_t*)data = openOwnModel(0);
  lastThread = pthread_self();
  return NULL;
}

typedef struct {
  int32_t before; /* a node query before its own dll_ustrt2 */
  int zeroSizes;
  int32_t opened;
  int ownAfter;
  int reused;
} Successor;

static void* succeed(void* data) {
  Successor* s = (Successor*)data;
  Answers a;
  int32_t node = 1;
  float xyz[3];
  s->reused = pthread_equal(pthread_self(), lastThread);
  s->before = -1;
  dll_unode(&node, xyz, &s->before);
  dll_usize(a.sizes);
  s->zeroSizes = sizesAllZero(&a);
  s->opened = openOwnModel(1);
  s->ownAfter = ask(&a) == 0 && whoseAnswers(&a) == 1;
  return NULL;
}

static void sessionThreadEnds(void) {
  pthread_t id;
  int32_t opened = -1;
  Successor s;
  memset(&s, 0, sizeof s);
  pthread_create(&id, NULL, openAndEnd, &opened);
  pthread_join(id, NULL);
  expect(opened == 0, "a thread opens a session and ends");
  pthread_create(&id, NULL, succeed, &s);
  pthread_join(id, NULL);
  printf("session: the new thread %s the ended one's pthread_t\n",
         s.reused ? "was given" : "was not given");
  expect(s.before == KVR_QUERY_NOT_OWNER,
         "a new thread's query on an ended thread's session answers 97");
  expect(s.zeroSizes, "a new thread's dll_usize on an ended thread's session answers 0");
  expect(s.opened == 0 && s.ownAfter, "a new thread then opens and reads a session of its own");
}

/* ---- an ended session's model file goes back ------------------------------------------ */

/* The descriptors of this process, and how many of them name the file PATH (its real
   path), into NAMING. */
static int descriptors(const char* path, int* naming) {
  char real[4096], fdPath[64], target[4096];
  int fd, count = 0;
  *naming = 0;
  if (realpath(path, real) == NULL) real[0] = '\0';
  for (fd = 0; fd < 4096; ++fd) {
    ssize_t n;
    snprintf(fdPath, sizeof fdPath, "/proc/self/fd/%d", fd);
    n = readlink(fdPath, target, sizeof target - 1);
    if (n < 0) continue;
    target[n] = '\0';
    ++count;
    if (real[0] != '\0' && strcmp(target, real) == 0) ++*naming;
  }
  return count;
}

static void endedSessionGivesBack(void) {
  char name[KVR_USTRT2_NAME_LENGTH + 1];
  int before, during, after, namedBefore, namedDuring, namedAfter;
  int32_t opened = -1, sizes[20];
  pthread_t id;
  memcpy(name, modelNames[0], KVR_USTRT2_NAME_LENGTH);
  name[KVR_USTRT2_NAME_LENGTH] = '\0';
  name[strcspn(name, " ")] = '\0';
  /* A call first, so that any session of the cases before is gone. */
  dll_usize(sizes);
  before = descriptors(name, &namedBefore);
  pthread_create(&id, NULL, openAndEnd, &opened);
  pthread_join(id, NULL);
  expect(opened == 0, "a thread opens a session and ends");
  during = descriptors(name, &namedDuring);
  dll_usize(sizes);
  after = descriptors(name, &namedAfter);
  printf("ended session: %d descriptors before it, %d after its thread ended (%d of the model "
         "file), %d after the next call (%d of the model file)\n",
         before, during, namedDuring, after, namedAfter);
  expect(namedBefore == 0 && namedAfter == 0,
         "the next call of any thread gives the ended session's model file back");
  expect(after == before, "the process holds as many descriptors as before the session");
}

/* ---- a run's thread ends without dll_distp, a new thread comes ------------------------ */

static void* startRunAndEnd(void* data) {
  int32_t code = kvwStart("orphan.msg", 1, "");
  code = kvwFirst(code, kvwPlate("ORPHAN", 1, 1));
  *(int32_t*)data = code;
  lastThread = pthread_self();
  return NULL;
}

static void* stopRun(void* data) {
  int32_t* answer = (int32_t*)data;
  answer[1] = pthread_equal(pthread_self(), lastThread);
  answer[0] = -1;
  dll_distp(&answer[0]);
  return NULL;
}

/* Runs FN in a child process; answers its exit status, or 1000 + the signal that ended
   it. */
static int inChild(int (*fn)(void)) {
  int status = 0;
  pid_t pid;
  fflush(NULL);
  pid = fork();
  if (pid == 0) exit(fn());
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

static int orphanRun(void) {
  pthread_t id;
  int32_t started = -1, answer[2] = {-1, 0};
  if (system("rm -rf orphanrun && mkdir orphanrun") != 0 || chdir("orphanrun") != 0) return 2;
  pthread_create(&id, NULL, startRunAndEnd, &started);
  pthread_join(id, NULL);
  if (started != 0) return 3;
  pthread_create(&id, NULL, stopRun, answer);
  pthread_join(id, NULL);
  printf("run: the new thread %s the ended one's pthread_t\n",
         answer[1] ? "was given" : "was not given");
  fflush(stdout);
  /* The run is still the ended thread's: the process's end ends it. */
  return answer[0] == KVR_IERR_OTHER_THREAD ? 0 : 4;
}

/* ---- dll_ustrt2 between a create's datasets and its dll_distp -------------------------- */

static int withStart = 0;
static int32_t startAnswers[2];

static void openDuringRun(void) {
  static int once = 0;
  char model[KVR_USTRT2_NAME_LENGTH + 8];
  if (!withStart || once++ > 0) return;
  startAnswers[0] = openModel("NO-SUCH-MODEL.DMP");
  /* The block model, named from the run's directory two below the host's. */
  modelFromBelow(0, 2, model);
  startAnswers[1] = openModel(model);
}

static const char* runDir = NULL;

/* A create of 4 nodes and one QU4 in RUNDIR; with WITHSTART two dll_ustrt2 after its first
   dataset. Exit status 0 when every call of the run answered 0 (and the starts 6). */
static int createRun(void) {
  int32_t code;
  if (chdir(runDir) != 0) return 2;
  kvwAfterProcess = openDuringRun;
  code = kvwStart("create.msg", 1, "");
  code = kvwFirst(code, kvwPlate("PLATE1", 1, 1));
  code = kvwFirst(code, kvwStop(1));
  if (code != 0) return 3;
  if (withStart && (startAnswers[0] != KVR_USTRT2_RUN_OPEN || startAnswers[1] != KVR_USTRT2_RUN_OPEN))
    return 4;
  return 0;
}

static long readFile(const char* path, unsigned char** bytes) {
  FILE* f = fopen(path, "rb");
  long n;
  *bytes = NULL;
  if (f == NULL) return -1;
  fseek(f, 0, SEEK_END);
  n = ftell(f);
  fseek(f, 0, SEEK_SET);
  *bytes = (unsigned char*)malloc((size_t)n + 1);
  if (*bytes == NULL || fread(*bytes, 1, (size_t)n, f) != (size_t)n) n = -1;
  fclose(f);
  return n;
}

/* Answers 1 when file NAME of run C is byte for byte that of runs A and B where A and B
   agree, and as long. */
static int sameFiles(const char* name, const char* a, const char* b, const char* c) {
  unsigned char *fa, *fb, *fc;
  char path[256];
  long na, nb, nc, k, differ = 0, compared = 0;
  snprintf(path, sizeof path, "%s/%s", a, name);
  na = readFile(path, &fa);
  snprintf(path, sizeof path, "%s/%s", b, name);
  nb = readFile(path, &fb);
  snprintf(path, sizeof path, "%s/%s", c, name);
  nc = readFile(path, &fc);
  if (na <= 0 || na != nb || na != nc) {
    printf("%s: %ld, %ld and %ld bytes\n", name, na, nb, nc);
    differ = 1;
  } else {
    for (k = 0; k < na; ++k) {
      if (fa[k] != fb[k]) continue;
      ++compared;
      if (fa[k] != fc[k] && differ++ < 3) printf("%s: byte %ld differs\n", name, k);
    }
  }
  free(fa);
  free(fb);
  free(fc);
  return differ == 0 && compared > 0;
}

static void startDuringRun(void) {
  static const char* const files[] = {"PLATE1.M71", "PLATE1.V71"};
  static const char* const dirs[] = {"roads/a", "roads/b", "roads/c"};
  int r, f;
  if (system("rm -rf roads && mkdir -p roads/a roads/b roads/c") != 0) {
    expect(0, "the runs' directories are made");
    return;
  }
  /* The run with the starts between the two without: where those two agree on the date
     and time, the one between them was made at that time too. */
  for (r = 0; r < 3; ++r) {
    static const int order[] = {0, 2, 1};
    int end;
    runDir = dirs[order[r]];
    withStart = order[r] == 2;
    end = inChild(createRun);
    if (end != 0) printf("run %s ended %d\n", dirs[r], end);
    expect(end == 0, withStart ? "a create with dll_ustrt2 inside: starts refused 6, run answers 0"
                               : "a create answers 0");
  }
  for (f = 0; f < 2; ++f) {
    char what[96];
    snprintf(what, sizeof what, "%s is the same with dll_ustrt2 during the run", files[f]);
    expect(sameFiles(files[f], dirs[0], dirs[1], dirs[2]), what);
  }
}

/* A session, then a run of the writing road opened on the same thread: the run takes the
   store over, so the session's queries answer 97 and a start answers 6 while the run is
   open; after its dll_distp a start opens the model whole again. */
static int sessionThenRun(void) {
  Answers a;
  int32_t node = 1, status = -1, code;
  float xyz[3];
  if (system("rm -rf sessionrun && mkdir sessionrun") != 0 || chdir("sessionrun") != 0) return 2;
  {
    char model[KVR_USTRT2_NAME_LENGTH + 4];
    modelFromBelow(0, 1, model);
    if (openModel(model) != 0) return 3;
    code = kvwStart("run.msg", 1, "");
    if (code != 0) return 4;
    dll_unode(&node, xyz, &status);
    if (status != KVR_QUERY_NOT_OWNER) return 5;
    dll_usize(a.sizes);
    if (!sizesAllZero(&a)) return 6;
    if (openModel(model) != KVR_USTRT2_RUN_OPEN) return 7;
    code = kvwPlate("RUN", 1, 1);
    if (code != 0) printf("session then run: the create answered %d\n", code);
    code = kvwFirst(code, kvwStop(1));
    if (code != 0) return 8;
    if (openModel(model) != 0 || ask(&a) != 0 || whoseAnswers(&a) != 0) return 9;
  }
  return 0;
}

int main(void) {
  const char* dir = getenv("KVR_BLOCK_MODELS");
  pthread_t id;
  int m, ok = 0, end;
  if (dir == NULL) {
    printf("KVR_BLOCK_MODELS is not set\n");
    return 1;
  }
  for (m = 0; m < MODELS; ++m) {
    char name[160];
    snprintf(name, sizeof name, "%s/block%d.DMP", dir, m + 1);
    if (strlen(name) > KVR_USTRT2_NAME_LENGTH) {
      printf("%s: longer than a model name\n", name);
      return 1;
    }
    pad(modelNames[m], KVR_USTRT2_NAME_LENGTH, name);
  }
  pthread_create(&id, NULL, readReferences, &ok);
  pthread_join(id, NULL);
  expect(ok, "every block model opens and answers from a thread of its own");
  if (!ok) return report();

  sessionThreadEnds();
  endedSessionGivesBack();
  threadTrials(2, 300);
  threadTrials(4, 150);

  end = inChild(orphanRun);
  expect(end == 0, "a run's thread ends: a new thread's dll_distp answers 297, the process ends");

  startDuringRun();
  end = inChild(sessionThenRun);
  if (end != 0) printf("session then run: step %d\n", end);
  expect(end == 0, "a run opened after a session: the session's queries 97, a start 6, after "
                   "the run a start reads the model again");
  return report();
}
