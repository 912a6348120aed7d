/* SPDX-License-Identifier: MIT */
/* Host program: asks dll_uefac2, dll_ueface and dll_ufacg2 a sequence of questions about
   the query model (the file named by KVR_QUERY_MODEL) in one work array, rewriting words of
   it in place between them as a host that reuses its array does: node lists longer than a
   sample would read, with nodes changed between the sampled words, and neighbour lists
   written over. Each answer, with the work array the call leaves, must be the one the same
   call gives in a fresh process.

   The fresh processes come from a process forked once the model is open, before the first
   question: for each call it is sent it forks again, and that child makes the call alone
   on the words the sequence gave it. The saved list flag is the one state a call of
   dll_uefac2 takes from the calls before it: a call of mode other than 0 is preceded in
   its child by the last call that set the flag (dll_uefac2 in mode 0, or dll_ufacg2), made
   on words of its own with the arguments it had in the sequence. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hostcheck.h"

#define WORK 80000
#define ELEMENTS 5000 /* the element offset of the query model */
#define FLOOR 161
#define SHARED 165
#define UNUSED 40 /* a node of no element */

enum { UEFAC2 = 1, UEFACE = 2, UFACG2 = 3 };

/* A call as the sequence makes it: the routine, its scalar arguments in the order of its
   export, and the work array as it stands before the call. */
typedef struct {
  int32_t routine;
  int32_t arg[11];
  int32_t work[WORK];
} Call;

/* What a call answers: its scalar and small-array outputs, and the work array after it. */
typedef struct {
  int32_t out[32];
  int32_t work[WORK];
} Answer;

/* A step of the sequence: words FILLFROM..FILLTO (from 1; 0 none) set to FILLVALUE, then
   the words WRITES (pairs of word from 1 and value, up to a word 0) rewritten in place,
   then the call; when CHECKED, the faces (faces of dll_uefac2, up to a -1) and status it
   must answer. */
typedef struct {
  const char* what;
  int32_t fillFrom, fillTo, fillValue;
  int32_t writes[8][2];
  int32_t routine;
  int32_t arg[11];
  int checked;
  int32_t status;
  int32_t faces[7];
} Step;

#define E(n) (ELEMENTS + (n))
/* dll_uefac2: mode, element, shape, kind, number, rkind, rnumber, target, node count,
   size, start. */
#define FAC2(mode, element, shape, kind, number, rkind, rnumber, target, count, start) \
  UEFAC2, { mode, element, shape, kind, number, rkind, rnumber, target, count, WORK, start }
/* dll_ueface: element, shape, kind, number, target, face node count, size, start. */
#define FACE(element, shape, kind, number, target, faceNodes, start) \
  UEFACE, { element, shape, kind, number, target, faceNodes, WORK, start }
/* dll_ufacg2: kind, number, rkind, rnumber, size. */
#define FACG2(kind, number, rkind, rnumber) UFACG2, { kind, number, rkind, rnumber, WORK }

/* The long list from word 101: 40 words, a sample of 16 reading list positions 1, 3, 6,
   8, 11, 14, 16, ... of them; the nodes change at positions 2, 4, 5, 7, 9, 10, 12, 13. */
#define L(p) (100 + (p))

