/* SPDX-License-Identifier: MIT */
/* The sweeps' sessions, each in a process of its own: a host program runs itself with a
   session's kind and load case in a directory of the sweep, and the session leaves its
   answer in answer.txt there (kvwAnswer). */
#ifndef KVR_SESSIONSTEP_H
#define KVR_SESSIONSTEP_H

#include <stdint.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "faultrun.h"
#include "hostcheck.h"
#include "modelwriter.h"

/* Runs this program, named PROGRAM in its arguments, as session KIND of load case LOADCASE
   in DIR under FAULT (none when NULL), for at most SECONDS seconds. Answers the session's
   code, -1000 when it left none (killed first), -2000 when it hung; KILLED, when not NULL,
   says whether a signal ended it. */
static inline int32_t runSession(const char* program, const char* dir, const char* kind,
                                 const char* loadCase, const Fault* fault, int seconds,
                                 int* killed) {
  char* args[5];
  StepEnd end;
  char answer[1100];
  snprintf(answer, sizeof answer, "%s/answer.txt", dir);
  remove(answer);
  args[0] = (char*)program;
  args[1] = (char*)kind;
  args[2] = (char*)loadCase;
  args[3] = "answer.txt";
  args[4] = NULL;
  end = runStep(selfProgram(), args, fault, dir, seconds);
  if (killed != NULL) *killed = end.signal != 0;
  if (end.hung) return -2000;
  return kvwAnswered(answer);
}

/* Copies the files MODEL.M71 and MODEL.V71 that FROM holds into TO (made when it is not
   there); a file FROM lacks is not made. */
static inline void copyModelFiles(const char* model, const char* from, const char* to) {
  char a[1100], b[1100];
  const char* ext[2] = {"M71", "V71"};
  int k;
  mkdir(to, 0755);
  for (k = 0; k < 2; ++k) {
    snprintf(a, sizeof a, "%s/%s.%s", from, model, ext[k]);
    snprintf(b, sizeof b, "%s/%s.%s", to, model, ext[k]);
    if (access(a, F_OK) == 0) copyFile(a, b);
  }
}

#endif
