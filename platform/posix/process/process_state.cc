// The state of a process from /proc/PID/stat: "PID (NAME) S ...", where S is
// Z for a zombie and X for one being removed. The name may hold ") ", so the
// state follows the last ')'.
#include "platform/process_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/posix/common/read_retrying.h"
#include "platform/posix/common/unique_fd.h"

namespace kelvaron::platform {

bool ProcessHasEnded(DWORD processId) {
  char path[32] = "/proc/";
  char* end = std::to_chars(path + 6, path + 16, processId).ptr;
  std::memcpy(end, "/stat", 6);
  posix::UniqueFd file(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!file) return errno == ENOENT || errno == ESRCH;
  // The name is at most 16 bytes; the state comes well within this.
  char text[128];
  const ssize_t got = posix::ReadRetrying(file.Get(), text, sizeof text);
  if (got < 0) return errno == ESRCH;
  const char* close = nullptr;
  for (ssize_t i = 0; i < got; ++i) {
    if (text[i] == ')') close = text + i;
  }
  if (close == nullptr || close + 2 >= text + got) return false;
  return close[2] == 'Z' || close[2] == 'X';
}

}  // namespace kelvaron::platform