static const Step kSteps[] = {
    {"the shared line's carrier", 0, 0, 0, {{0}}, FACG2(2, SHARED, 0, 0), 0, 0, {-1}},
    {"its element on the search's list", 0, 0, 0, {{0}},
     FAC2(1, E(6), 5, 2, SHARED, 0, 0, 2, 2, 40000), 1, 0, {2, -1}},
    {"the search's list rewritten", 0, 0, 0, {{40001, 1}, {40002, 2}, {0}},
     FAC2(1, E(6), 5, 2, SHARED, 0, 0, 2, 2, 40000), 1, 0, {1, -1}},
    {"the floor's carrier", 0, 0, 0, {{0}}, FACG2(3, FLOOR, 0, 0), 0, 0, {-1}},
    {"the cube on the search's lists", 0, 0, 0, {{0}},
     FAC2(1, E(1), 13, 3, FLOOR, 0, 0, 4, 4, 40000), 1, 0, {1, -1}},
    {"the cube's top over both lists", 0, 0, 0,
     {{40001, 5}, {40002, 6}, {40003, 7}, {40004, 8}, {40006, 5}, {40007, 6}, {40008, 7},
      {40009, 8}},
     FAC2(1, E(1), 13, 3, FLOOR, 0, 0, 4, 4, 40000), 1, 0, {2, -1}},
    {"the cube's top, its list built", 0, 0, 0, {{11, 5}, {12, 6}, {13, 7}, {14, 8}, {0}},
     FAC2(0, E(1), 13, 3, FLOOR, 0, 0, 4, 4, 10), 1, 0, {2, -1}},
    {"the upper cube's top over both lists", 0, 0, 0,
     {{11, 9}, {12, 10}, {13, 11}, {14, 12}, {16, 9}, {17, 10}, {18, 11}, {19, 12}},
     FAC2(1, E(2), 13, 3, FLOOR, 0, 0, 4, 4, 10), 1, 0, {2, -1}},
    {"the face of the cube on the floor", 0, 0, 0, {{0}}, FACE(E(1), 13, 3, FLOOR, 4, 4, 10), 0,
     0, {-1}},
    {"the words it left, as a node list", 0, 0, 0, {{0}},
     FAC2(1, E(1), 13, 3, FLOOR, 0, 0, 4, 4, 10), 0, 0, {-1}},
    {"the long list: the floor, no neighbour list", L(1), L(40), UNUSED,
     {{L(2), 1}, {L(4), 2}, {L(5), 3}, {L(7), 4}, {0}},
     FAC2(0, E(1), 13, 3, FLOOR, 4, 2, 4, 40, 100), 1, 0, {1, -1}},
    {"the long list: all the cube's corners", 0, 0, 0,
     {{L(9), 5}, {L(10), 6}, {L(12), 7}, {L(13), 8}, {0}},
     FAC2(1, E(1), 13, 3, FLOOR, 0, 0, 4, 40, 100), 1, 0, {1, 2, 3, -1}},
    {"the long list: the top alone", 0, 0, 0,
     {{L(2), UNUSED}, {L(4), UNUSED}, {L(5), UNUSED}, {L(7), UNUSED}, {0}},
     FAC2(1, E(1), 13, 3, FLOOR, 0, 0, 4, 40, 100), 1, 0, {2, -1}},
    {"the long list: three corners on the line", 0, 0, 0,
     {{L(9), UNUSED}, {L(10), UNUSED}, {L(12), UNUSED}, {L(13), UNUSED}, {L(2), 1}, {L(4), 2},
      {L(5), 3}, {0}},
     FAC2(1, E(1), 13, 2, SHARED, 0, 0, 8, 40, 100), 1, 0, {1, 2, -1}},
    {"the long list: four corners", 0, 0, 0, {{L(7), 4}, {0}},
     FAC2(1, E(1), 13, 2, SHARED, 0, 0, 8, 40, 100), 1, 0, {1, 2, 3, 4, -1}},
    {"the long list: five corners", 0, 0, 0, {{L(9), 5}, {0}},
     FAC2(1, E(1), 13, 2, SHARED, 0, 0, 8, 40, 100), 1, 0, {1, 2, 3, 4, 9, -1}},
    {"the long list: a diagonal of the QU4", 0, 0, 0,
     {{L(4), UNUSED}, {L(7), UNUSED}, {L(9), UNUSED}, {0}},
     FAC2(1, E(6), 5, 2, SHARED, 0, 0, 2, 40, 100), 1, 6, {-1}},
    {"the long list: the QU4's edge on the line", 0, 0, 0, {{L(2), UNUSED}, {L(4), 2}, {0}},
     FAC2(1, E(6), 5, 2, SHARED, 0, 0, 2, 40, 100), 1, 0, {2, -1}},
    {"the face of the QU4 on the line", 0, 0, 0, {{0}}, FACE(E(6), 5, 2, SHARED, 2, 2, 100), 0, 0,
     {-1}},
    {"again over words written in place", 0, 0, 0, {{L(1), 7}, {L(2), 8}, {0}},
     FACE(E(6), 5, 2, SHARED, 2, 2, 100), 0, 0, {-1}},
    {"the shared line's carriers within QBONLY", 0, 0, 0, {{0}}, FACG2(2, SHARED, 7, 161), 0, 0,
     {-1}},
    {"its element on the search's list", 0, 0, 0, {{0}},
     FAC2(1, E(7), 5, 2, SHARED, 0, 0, 2, 2, 40000), 0, 0, {-1}},
    {"the search's list rewritten", 0, 0, 0, {{40001, 3}, {40002, 16}, {0}},
     FAC2(1, E(7), 5, 2, SHARED, 0, 0, 2, 2, 40000), 0, 0, {-1}},
    {"the shared line's carrier again", 0, 0, 0, {{0}}, FACG2(2, SHARED, 0, 0), 0, 0, {-1}},
};

static int32_t work[WORK];         /* the array of the sequence */
static int32_t preludeWork[WORK];  /* the array of a call that comes before, in a child */
static Call request[2];
static Answer mine;
static Answer* fresh; /* shared with the fresh processes */

/* Makes CALL on the words W (filled with the call's words first) and answers in A. */
static void perform(const Call* call, int32_t* w, Answer* a) {
  int32_t g[11];
  memcpy(g, call->arg, sizeof g);
  if (w != call->work) memcpy(w, call->work, sizeof call->work);
  for (int k = 0; k < 32; ++k) a->out[k] = -77;
  switch (call->routine) {
    case UEFAC2:
      dll_uefac2(&g[0], &g[1], &g[2], &g[3], &g[4], &g[5], &g[6], &g[7], &g[8], w, &g[9], &g[10],
                 &a->out[0], &a->out[6], &a->out[7]);
      break;
    case UEFACE:
      dll_ueface(&g[0], &g[1], &g[2], &g[3], &g[4], &g[5], w, &g[6], &g[7], &a->out[0],
                 &a->out[1]);
      break;
    case UFACG2:
      dll_ufacg2(&g[0], &g[1], &g[2], &g[3], &a->out[0], &a->out[1], &a->out[2], &a->out[3],
                 &a->out[19], &a->out[20], &a->out[21], w, &g[4], &a->out[22]);
      break;
  }
  if (w != a->work) memcpy(a->work, w, sizeof a->work);
}

