/* SPDX-License-Identifier: MIT */
/* Host program that is not linked to the library: it loads the shared library named by
   its first argument at run time, as a plug-in host or an interpreter does (dlopen with
   RTLD_NOW). MODEL, its second argument where given, is a saved model for the reading
   road; without it only the two loads below run (the install's check).

   Twice over it loads the library, calls dll_vrpre from the loading thread and from a
   thread that was started before the load, checking the version it answers, and unloads
   it again, after which a fork and a thread's end must still run (no handler of the
   unloaded library left behind). A library whose block of thread storage is too big for
   the room the loader keeps for it cannot be loaded so ("cannot allocate memory in
   static TLS block"): the library's block must stay within a few words, which the host
   reads from the loaded object's program headers.

   With MODEL, 100 cycles of load, use and unload, the use in turn: a query session left open;
   a run of the writing road (a plate with a load case); a session and then a run left
   open; a session on one thread of the host and a run on another, both ended. An unload
   ends the open run and the open session: every run and session of the cycles answers 0,
   and the message file of each run left open, a unit the host opened and the unload
   closed, holds the line that says an unload ended the run.
   After the 100 the heap in use, the resident memory, the open descriptors and the
   threads are as after the first four (heap and resident memory within 1 MB; beside the
   sanitizers 20 cycles, and descriptors and threads alone).

   With MODEL and KVR_ALLOCFAIL_SHIM naming the allocation shim, the program starts itself again
   under it, a host in C: the C++ runtime is not loaded before the library (the program
   is not linked to it). It counts the allocations of one load; then, each in a process
   of its own, the load with the N-th of them failing, and with every one from the N-th
   on failing (memory that stays short), for every N: the load fails with the loader's
   message or succeeds, and then a reading session answers a code; the process ends as it
   chooses, never by a signal, and the loader may end it only within the load. Then,
   loaded with memory there, the same host with its allocations failing alone and from
   each point on, to its end: of its first calls (a run of the writing road, ended), of
   the same calls on a thread of its own that called dll_vrpre before, and of the unload
   (dlclose) that ends a run left open. At every point the host ends as it chooses (exit),
   its own exit handler having run: never by the loader, a signal or std::terminate; and
   the model lists nothing or the whole run. Again in a host that loaded the C++ runtime
   at run time before the library, the load sweep alone; and last in a host in C++ (the
   runtime preloaded as one of the program's own objects), where the loader never ends a
   load. */
#define _GNU_SOURCE /* dl_iterate_phdr, mallinfo2 */
#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <malloc.h>
#include <pthread.h>
#include <semaphore.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include "hostcheck.h"
#include "kvr7dbio.h"
#include "modelreader.h"

/* The most thread storage the library may ask for: a few words. */
enum { kMostTls = 64 };

#if defined(__SANITIZE_ADDRESS__)
#define KVR_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVR_SANITIZED 1
#endif
#endif

enum {
#ifdef KVR_SANITIZED
  /* A load takes many times as long beside the sanitizers, which keep freed memory in
     quarantine: the cycles count descriptors and threads only, and fewer of them. */
  kCycles = 20,
#else
  kCycles = 100,
#endif
  kSettled = 4,         /* cycles before the first figures: one of each use */
  kWork = 4096,         /* the query session's work array */
  kMostGrowth = 1 << 20 /* bytes of heap or resident memory the cycles may add */
};

/* The exports this host calls, found by name in the library loaded now. */
struct Exports {
  __typeof__(dll_vrpre)* vrpre;
  __typeof__(dll_ustrt2)* ustrt2;
  __typeof__(dll_usize)* usize;
  __typeof__(dll_unode)* unode;
  __typeof__(dll_uelem)* uelem;
  __typeof__(dll_opntldbf)* opntldbf;
  __typeof__(dll_clstldbf)* clstldbf;
  __typeof__(dll_diini2)* diini2;
  __typeof__(dll_didbi)* didbi;
  __typeof__(dll_dihed2)* dihed2;
  __typeof__(dll_dicor)* dicor;
  __typeof__(dll_ditop)* ditop;
  __typeof__(dll_dirha)* dirha;
  __typeof__(dll_dirhb)* dirhb;
  __typeof__(dll_dinia)* dinia;
  __typeof__(dll_dilim)* dilim;
  __typeof__(dll_distp)* distp;
};

