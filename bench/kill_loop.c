// The close benchmark's floor: reads /proc once, and ends with SIGKILL every
// process whose name (/proc/PID/comm) is the one given, case aside. Exits 0
// when it ended at least one, 1 when none, 2 on a usage error or when /proc
// cannot be read.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <strings.h>
#include <unistd.h>

static int IsNumeric(const char* name) {
  if (*name == '\0') return 0;
  for (; *name != '\0'; ++name) {
    if (*name < '0' || *name > '9') return 0;
  }
  return 1;
}

static pid_t PidOf(const char* digits) {
  pid_t pid = 0;
  for (; *digits != '\0'; ++digits) pid = pid * 10 + (*digits - '0');
  return pid;
}

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  DIR* proc = opendir("/proc");
  if (proc == NULL) return 2;
  int ended = 0;
  char path[64] = "/proc/";
  struct dirent* entry;
  while ((entry = readdir(proc)) != NULL) {
    size_t length = strlen(entry->d_name);
    if (!IsNumeric(entry->d_name) || length > 20) continue;
    memcpy(path + 6, entry->d_name, length);
    memcpy(path + 6 + length, "/comm", 6);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    char name[64];
    ssize_t got = read(fd, name, sizeof name - 1);
    close(fd);
    if (got <= 0) continue;
    if (name[got - 1] == '\n') --got;
    name[got] = '\0';
    if (strcasecmp(name, argv[1]) == 0 && kill(PidOf(entry->d_name), SIGKILL) == 0) ++ended;
  }
  closedir(proc);
  return ended > 0 ? 0 : 1;
}
