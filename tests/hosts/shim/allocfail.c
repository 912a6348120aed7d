/* SPDX-License-Identifier: MIT */
/* Allocation failure injection for the host tests, loaded with LD_PRELOAD into a host
   program: malloc, calloc, realloc and the aligned allocations (through which C++'s
   operator new, the C library's streams and every other heap user of the process go)
   are counted while the shim is armed, and fail as planned:
     kvrAllocFailArm(N, ONCE)   counts from 0 again; allocation number N (from 1) fails,
                                and with ONCE 0 every one after it too (memory that stays
                                short); N 0 only counts
     kvrAllocFailDisarm()       no allocation fails any more; answers the count
   The host finds these two with dlsym, so that it runs without the shim as well. With
   KVR_ALLOCFAIL_FROM_START set to 1 in its environment, every allocation of the process
   fails from the first one the shim sees once the environment can be read (the C
   library's own start-up, before any library's initialisers and main). A failed
   allocation answers NULL with errno ENOMEM, as the C library's does. */
#define _GNU_SOURCE
#include <errno.h>
#include <stddef.h>
#include <stdlib.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

static int armed = 0;
static long counted = 0;
static long failAt = 0;
static int once = 0;

void kvrAllocFailArm(long n, int onlyOnce) {
  counted = 0;
  failAt = n;
  once = onlyOnce;
  armed = 1;
}

long kvrAllocFailDisarm(void) {
  armed = 0;
  return counted;
}

extern char** environ;

/* Counts one allocation and answers whether it fails. */
static int fails(void) {
  static int startChecked = 0;
  if (!startChecked && environ != NULL) {
    const char* start = getenv("KVR_ALLOCFAIL_FROM_START");
    startChecked = 1;
    if (start != NULL && start[0] == '1') kvrAllocFailArm(1, 0);
  }
  if (!armed) return 0;
  ++counted;
  if (failAt <= 0) return 0;
  if (once ? counted != failAt : counted < failAt) return 0;
  errno = ENOMEM;
  return 1;
}

void* malloc(size_t size) { return fails() ? NULL : __libc_malloc(size); }

void* calloc(size_t count, size_t size) { return fails() ? NULL : __libc_calloc(count, size); }

void* realloc(void* block, size_t size) {
  /* A realloc to 0 frees; it is no allocation. */
  if (block != NULL && size == 0) return __libc_realloc(block, size);
  return fails() ? NULL : __libc_realloc(block, size);
}

void* memalign(size_t alignment, size_t size) {
  return fails() ? NULL : __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
  return fails() ? NULL : __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
  void* block;
  if (fails()) return ENOMEM;
  block = __libc_memalign(alignment, size);
  if (block == NULL) return ENOMEM;
  *out = block;
  return 0;
}
