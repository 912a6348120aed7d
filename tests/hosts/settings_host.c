/* SPDX-License-Identifier: MIT */
/* Host program: the settings file beside the program, "../Custom/quorin.ini" from the
   directory of the executable. For each case the program copies itself into a directory
   tree of its own (case/bin/ beside case/Custom/) and runs the copy, which starts the
   writing road (message file w.msg) and ends it, then opens a model that does not exist
   with dll_ustrt2, its standard output in r.out. A file that another user could have
   written (the file or its directory writable by its group or by others) or a symbolic
   link at its name is skipped, and one line says so where the host sees the library's
   other messages: in the writing road's message file, and on the standard output beside
   the reading road's messages. A file only its owner may write is read without a word. */
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "faultrun.h"
#include "hostcheck.h"
#include "modelwriter.h"

static char kRoot[1024];  /* settings.run in the directory the test runs in, in full */

/* The copy's part: both roads started and ended in its directory tree. */
static int child(void) {
  char name[KVR_USTRT2_NAME_LENGTH];
  int32_t work[64], size = 64, status = -1;
  int32_t code = kvwStart("w.msg", 1, "");
  code = kvwFirst(code, kvwStop(1));
  pad(name, KVR_USTRT2_NAME_LENGTH, "missing.DMP");
  dll_ustrt2(name, work, &size, &status);
  fflush(NULL);
  return code == 0 && status == KVR_USTRT2_OPEN_FAILED ? 0 : 1;
}

typedef struct {
  const char* name;
  mode_t fileMode, dirMode;
  int link;         /* the name is a symbolic link to a file beside it */
  const char* why;  /* in the line; NULL: the file is read */
} Case;

static int runCopy(const char* dir, const char* self) {
  char program[1100], out[1100];
  pid_t pid;
  int status = -1;
  snprintf(program, sizeof program, "%s/bin/settings_host", dir);
  expect(copyFile(self, program) && chmod(program, 0755) == 0, "the program copied");
  snprintf(out, sizeof out, "%s/r.out", dir);
  fflush(NULL);
  pid = fork();
  if (pid == 0) {
    int fd = open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char* args[] = {program, "child", NULL};
    if (fd < 0 || dup2(fd, 1) < 0 || chdir(dir) != 0) _exit(126);
    execv(program, args);
    _exit(127);
  }
  if (pid > 0) waitpid(pid, &status, 0);
  return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

static void run(const Case* c, const char* self) {
  char dir[1100], custom[1100], ini[1100], target[1100], line[1400];
  FILE* f;
  snprintf(dir, sizeof dir, "%s/%s", kRoot, c->name);
  snprintf(custom, sizeof custom, "%s/Custom", dir);
  snprintf(ini, sizeof ini, "%s/quorin.ini", custom);
  snprintf(target, sizeof target, "%s/%s", custom, c->link ? "target.ini" : "quorin.ini");
  mkdir(dir, 0755);
  snprintf(line, sizeof line, "%s/bin", dir);
  mkdir(line, 0755);
  mkdir(custom, 0755);
  f = fopen(target, "w");
  if (f != NULL) {
    fputs("# the settings of this installation\n", f);
    fclose(f);
  }
  if (c->link) expect(symlink("target.ini", ini) == 0, "the link made");
  chmod(target, c->fileMode);
  chmod(custom, c->dirMode);
  expect(runCopy(dir, self), "both roads start and end");
  {
    /* The line names the file by its full path, as the program's directory gives it. */
    char full[1100], wmsg[1100], rout[1100];
    if (realpath(dir, full) == NULL) snprintf(full, sizeof full, "%s", dir);
    /* The program's directory is collapsed: "bin/.." goes. */
    snprintf(line, sizeof line, "Settings file %s/Custom/quorin.ini skipped: %s", full,
             c->why != NULL ? c->why : "");
    snprintf(wmsg, sizeof wmsg, "%s/w.msg", dir);
    snprintf(rout, sizeof rout, "%s/r.out", dir);
    printf("%-12s message file %d, standard output %d\n", c->name, linesWith(wmsg, line),
           linesWith(rout, line));
    expect(linesWith(wmsg, line) == (c->why != NULL ? 1 : 0),
           c->why != NULL ? "the writing road's message file says it was skipped, once"
                          : "nothing said of a file that is read");
    expect(linesWith(rout, line) == (c->why != NULL ? 1 : 0),
           c->why != NULL ? "the reading road's output says it was skipped, once"
                          : "nothing said of a file that is read");
    expect(linesWith(wmsg, "Settings file") == linesWith(wmsg, line), "no other such line");
  }
  chmod(custom, 0755);
}

int main(int argc, char** argv) {
  char self[1024];
  size_t k;
  const Case cases[] = {
      {"own", 0644, 0755, 0, NULL},
      {"file-group", 0664, 0755, 0, "the file is writable by its group"},
      {"file-others", 0646, 0755, 0, "the file is writable by others"},
      {"dir-group", 0644, 0775, 0, "its directory is writable by its group"},
      {"dir-others", 0644, 0757, 0, "its directory is writable by others"},
      {"link", 0644, 0755, 1, "the file is a symbolic link"},
  };
  if (argc > 1 && strcmp(argv[1], "child") == 0) return child();
  if (realpath("/proc/self/exe", self) == NULL || getcwd(kRoot, 900) == NULL) return 1;
  strcat(kRoot, "/settings.run");
  removeDir(kRoot);
  mkdir(kRoot, 0755);
  for (k = 0; k < sizeof cases / sizeof cases[0]; ++k) run(&cases[k], self);
  if (failed == 0) removeDir(kRoot);
  return report();
}