/* Fills X from LIBRARY; answers 1 when every export was found. */
static int findExports(void* library, struct Exports* x) {
  int found = 1;
#define KVR_FIND(name) \
  found &= (*(void**)&x->name = dlsym(library, "dll_" #name)) != NULL
  KVR_FIND(vrpre);
  KVR_FIND(ustrt2);
  KVR_FIND(usize);
  KVR_FIND(unode);
  KVR_FIND(uelem);
  KVR_FIND(opntldbf);
  KVR_FIND(clstldbf);
  KVR_FIND(diini2);
  KVR_FIND(didbi);
  KVR_FIND(dihed2);
  KVR_FIND(dicor);
  KVR_FIND(ditop);
  KVR_FIND(dirha);
  KVR_FIND(dirhb);
  KVR_FIND(dinia);
  KVR_FIND(dilim);
  KVR_FIND(distp);
#undef KVR_FIND
  return found;
}

/* Answers 1 when dll_vrpre gives the header's version, no release letter and a date that
   can be one. */
static int answersVersion(const struct Exports* x) {
  int32_t v[6] = {0, 0, 0, 0, 0, 0};
  float version = -1.0f;
  int32_t letter = 0;
  x->vrpre(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &version, &letter);
  const float expected = (float)(100 * KVR7DBIO_VERSION_MAJOR + 10 * KVR7DBIO_VERSION_MINOR +
                                 KVR7DBIO_VERSION_PATCH) /
                         10000.0f;
  return version == expected && letter == 0x20202020 && v[0] >= 1 && v[0] <= 31 && v[1] >= 1 &&
         v[1] <= 12 && v[2] >= 1970;
}

/* ---- The two rounds: a thread older than the load, thread storage, the unload. */

/* A thread that exists before the load and calls the export once it is loaded. */
struct Waiter {
  pthread_t thread;
  sem_t loaded;
  const struct Exports* x;
  int answered;
};

static void* waitAndCall(void* arg) {
  struct Waiter* w = arg;
  while (sem_wait(&w->loaded) != 0) {
  }
  if (w->x != NULL) w->answered = answersVersion(w->x);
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

static void loadTwice(const char* path, int number) {
  struct Waiter w;
  struct Exports x;
  memset(&w, 0, sizeof w);
  sem_init(&w.loaded, 0, 0);
  const int started = pthread_create(&w.thread, NULL, waitAndCall, &w) == 0;
  expect(started, "a thread started before the load");

  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    printf("FAILED loading %s: %s\n", path, dlerror());
    ++failed;
  } else if (!findExports(library, &x)) {
    expect(0, "every export found in the loaded library");
  } else {
    expect(answersVersion(&x), "dll_vrpre's answer in the loading thread");
    w.x = &x;
    struct TlsOf tls = {(const void*)x.vrpre, 0, 0, 0};
    dl_iterate_phdr(findObject, &tls);
    expect(tls.found, "the loaded library among the process's objects");
    printf("round %d: thread storage %zu bytes%s\n", number, tls.size,
           tls.staticModel ? ", static model" : "");
    expect(tls.size <= kMostTls, "the library's thread storage within a few words");
  }
  sem_post(&w.loaded);
  if (started) pthread_join(w.thread, NULL);
  if (w.x != NULL) expect(w.answered, "dll_vrpre's answer in a thread older than the load");
  sem_destroy(&w.loaded);
  if (library == NULL) return;
  expect(dlclose(library) == 0, "dlclose");
  /* Unloaded, the library has left nothing of its own for the process to call: a fork
     runs no handler of it, and a thread's end no destructor of its thread storage. */
  void* still = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  printf("round %d: %s\n", number, still == NULL ? "unloaded" : "still loaded");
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

/* ---- The uses of a cycle, through the exports alone. */

static const char* model;

/* A query session on MODEL and a few queries; answers the first status not 0. */
static int32_t readModel(const struct Exports* x) {
  char name[KVR_USTRT2_NAME_LENGTH];
  static int32_t work[kWork];
  int32_t size = kWork, status = -1, sizes[20], element = 1, node = 1, count = 0;
  int32_t nodes[64];
  float xyz[3];
  pad(name, KVR_USTRT2_NAME_LENGTH, model);
  x->ustrt2(name, work, &size, &status);
  if (status != 0) return status;
  x->usize(sizes);
  if (sizes[5] < 1) return -1;
  x->unode(&node, xyz, &status);
  if (status != 0) return status;
  x->uelem(&element, nodes, &count, &status);
  return status;
}

enum { kMessages = 20, kNeutral = 22, kDb8 = 18, kDb7 = 17, kNx = 3, kNy = 2 };

static int32_t firstOf(int32_t sofar, int32_t code) { return sofar != 0 ? sofar : code; }

static int32_t header(const struct Exports* x, int32_t key, const char* name, int32_t unit) {
  char hname[KVR_DIHED2_NAME_LENGTH], htitle[KVR_DIHED2_HTITLE_LENGTH];
  char htext[KVR_DIHED2_HTEXT_LENGTH];
  int32_t iopcod = 1, hnumbr = key == 100 ? 1 : 0, hflag = 0, ierr = -1;
  float hvalue = 0.0f;
  pad(hname, KVR_DIHED2_NAME_LENGTH, name);
  pad(htitle, KVR_DIHED2_HTITLE_LENGTH, "");
  pad(htext, KVR_DIHED2_HTEXT_LENGTH, "");
  x->dihed2(&key, &iopcod, hname, &hvalue, &hnumbr, htitle, &hflag, htext, &ierr, &unit);
  return ierr;
}

static int32_t process(const struct Exports* x, int32_t unit) {
  int32_t ierr = -1;
  x->dilim(&ierr, &unit);
  return ierr;
}

/* A run of the writing road, model NAME: a plate of kNx x kNy QU4 elements and the
   nodal displacements of one load case, on the message file NAME.msg; ended by
   dll_distp (its files closed) when END. Answers the first code not 0. */
static int32_t writeModel(const struct Exports* x, const char* name, int end) {
  int32_t units[2] = {31, 32}, luopt = 1, ludb8 = kDb8, ludb7 = kDb7, luneu = kNeutral;
  int32_t itfnum = 2, ikeep = 0, nform = 5, lumsg1 = kMessages, lumsg2 = 99, ipgsiz = 2040;
  int32_t ierr = -1, code = 0, k, unit, imode = 2, istat = 1, iform = 2, iacces = 1;
  int32_t irecl = 0, arg1 = 0, opened = 0, arg5 = 0, id = 0, i, j;
  char fname[KVR_OPNTLDBF_FNAME_LENGTH], text6[KVR_DIDBI_TEXT6_LENGTH];
  char text79[KVR_DIDBI_TEXT79_LENGTH], messages[64];
  /* The model is made anew: the files of the last cycle go first. */
  snprintf(messages, sizeof messages, "%s.M71", name);
  remove(messages);
  snprintf(messages, sizeof messages, "%s.V71", name);
  remove(messages);
  snprintf(messages, sizeof messages, "%s.msg", name);
  unit = kMessages;
  pad(fname, KVR_OPNTLDBF_FNAME_LENGTH, messages);
  x->opntldbf(&unit, &imode, fname, &istat, &iform, &iacces, &irecl, &ierr);
  code = firstOf(code, ierr);
  for (k = 0; k < 2; ++k) {
    imode = 0;
    istat = 2;
    iform = 1;
    pad(fname, KVR_OPNTLDBF_FNAME_LENGTH, "");
    x->opntldbf(&units[k], &imode, fname, &istat, &iform, &iacces, &irecl, &ierr);
    code = firstOf(code, ierr);
  }
  x->diini2(&luopt, &ludb8, &ludb7, &luneu, units, &itfnum, &ikeep, &nform, &lumsg1, &lumsg2,
            &ipgsiz, &ierr);
  code = firstOf(code, ierr);
  pad(text6, KVR_DIDBI_TEXT6_LENGTH, "");
  pad(text79, KVR_DIDBI_TEXT79_LENGTH, "");
  x->didbi(&arg1, &opened, text6, text79, &arg5, &ierr);
  code = firstOf(code, ierr);
  code = firstOf(code, header(x, 1, name, units[0]));
  code = firstOf(code, header(x, 2, "", units[0]));
  for (j = 0; j <= kNy; ++j) {
    for (i = 0; i <= kNx; ++i) {
      float cx = (float)i, cy = (float)j, cz = 0.0f;
      int32_t isys = 0;
      ++id;
      x->dicor(&id, &cx, &cy, &cz, &isys, &ierr, &units[0]);
      code = firstOf(code, ierr);
    }
  }
  code = firstOf(code, process(x, units[0]));
  code = firstOf(code, header(x, 3, "", units[1]));
  id = 0;
  for (j = 0; j < kNy; ++j) {
    for (i = 0; i < kNx; ++i) {
      int32_t n1 = 1 + i + (kNx + 1) * j, qu4 = KVR_ELEMENT_QU4, one = 1, zero = 0;
      int32_t list[4];
      list[0] = n1;
      list[1] = n1 + 1;
      list[2] = n1 + kNx + 2;
      list[3] = n1 + kNx + 1;
      ++id;
      x->ditop(&id, &qu4, &one, &one, list, &zero, &ierr, &units[1]);
      code = firstOf(code, ierr);
    }
  }
  code = firstOf(code, process(x, units[1]));
  {
    static const char* components[3] = {"DX", "DY", "DZ"};
    char attnam[KVR_DIRHA_ATTNAM_LENGTH];
    int32_t ncomps = 3, irtype = 1, numvar = 0, node;
    code = firstOf(code, header(x, 100, "LOAD", units[0]));
    pad(attnam, KVR_DIRHA_ATTNAM_LENGTH, "DISPL");
    x->dirha(attnam, &ncomps, &irtype, &numvar, &ierr, &units[0]);
    code = firstOf(code, ierr);
    for (k = 0; k < ncomps; ++k) {
      char compnm[KVR_DIRHB_COMPNM_LENGTH], ncalc[KVR_DIRHB_NCALC_LENGTH];
      char compn2[KVR_DIRHB_COMPN2_LENGTH];
      int32_t inmenu = 1, ctype = 2, index1 = k + 1, index2 = 0, iexist = 0;
      pad(compnm, KVR_DIRHB_COMPNM_LENGTH, components[k]);
      pad(ncalc, KVR_DIRHB_NCALC_LENGTH, "");
      pad(compn2, KVR_DIRHB_COMPN2_LENGTH, "");
      x->dirhb(compnm, &inmenu, &ctype, &index1, &index2, &iexist, ncalc, compn2, &ierr,
               &units[0]);
      code = firstOf(code, ierr);
    }
    for (node = 1; node <= (kNx + 1) * (kNy + 1); ++node) {
      float values[3] = {0.001f * (float)node, 0.0f, -0.002f * (float)node};
      x->dinia(&node, values, &ncomps, &ierr, &units[0]);
      code = firstOf(code, ierr);
    }
    code = firstOf(code, process(x, units[0]));
  }
  if (!end) return code;
  x->distp(&ierr);
  code = firstOf(code, ierr);
  for (k = 0; k < 2; ++k) x->clstldbf(&units[k], &ierr);
  unit = kMessages;
  x->clstldbf(&unit, &ierr);
  return code;
}

/* A use on a thread of the host of its own. */
struct Use {
  const struct Exports* x;
  int write; /* 1 a run ended, else a query session */
  int32_t code;
};

static void* useOnThread(void* arg) {
  struct Use* u = arg;
  u->code = u->write ? writeModel(u->x, "THREADED", 1) : readModel(u->x);
  return NULL;
}

/* Cycle NUMBER's use of the library loaded now; answers 0 when every use answered 0. */
static int32_t useLibrary(const struct Exports* x, int number) {
  int32_t code = 0;
  switch (number % 4) {
    case 0:
      return readModel(x);
    case 1:
      return writeModel(x, "CYCLE", 1);
    case 2:
      code = readModel(x);
      return firstOf(code, writeModel(x, "OPENRUN", 0));
    default: {
      struct Use reader = {x, 0, -1}, writer = {x, 1, -1};
      pthread_t a, b;
      if (pthread_create(&a, NULL, useOnThread, &reader) != 0) return -2;
      pthread_join(a, NULL);
      if (pthread_create(&b, NULL, useOnThread, &writer) != 0) return -2;
      pthread_join(b, NULL);
      return firstOf(reader.code, writer.code);
    }
  }
}

/* The figures of the process that the cycles must leave as they were. */
struct Figures {
  long heap;      /* bytes in use from the heap (mallinfo2) */
  long resident;  /* resident bytes */
  int descriptors;
  int threads;
};

static int entriesOf(const char* path) {
  int n = 0;
  struct dirent* e;
  DIR* d = opendir(path);
  if (d == NULL) return -1;
  while ((e = readdir(d)) != NULL) {
    if (e->d_name[0] != '.') ++n;
  }
  closedir(d);
  return n;
}

static struct Figures figuresNow(void) {
  struct Figures f;
  struct mallinfo2 m = mallinfo2();
  long pages = 0, resident = 0;
  FILE* statm = fopen("/proc/self/statm", "r");
  if (statm != NULL) {
    if (fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(statm);
  }
  f.heap = (long)(m.uordblks + m.hblkhd);
  f.resident = resident * sysconf(_SC_PAGESIZE);
  f.descriptors = entriesOf("/proc/self/fd");
  f.threads = entriesOf("/proc/self/task");
  return f;
}

/* The line of a run that the host's end or an unload ended without dll_distp. */
static const char kUnloadLine[] = "RUN ENDED AT EXIT OR UNLOAD WITHOUT DLL_DISTP";

static void cycles(const char* path) {
  struct Figures settled = {0, 0, 0, 0}, last;
  int number, refused = 0, unsaid = 0;
  for (number = 0; number < kCycles; ++number) {
    struct Exports x;
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == NULL || !findExports(library, &x)) {
      printf("FAILED cycle %d: loading %s: %s\n", number, path, dlerror());
      ++failed;
      return;
    }
    const int32_t code = useLibrary(&x, number);
    if (code != 0 && refused++ < 4) printf("cycle %d (use %d) answered %d\n", number, number % 4, code);
    if (dlclose(library) != 0) {
      printf("FAILED cycle %d: dlclose: %s\n", number, dlerror());
      ++failed;
      return;
    }
    /* The run left open: the unload ended it, and closed its message file. */
    if (number % 4 == 2 && linesWith("OPENRUN.msg", kUnloadLine) != 1 && unsaid++ < 4) {
      printf("cycle %d: OPENRUN.msg does not hold the line of an unload\n", number);
    }
    if (number == kSettled - 1) settled = figuresNow();
  }
  last = figuresNow();
  expect(refused == 0, "every use of the cycles answered 0");
  expect(unsaid == 0, "each run left open says that the unload ended it");
  printf("%d cycles: heap %+ld bytes, resident %+ld bytes, descriptors %+d, threads %+d "
         "after the first %d\n",
         kCycles, last.heap - settled.heap, last.resident - settled.resident,
         last.descriptors - settled.descriptors, last.threads - settled.threads, kSettled);
  expect(last.descriptors == settled.descriptors, "no descriptor left by the cycles");
  expect(last.threads == settled.threads, "no thread left by the cycles");
#ifndef KVR_SANITIZED
  expect(last.heap - settled.heap < kMostGrowth, "the heap in use as it was after the cycles");
  expect(last.resident - settled.resident < kMostGrowth,
         "the resident memory as it was after the cycles");
#endif
}

/* ---- Memory that runs out during the load. */

typedef void (*ArmFn)(long n, int once);
typedef long (*DisarmFn)(void);

/* The line a child writes on its standard error once the library has loaded. */
static const char kLoaded[] = "the library loaded";

/* In a child: the load with the allocations failing as N and ONCE plan; then, loaded, a
   session with memory as short. Ends with 0 when the load failed with the loader's
   message or a session answered; 3 when the load answered neither. */
static void loadShort(const char* path, ArmFn arm, DisarmFn disarm, long n, int once) {
  struct Exports x;
  void* library;
  arm(n, once);
  library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    const int told = dlerror() != NULL;
    disarm();
    _exit(told ? 0 : 3);
  }
  if (!findExports(library, &x)) _exit(3);
  /* Written without memory: a loader's end after this line is not the load's. */
  if (write(2, kLoaded, sizeof kLoaded - 1) < 0 || write(2, "\n", 1) < 0) _exit(3);
  (void)readModel(&x);
  disarm();
  _exit(0);
}

/* What the loader writes before it ends the process itself (status 127), having found no
   memory for records of its own about the C++ runtime, which a host in C loads with the
   library: the table of the runtime's unique symbols, as it binds them; the runtime's
   thread storage, which it makes for a thread at that thread's first use of it (the
   library takes the loading thread's as it loads, so that this may end a load but
   nothing after it). */
static const char* const kLoaderGaveUp[] = {"cannot allocate memory for thread-local data",
                                            "out of memory"};

/* How a load with memory short ended. */
enum Ending { kAsChosen, kLoaderEnded, kEnded };

/* Runs loadShort for N and ONCE in a child, its standard error in a file of its own. */
static enum Ending loadEnding(const char* path, ArmFn arm, DisarmFn disarm, long n, int once) {
  static const char errors[] = "sweep.err";
  int status = -1;
  const pid_t child = fork();
  if (child == 0) {
    if (freopen(errors, "w", stderr) == NULL) _exit(4);
    loadShort(path, arm, disarm, n, once);
  }
  if (child < 0 || waitpid(child, &status, 0) != child) return kEnded;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return kAsChosen;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127 &&
      (linesWith(errors, kLoaderGaveUp[0]) > 0 || linesWith(errors, kLoaderGaveUp[1]) > 0)) {
    if (linesWith(errors, kLoaded) == 0) return kLoaderEnded;
    printf("allocation %ld failing%s: the session after the load ended by the loader\n", n,
           once ? " alone" : " and on");
    return kEnded;
  }
  if (WIFSIGNALED(status)) {
    printf("allocation %ld failing%s: the load or session ended by signal %d\n", n,
           once ? " alone" : " and on", WTERMSIG(status));
  } else {
    printf("allocation %ld failing%s: exit status %d\n", n, once ? " alone" : " and on",
           WEXITSTATUS(status));
  }
  return kEnded;
}

/* The sweep over the allocations of a load, in the process started under the shim: every
   load ends as it chooses, but for those the loader itself ends where LOADERMAY. Answers
   0 when so. */
static int sweepLoads(const char* path, ArmFn arm, DisarmFn disarm, const char* host,
                      int loaderMay) {
  int fd[2], status = -1, chosen = 0, loaderEnded = 0;
  long count = 0, n;
  /* The allocations of one load, counted in a child that is as every child below. */
  if (pipe(fd) != 0) return 1;
  const pid_t counter = fork();
  if (counter == 0) {
    void* library;
    arm(0, 0);
    library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    count = disarm();
    if (library == NULL) count = -1;
    if (write(fd[1], &count, sizeof count) != (ssize_t)sizeof count) _exit(1);
    _exit(0);
  }
  close(fd[1]);
  if (read(fd[0], &count, sizeof count) != (ssize_t)sizeof count) count = -1;
  close(fd[0]);
  waitpid(counter, &status, 0);
  if (count <= 0) {
    printf("FAILED counting the allocations of the load (%s)\n", host);
    return 1;
  }
  for (n = 1; n <= count; ++n) {
    for (int once = 1; once >= 0; --once) {
      const enum Ending e = loadEnding(path, arm, disarm, n, once);
      chosen += e == kAsChosen;
      loaderEnded += e == kLoaderEnded;
    }
  }
  printf("%s: the load makes %ld allocations; with each failing alone and on, %d loads "
         "ended as they chose, %d were ended by the loader\n",
         host, count, chosen, loaderEnded);
  if (!loaderMay && loaderEnded > 0) printf("FAILED the loader ended a load (%s)\n", host);
  return chosen + (loaderMay ? loaderEnded : 0) == 2 * count ? 0 : 1;
}

/* ---- Memory that runs out after the load: the first calls and the unload. */

/* What a host does when memory runs short after the library has loaded. */
enum AfterLoad {
  kFirstCalls,    /* the first calls of the process: a run of the writing road, ended */
  kOtherThread,   /* the same on a thread of the host whose one call before was dll_vrpre */
  kUnloadOpenRun, /* the unload (dlclose) that ends a run left open */
  kAfterLoadCases
};

static const char* const kAfterLoadNames[kAfterLoadCases] = {
    "the first calls", "the calls of a thread that called once before",
    "the unload of an open run"};

/* The model of these runs, in the working directory. */
static const char kShortModel[] = "SHORT";

/* The host's own exit handler, registered before the load, so that it runs after every
   handler the library registers: it writes one byte with write alone, which takes no
   memory. */
static int exitMarker = -1;

static void hostExitHandler(void) {
  static const char ran = 'x';
  if (exitMarker >= 0 && write(exitMarker, &ran, 1) != 1) exitMarker = -1;
}

/* The run on a thread of the host: its first call with memory there, then the failure. */
struct ShortThread {
  const struct Exports* x;
  ArmFn arm;
  long n;
  int once;
};

static void* callOnceThenRun(void* arg) {
  const struct ShortThread* s = arg;
  (void)answersVersion(s->x);
  s->arm(s->n, s->once);
  (void)writeModel(s->x, kShortModel, 1);
  return NULL;
}

/* The library as loaded by the process that runs a sweep after the load. */
struct Loaded {
  void* library;
  struct Exports x;
  ArmFn arm;
  DisarmFn disarm;
};

/* In a child of the process that loaded the library (L), which has called no export: does
   WHAT with the allocations failing as N and ONCE plan (N 0: they are counted, the count
   written to the marker's pipe first), memory staying short to the process's end. Ends
   by exit, as a host chooses, with 0; 6 when the run to unload could not be opened. */
static void afterLoadShort(const struct Loaded* l, enum AfterLoad what, long n, int once) {
  ArmFn arm = l->arm;
  if (atexit(hostExitHandler) != 0) _exit(4);
  switch (what) {
    case kFirstCalls:
      arm(n, once);
      (void)writeModel(&l->x, kShortModel, 1);
      break;
    case kOtherThread: {
      struct ShortThread s = {&l->x, arm, n, once};
      pthread_t thread;
      if (pthread_create(&thread, NULL, callOnceThenRun, &s) != 0) _exit(6);
      pthread_join(thread, NULL);
      break;
    }
    default:
      if (writeModel(&l->x, kShortModel, 0) != 0) _exit(6);
      arm(n, once);
      dlclose(l->library);
      break;
  }
  if (n == 0) {
    const long count = l->disarm();
    if (write(exitMarker, &count, sizeof count) != (ssize_t)sizeof count) _exit(7);
  }
  exit(0);
}

/* How the model stands after such a run: 0 when it lists no load case (or there is no
   model), 1 when it is whole and lists the run's load case as WHOLE holds it, -1 else. */
static int modelAfter(const KvrWords* whole) {
  KvrModel m;
  KvrLoadCase c;
  KvrWords w = {0};
  int verdict = 0;
  if (kvrOpenModel(kShortModel, &m) && kvrLoadCasesInUse(&m) > 0) {
    verdict = kvrModelWhole(&m, NULL, 0) && kvrLoadCasesInUse(&m) == 1 &&
                      kvrFindLoadCase(&m, "LOAD", &c) == 1 && kvrLoadCaseWords(&m, &c, 0, &w) &&
                      kvrSameWords(&w, whole)
                  ? 1
                  : -1;
  }
  kvrFreeWords(&w);
  kvrCloseModel(&m);
  return verdict;
}

/* Runs afterLoadShort for WHAT, N and ONCE in a child, in a directory the model's files
   were removed from, its standard error in a file of its own. Answers how the child
   ended; with N 0, COUNT receives the allocations counted (-1 when none came). */
static enum Ending afterLoadEnding(const struct Loaded* l, enum AfterLoad what, long n, int once,
                                   long* count) {
  static const char errors[] = "sweep.err";
  static const char* const files[] = {"SHORT.M71", "SHORT.V71", "SHORT.msg"};
  char got[sizeof(long) + 1];
  size_t have = 0;
  ssize_t r;
  int fd[2], status = -1, handlerRan;
  for (size_t k = 0; k < sizeof files / sizeof files[0]; ++k) remove(files[k]);
  if (pipe(fd) != 0) return kEnded;
  fflush(NULL);
  const pid_t child = fork();
  if (child == 0) {
    close(fd[0]);
    exitMarker = fd[1];
    if (freopen(errors, "w", stderr) == NULL) _exit(4);
    afterLoadShort(l, what, n, once);
  }
  close(fd[1]);
  while (have < sizeof got && (r = read(fd[0], got + have, sizeof got - have)) > 0) {
    have += (size_t)r;
  }
  close(fd[0]);
  if (child < 0 || waitpid(child, &status, 0) != child) return kEnded;
  if (count != NULL) {
    *count = -1;
    if (have == sizeof got) memcpy(count, got, sizeof *count);
  }
  handlerRan = have > 0 && got[have - 1] == 'x';
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && handlerRan) return kAsChosen;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127 &&
      (linesWith(errors, kLoaderGaveUp[0]) > 0 || linesWith(errors, kLoaderGaveUp[1]) > 0)) {
    return kLoaderEnded;
  }
  if (WIFSIGNALED(status)) {
    printf("%s, allocation %ld failing%s: ended by signal %d\n", kAfterLoadNames[what], n,
           once ? " alone" : " and on", WTERMSIG(status));
  } else {
    printf("%s, allocation %ld failing%s: exit status %d, the host's exit handler %s\n",
           kAfterLoadNames[what], n, once ? " alone" : " and on", WEXITSTATUS(status),
           handlerRan ? "run" : "not run");
  }
  return kEnded;
}

