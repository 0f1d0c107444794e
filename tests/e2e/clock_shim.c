// Preloaded into the client under test: records every request to set the
// system clock in the file named by MORVIK_CLOCK_LOG instead of making it.
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

static void Record(const char* how, time_t seconds, long nanoseconds) {
  const char* path = getenv("MORVIK_CLOCK_LOG");
  if (path == NULL) return;
  FILE* log = fopen(path, "a");
  if (log == NULL) return;
  struct tm utc;
  gmtime_r(&seconds, &utc);
  fprintf(log, "%s %04d-%02d-%02d %02d:%02d:%02d.%03ld\n", how, utc.tm_year + 1900, utc.tm_mon + 1,
          utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, nanoseconds / 1000000);
  fclose(log);
}

int clock_settime(clockid_t clock, const struct timespec* value) {
  (void)clock;
  Record("clock_settime", value->tv_sec, value->tv_nsec);
  return 0;
}

int settimeofday(const struct timeval* value, const struct timezone* zone) {
  (void)zone;
  if (value != NULL) Record("settimeofday", value->tv_sec, value->tv_usec * 1000L);
  return 0;
}
