/* SPDX-License-Identifier: MIT */
/* Host program: asks for the date, time and version through dll_vrpre alone, as an
   analysis program does before anything else. The date and time must be the host's own
   local time, a second from the one read just before the call to the one read just after
   it (the library reads the precise clock; time() may read a coarse one that lags it, so
   both ends here are read from the precise clock too). The version is the library's, as
   kvr7dbio.h states it, though no initialisation ran, and there is no release letter. */
#include <stdint.h>
#include <stdio.h>
#include <time.h>

static time_t preciseNow(void) {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec;
}

#include "kvr7dbio.h"

static int same(const struct tm* t, const int32_t v[6]) {
  return v[0] == t->tm_mday && v[1] == t->tm_mon + 1 && v[2] == t->tm_year + 1900 &&
         v[3] == t->tm_hour && v[4] == t->tm_min && v[5] == t->tm_sec;
}

int main(void) {
  int32_t v[6] = {-1, -1, -1, -1, -1, -1};
  float version = -1.0f;
  int32_t letter = 0;
  time_t t0 = preciseNow();
  time_t t1;
  time_t t;
  int inRange = 0;
  int failed = 0;

  dll_vrpre(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &version, &letter);
  t1 = preciseNow();
  /* A loaded machine may hold the call for seconds: every second between is the host's. */
  for (t = t0; t <= t1 && t - t0 <= 600 && !inRange; ++t) {
    struct tm local;
    localtime_r(&t, &local);
    inRange = same(&local, v);
  }
  if (!inRange) {
    printf("FAILED date and time: %d-%d-%d %d:%d:%d\n", v[2], v[1], v[0], v[3], v[4], v[5]);
    ++failed;
  }
  if (version != (float)(100 * KVR7DBIO_VERSION_MAJOR + 10 * KVR7DBIO_VERSION_MINOR +
                         KVR7DBIO_VERSION_PATCH) /
                     10000.0f) {
    printf("FAILED version: %g\n", (double)version);
    ++failed;
  }
  if (letter != 0x20202020) {
    printf("FAILED release letter: 0x%08x\n", (unsigned)letter);
    ++failed;
  }
  printf("%s\n", failed == 0 ? "passed" : "failed");
  return failed == 0 ? 0 : 1;
}