/* The allocations struck after the load, of COUNT: each of the first kDenseAfter (the
   first of a call, before anything of it is done), then one in a stride that strikes
   about kSpreadAfter more, and the last. Each point is a process of its own, which is
   slow to start on some machines: every point of the first calls would be 800 of them. */
enum { kDenseAfter = 4, kSpreadAfter = 12 };

static int struckAfterLoad(long n, long count) {
  long stride = 1;
  if (count > kDenseAfter + kSpreadAfter) stride = (count - kDenseAfter) / kSpreadAfter;
  return n <= kDenseAfter || n == count || (n - kDenseAfter) % stride == 0;
}

/* The sweep over the allocations of WHAT after the load, in L: with each point's
   allocation failing alone and with every one from it on failing (on a thread that
   called before, only the latter: the thread's own record is what it tells), the host
   ends as it chooses, its exit handler having run, never by the loader, a signal or
   std::terminate; and the model lists nothing or the whole run. Answers 0 when so. */
static int sweepLoaded(const struct Loaded* l, enum AfterLoad what) {
  const char* name = kAfterLoadNames[what];
  KvrWords whole = {0};
  KvrModel m;
  KvrLoadCase c;
  long count = -1;
  int loaderEnded = 0, otherEnd = 0, notWhole = 0, listed = 0, struck = 0, points = 0;
  /* The allocations counted, and the run's load case, with memory there throughout. */
  const enum Ending counted = afterLoadEnding(l, what, 0, 0, &count);
  if (counted != kAsChosen || count <= 0 || !kvrOpenModel(kShortModel, &m) ||
      kvrFindLoadCase(&m, "LOAD", &c) != 1 || !kvrLoadCaseWords(&m, &c, 0, &whole)) {
    printf("FAILED %s with memory there: no whole run counted\n", name);
    kvrCloseModel(&m);
    kvrFreeWords(&whole);
    return 1;
  }
  kvrCloseModel(&m);
  for (long n = 1; n <= count; ++n) {
    if (!struckAfterLoad(n, count)) continue;
    ++struck;
    for (int once = what == kOtherThread ? 0 : 1; once >= 0; --once) {
      const enum Ending e = afterLoadEnding(l, what, n, once, NULL);
      const int model = modelAfter(&whole);
      const char* how = once ? "alone" : "and on";
      ++points;
      if (e == kLoaderEnded && loaderEnded++ < 3) {
        printf("%s, allocation %ld failing %s: ended by the loader\n", name, n, how);
      }
      otherEnd += e == kEnded;
      if (model < 0 && notWhole++ < 3) {
        printf("%s, allocation %ld failing %s: the model lists a run not whole\n", name, n, how);
      }
      listed += model > 0;
    }
  }
  printf(
      "%s: %ld allocations, %d of them struck%s: %d hosts ended by the loader, %d "
      "otherwise than by the host, %d models not whole, %d of %d listing the whole run\n",
      name, count, struck, what == kOtherThread ? " from there on" : " alone and on", loaderEnded,
      otherEnd, notWhole, listed, points);
  kvrFreeWords(&whole);
  return loaderEnded + otherEnd + notWhole == 0 ? 0 : 1;
}

