/*
 * Walks the numeric names in /proc and drains each map through one static buffer that every read
 * overwrites.
 */
#include "bench/smaps_floor.h"

#include <dirent.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

static int IsNumeric(const char* name) {
  if (*name == '\0') return 0;
  for (; *name != '\0'; ++name) {
    if (*name < '0' || *name > '9') return 0;
  }
  return 1;
}

long ReadEverySmapsOnce(void) {
  DIR* proc = opendir("/proc");
  if (proc == NULL) return -1;
  long count = 0;
  char path[64] = "/proc/";
  static char text[65536];
  struct dirent* entry;
  while ((entry = readdir(proc)) != NULL) {
    size_t length = strlen(entry->d_name);
    /* Twenty digits at most keep path within its 64 bytes: 6 + 20 + 7 = 33. */
    if (!IsNumeric(entry->d_name) || length > 20) continue;
    memcpy(path + 6, entry->d_name, length);
    memcpy(path + 6 + length, "/smaps", 7);
    int fd = open(path, O_RDONLY);
    /* A process may have exited since readdir, so it goes uncounted. */
    if (fd < 0) continue;
    while (read(fd, text, sizeof text) > 0) {
    }
    ++count;
    close(fd);
  }
  closedir(proc);
  return count;
}
