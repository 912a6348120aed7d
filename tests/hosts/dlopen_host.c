/* SPDX-License-Identifier: MIT */
/* Host program that is not linked to the library: it loads the shared library named by
   its argument at run time, as a plug-in host or an interpreter does (dlopen with
   RTLD_NOW), twice over, each time calling dll_vrpre from the loading thread and from a
   thread that was started before the load, checking the version it answers, and
   unloading it again, after which a fork and a thread's end must still run (no handler
   of the unloaded library left behind). A library whose block of thread storage is too big for the room
   the loader keeps for it cannot be loaded so ("cannot allocate memory in static TLS
   block"): the library's block must stay within a few words, which the host reads from
   the loaded object's program headers. */
#define _GNU_SOURCE /* dl_iterate_phdr */
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <pthread.h>
#include <semaphore.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "kvr7dbio.h"

/* The most thread storage the library may ask for: a few words. */
enum { kMostTls = 64 };

typedef void (*VrpreFn)(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, float*,
                        int32_t*);

static int failed = 0;

static void expect(int ok, const char* what) {
  if (!ok) {
    ++failed;
    printf("FAILED %s\n", what);
  }
}

/* Calls dll_vrpre through FN and answers 1 when it gives the header's version, no release
   letter and a date that can be one. */
static int answersVersion(VrpreFn fn) {
  int32_t v[6] = {0, 0, 0, 0, 0, 0};
  float version = -1.0f;
  int32_t letter = 0;
  fn(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &version, &letter);
  const float expected = (float)(100 * KVR7DBIO_VERSION_MAJOR + 10 * KVR7DBIO_VERSION_MINOR +
                                 KVR7DBIO_VERSION_PATCH) /
                         10000.0f;
  return version == expected && letter == 0x20202020 && v[0] >= 1 && v[0] <= 31 && v[1] >= 1 &&
         v[1] <= 12 && v[2] >= 1970;
}

/* A thread that exists before the load and calls the export once it is loaded. */
struct Waiter {
  pthread_t thread;
  sem_t loaded;
  VrpreFn fn;
  int answered;
};

static void* waitAndCall(void* arg) {
  struct Waiter* w = arg;
  while (sem_wait(&w->loaded) != 0) {
  }
  if (w->fn != NULL) w->answered = answersVersion(w->fn);
  return NULL;
}

static void* idle(void* arg) { return arg; }

/* The thread storage and its model of the loaded object that holds ADDRESS. */
struct TlsOf {
  const void* address;
  int found;
  size_t size;       /* PT_TLS: the memory of the block */
  int staticModel;   /* DF_STATIC_TLS: the block is in the static part */
};

static int findObject(struct dl_phdr_info* info, size_t size, void* arg) {
  struct TlsOf* t = arg;
  const uintptr_t at = (uintptr_t)t->address;
  int holds = 0;
  (void)size;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)* p = &info->dlpi_phdr[i];
    const uintptr_t start = info->dlpi_addr + p->p_vaddr;
    if (p->p_type == PT_LOAD && at >= start && at < start + p->p_memsz) holds = 1;
  }
  if (!holds) return 0;
  t->found = 1;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)* p = &info->dlpi_phdr[i];
    if (p->p_type == PT_TLS) t->size = p->p_memsz;
    if (p->p_type == PT_DYNAMIC) {
      for (const ElfW(Dyn)* d = (const ElfW(Dyn)*)(info->dlpi_addr + p->p_vaddr); d->d_tag != DT_NULL;
           ++d) {
        if (d->d_tag == DT_FLAGS && (d->d_un.d_val & DF_STATIC_TLS)) t->staticModel = 1;
      }
    }
  }
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
    return 2;
  }
  for (int round = 1; round <= 2; ++round) {
    struct Waiter w;
    memset(&w, 0, sizeof w);
    sem_init(&w.loaded, 0, 0);
    const int started = pthread_create(&w.thread, NULL, waitAndCall, &w) == 0;
    expect(started, "a thread started before the load");

    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == NULL) {
      printf("FAILED loading %s: %s\n", argv[1], dlerror());
      ++failed;
    } else {
      VrpreFn fn = (VrpreFn)dlsym(library, "dll_vrpre");
      expect(fn != NULL, "dll_vrpre found in the loaded library");
      if (fn != NULL) {
        expect(answersVersion(fn), "dll_vrpre's answer in the loading thread");
        w.fn = fn;

        struct TlsOf tls = {(const void*)fn, 0, 0, 0};
        dl_iterate_phdr(findObject, &tls);
        expect(tls.found, "the loaded library among the process's objects");
        printf("round %d: thread storage %zu bytes%s\n", round, tls.size,
               tls.staticModel ? ", static model" : "");
        expect(tls.size <= kMostTls, "the library's thread storage within a few words");
      }
    }
    sem_post(&w.loaded);
    if (started) pthread_join(w.thread, NULL);
    if (w.fn != NULL) expect(w.answered, "dll_vrpre's answer in a thread older than the load");
    sem_destroy(&w.loaded);
    if (library != NULL) {
      expect(dlclose(library) == 0, "dlclose");
      /* Unloaded, the library has left nothing of its own for the process to call: a fork
         runs no handler of it, and a thread's end no destructor of its thread storage. */
      void* still = dlopen(argv[1], RTLD_NOW | RTLD_NOLOAD);
      printf("round %d: %s\n", round, still == NULL ? "unloaded" : "still loaded");
      if (still != NULL) dlclose(still);
      const pid_t child = fork();
      if (child == 0) _exit(0);
      int status = -1;
      expect(child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                 WEXITSTATUS(status) == 0,
             "a fork after the unload");
      pthread_t after;
      if (pthread_create(&after, NULL, idle, NULL) == 0) pthread_join(after, NULL);
    }
  }
  printf("%s\n", failed == 0 ? "passed" : "failed");
  return failed == 0 ? 0 : 1;
}