static int moveAll(int fd, void* data, size_t n, int writing) {
  char* p = data;
  while (n > 0) {
    const ssize_t got = writing ? write(fd, p, n) : read(fd, p, n);
    if (got <= 0) return -1;
    p += got;
    n -= (size_t)got;
  }
  return 0;
}

/* The fresh processes: reads requests (a count, then that many calls) from IN until its
   end; for each a child makes the calls, the last on WORK and any before on words of its
   own, and leaves the last one's answer in FRESH. Writes to OUT for each request 0 when
   the child ended normally, 1 when not. */
static void serve(int in, int out) {
  int32_t n = 0;
  while (moveAll(in, &n, sizeof n, 0) == 0 && n >= 1 && n <= 2) {
    if (moveAll(in, request, sizeof request[0] * (size_t)n, 0) != 0) break;
    const pid_t child = fork();
    if (child == 0) {
      for (int32_t k = 0; k + 1 < n; ++k) perform(&request[k], preludeWork, fresh);
      perform(&request[n - 1], work, fresh);
      _exit(0);
    }
    int ended = 0;
    int32_t failed = child < 0 || waitpid(child, &ended, 0) != child || !WIFEXITED(ended) ||
                     WEXITSTATUS(ended) != 0;
    if (moveAll(out, &failed, sizeof failed, 1) != 0) break;
  }
  _exit(0);
}

static void describe(const char* what, int step, const Answer* a) {
  printf("  step %d (%s): status and outputs", step, what);
  for (int k = 0; k < 23; ++k) printf(" %d", a->out[k]);
  printf("\n");
}

int main(void) {
  static int32_t openWork[1024];
  static Call flagSetter;
  int haveFlagSetter = 0;
  int toServer[2], fromServer[2];
  const int steps = (int)(sizeof kSteps / sizeof kSteps[0]);

  if (openQueryModel(openWork, 1024) != 0) {
    report();
    return 1;
  }
  fresh = mmap(NULL, sizeof *fresh, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (fresh == MAP_FAILED) return 1;
  fflush(stdout);
  if (pipe(toServer) != 0 || pipe(fromServer) != 0) return 1;
  const pid_t server = fork();
  if (server < 0) return 1;
  if (server == 0) {
    close(toServer[1]);
    close(fromServer[0]);
    serve(toServer[0], fromServer[1]);
  }
  close(toServer[0]);
  close(fromServer[1]);

  for (int s = 0; s < steps; ++s) {
    const Step* step = &kSteps[s];
    static Call call;
    if (step->fillFrom > 0) {
      for (int32_t k = step->fillFrom; k <= step->fillTo; ++k) work[k - 1] = step->fillValue;
    }
    for (int k = 0; k < 8 && step->writes[k][0] > 0; ++k) {
      work[step->writes[k][0] - 1] = step->writes[k][1];
    }
    call.routine = step->routine;
    memcpy(call.arg, step->arg, sizeof call.arg);
    memcpy(call.work, work, sizeof work);

    /* The fresh process is asked first; the sequence's call is made meanwhile. */
    const int prelude = step->routine == UEFAC2 && step->arg[0] != 0 && haveFlagSetter;
    int32_t n = prelude ? 2 : 1;
    int sent = moveAll(toServer[1], &n, sizeof n, 1) == 0 &&
               (!prelude || moveAll(toServer[1], &flagSetter, sizeof flagSetter, 1) == 0) &&
               moveAll(toServer[1], &call, sizeof call, 1) == 0;
    perform(&call, work, &mine);
    int32_t failed = 1;
    sent = sent && moveAll(fromServer[0], &failed, sizeof failed, 0) == 0 && failed == 0;
    expect(sent, "the fresh process answers");
    if (!sent) break;

    const int same = memcmp(mine.out, fresh->out, sizeof mine.out) == 0 &&
                     memcmp(mine.work, fresh->work, sizeof mine.work) == 0;
    expect(same, step->what);
    if (!same) {
      printf("  step %d differs from the same call in a fresh process\n", s + 1);
      describe("in sequence", s + 1, &mine);
      describe("fresh", s + 1, fresh);
    }
    if (step->checked) {
      int ok = mine.out[7] == step->status;
      int32_t count = 0;
      while (count < 6 && step->faces[count] >= 0) ++count;
      ok = ok && mine.out[6] == count;
      for (int32_t k = 0; ok && k < count; ++k) ok = mine.out[k] == step->faces[k];
      expect(ok, step->what);
      if (!ok) describe("answered", s + 1, &mine);
    }
    if ((step->routine == UEFAC2 && step->arg[0] == 0) || step->routine == UFACG2) {
      flagSetter = call;
      haveFlagSetter = 1;
    }
  }
  close(toServer[1]);
  close(fromServer[0]);
  waitpid(server, NULL, 0);
  return report();
}