/* The sweep over WHAT, in a process (L) that loads the library with memory there and
   calls no export: each point is a fork of it, as the host it stands for once loaded (a
   load takes longer than the calls). The process that started the sweep loads nothing.
   Answers 0 when every point passed. */
static int sweepAfterLoad(const char* path, ArmFn arm, DisarmFn disarm, enum AfterLoad what) {
  int status = -1;
  fflush(NULL);
  const pid_t child = fork();
  if (child == 0) {
    struct Loaded l = {NULL, {0}, arm, disarm};
    l.library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (l.library == NULL || !findExports(l.library, &l.x)) {
      printf("FAILED loading %s with memory there: %s\n", path, dlerror());
      fflush(NULL);
      _exit(1);
    }
    const int result = sweepLoaded(&l, what);
    fflush(NULL);
    _exit(result);
  }
  if (child < 0 || waitpid(child, &status, 0) != child) return 1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

/* The sweeps, in the process started under the shim: in a host in C (WITHRUNTIME 0),
   the C++ runtime loaded by no one before the library; in a host in C++ (1), the runtime
   among the objects the program started with. */
static int sweep(const char* path, int withRuntime) {
  ArmFn arm = (ArmFn)dlsym(RTLD_DEFAULT, "kvrAllocFailArm");
  DisarmFn disarm = (DisarmFn)dlsym(RTLD_DEFAULT, "kvrAllocFailDisarm");
  void* runtime = dlopen("libstdc++.so.6", RTLD_NOW | RTLD_NOLOAD);
  int failures = 0;
  if (arm == NULL || disarm == NULL) {
    printf("FAILED the allocation shim is not loaded\n");
    return 1;
  }
  if ((runtime != NULL) != withRuntime) {
    printf("FAILED the C++ runtime is %s before the library\n",
           runtime != NULL ? "loaded" : "not loaded");
    return 1;
  }
  if (withRuntime) {
    /* The library's own load is all there is. */
    return sweepLoads(path, arm, disarm, "a host in C++", 0) == 0 ? 0 : 1;
  }
  /* A host in C: the load brings the C++ runtime in, for which the loader may find no
     memory, and then ends the process itself (kLoaderGaveUp). */
  failures += sweepLoads(path, arm, disarm, "a host in C", 1);
  /* Loaded, the same host with memory short from any request of its first calls or of
     the unload of an open run. */
  for (int what = 0; what < kAfterLoadCases; ++what) {
    failures += sweepAfterLoad(path, arm, disarm, (enum AfterLoad)what);
  }
  /* A host that has loaded the C++ runtime at run time before the library (another
     plug-in brought it): the loading thread's storage of the runtime may still be to
     make, as in a host in C. */
  if (dlopen("libstdc++.so.6", RTLD_NOW | RTLD_GLOBAL) == NULL) {
    printf("FAILED the C++ runtime cannot be loaded alone: %s\n", dlerror());
    return 1;
  }
  failures += sweepLoads(path, arm, disarm, "a host that loaded the C++ runtime before", 1);
  return failures == 0 ? 0 : 1;
}

/* Starts this program again under the shim SHIM for the sweep, with the C++ runtime
   preloaded as well where WITHRUNTIME; answers its exit status. */
static int sweepUnderShim(const char* path, const char* shim, int withRuntime) {
  int status = -1;
  const pid_t child = fork();
  if (child == 0) {
    char self[4096], preload[4096 + 32];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) _exit(126);
    self[n] = '\0';
    snprintf(preload, sizeof preload, "%s%s", shim, withRuntime ? " libstdc++.so.6" : "");
    setenv("LD_PRELOAD", preload, 1);
    execl(self, self, path, model, withRuntime ? "sweep-c++" : "sweep", (char*)NULL);
    _exit(127);
  }
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s LIBRARY [MODEL]\n", argv[0]);
    return 2;
  }
  model = argc > 2 ? argv[2] : NULL;
  if (argc > 3 && strcmp(argv[3], "sweep") == 0) return sweep(argv[1], 0);
  if (argc > 3 && strcmp(argv[3], "sweep-c++") == 0) return sweep(argv[1], 1);
  loadTwice(argv[1], 1);
  loadTwice(argv[1], 2);
  if (model != NULL) cycles(argv[1]);
  const char* shim = getenv("KVR_ALLOCFAIL_SHIM");
  if (model != NULL && shim != NULL && shim[0] != '\0') {
    fflush(stdout);
    expect(sweepUnderShim(argv[1], shim, 0) == 0,
           "every load, first call and unload with memory short, in a host in C");
    fflush(stdout);
    expect(sweepUnderShim(argv[1], shim, 1) == 0, "every load with memory short, in a host in C++");
  }
  printf("%s\n", failed == 0 ? "passed" : "failed");
  return failed == 0 ? 0 : 1;
}
