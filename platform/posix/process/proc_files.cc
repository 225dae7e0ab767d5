#include "platform/posix/process/proc_files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <new>
#include <utility>

#include "platform/ansi_text.h"
#include "platform/posix/common/read_retrying.h"
#include "platform/posix/process/process_ids.h"
#include "platform/posix/process/process_name.h"

namespace kelvaron::platform::posix {
namespace {

constexpr std::size_t kMostKeptFiles = 1024;

// Kept files must leave the rest of the program room for its own.
std::size_t KeepLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur == RLIM_INFINITY) return kMostKeptFiles;
  auto quarter = static_cast<std::size_t>(limit.rlim_cur / 4);
  return quarter < kMostKeptFiles ? quarter : kMostKeptFiles;
}

char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

ssize_t PreadRetrying(int fd, char* buffer, std::size_t size) {
  for (;;) {
    ssize_t got = ::pread(fd, buffer, size, 0);
    if (got >= 0 || errno != EINTR) return got;
  }
}

}  // namespace

std::shared_ptr<ProcFiles> ProcFiles::Open() {
  UniqueFd proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!proc) return nullptr;
  return std::make_shared<ProcFiles>(std::move(proc), KeepLimit());
}

ProcFiles::ProcFiles(UniqueFd proc, std::size_t keepAtMost)
    : proc_(std::move(proc)), keepAtMost_(keepAtMost) {}

bool ProcFiles::ListIds(std::vector<DWORD>& ids) {
  std::lock_guard lock(mutex_);
  if (::lseek(proc_.Get(), 0, SEEK_SET) != 0) return false;
  return ListProcessIds(proc_.Get(), ids);
}

int ProcFiles::ReadName(DWORD id, char (&name)[MAX_PATH]) {
  ssize_t got = ReadNameFile(id, name);
  if (got < 0) return static_cast<int>(-got);
  // Completing a name cut short reads other files; no lock is needed.
  return FinishProcessName(proc_.Get(), id, static_cast<std::size_t>(got), name);
}

int ProcFiles::BearsName(DWORD id, LPCSTR name, bool& bears) {
  bears = false;
  char own[MAX_PATH];
  ssize_t got = ReadNameFile(id, own);
  if (got < 0) return static_cast<int>(-got);
  auto length = static_cast<std::size_t>(got);
  if (length > 0 && own[length - 1] == '\n') --length;
  if (length == kShortNameLength) {
    // A name cut short decides alone when the listed name does not begin
    // with it; else it must be completed to tell.
    for (std::size_t at = 0; at < length; ++at) {
      if (ToLowerAscii(own[at]) != ToLowerAscii(name[at])) return 0;
    }
  }
  int failure = FinishProcessName(proc_.Get(), id, length, own);
  if (failure != 0) return failure;
  bears = lstrcmpiA(own, name) == 0;
  return 0;
}

ssize_t ProcFiles::ReadNameFile(DWORD id, char (&name)[MAX_PATH]) {
  std::lock_guard lock(mutex_);
  auto kept = kept_.find(id);
  if (kept != kept_.end()) {
    ssize_t got = PreadRetrying(kept->second.Get(), name, sizeof name);
    if (got >= 0) return got;
    if (errno != ESRCH) return -errno;
    // The process it was opened for is gone; the id may name a new one.
    kept_.erase(kept);
  } else if (last_ && lastId_ == id) {
    ssize_t got = PreadRetrying(last_.Get(), name, sizeof name);
    if (got >= 0) return got;
    if (errno != ESRCH) return -errno;
    last_.Reset();
  }
  char path[32];
  char* end = std::to_chars(path, path + 10, id).ptr;
  std::memcpy(end, "/comm", 6);
  UniqueFd file(::openat(proc_.Get(), path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!file) return -errno;
  ++opened_;
  ssize_t got = ReadRetrying(file.Get(), name, sizeof name);
  if (got < 0) return -errno;
  if (kept_.size() < keepAtMost_) {
    try {
      kept_.emplace(id, std::move(file));
      return got;
    } catch (const std::bad_alloc&) {
      // Not kept: it is held as the last one read instead.
    }
  }
  last_ = std::move(file);
  lastId_ = id;
  return got;
}

std::size_t ProcFiles::KeptFiles() const {
  std::lock_guard lock(mutex_);
  return kept_.size();
}

std::size_t ProcFiles::OpenedFiles() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

}  // namespace kelvaron::platform::posix
