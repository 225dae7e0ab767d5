#include "platform/posix/process/process_name.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "base/utf8.h"
#include "platform/posix/common/read_retrying.h"
#include "platform/posix/common/unique_fd.h"

namespace kelvaron::platform::posix {
namespace {

constexpr std::string_view kDeletedMark = " (deleted)";

// The path "<id>/" relative to /proc, with room for the longest leaf name
// read here after it.
class ProcessPath {
 public:
  explicit ProcessPath(DWORD id) {
    leaf_ = std::to_chars(text_, text_ + 10, id).ptr;
    *leaf_++ = '/';
  }
  const char* With(std::string_view leaf) {
    std::memcpy(leaf_, leaf.data(), leaf.size());
    leaf_[leaf.size()] = '\0';
    return text_;
  }

 private:
  char text_[32];
  char* leaf_;
};

// One open, one read and one close. Gives the bytes read, or -1.
ssize_t ReadSmallFile(int procFd, const char* path, char* buffer, std::size_t size) {
  UniqueFd file(::openat(procFd, path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!file) return -1;
  return ReadRetrying(file.Get(), buffer, size);
}

void CopyName(std::string_view source, char (&name)[MAX_PATH]) {
  std::size_t length = source.size() < kLongestExeName ? source.size() : kLongestExeName;
  if (length < source.size()) length = base::WholeCharactersPrefix(source.data(), length);
  std::memmove(name, source.data(), length);
  name[length] = '\0';
}

// A failure that says something of the process (gone, not ours to read)
// rather than of this one's resources.
bool SaysProcessIsOutOfReach(int error) {
  return error == ENOENT || error == ESRCH || error == EACCES || error == EPERM;
}

// Replaces the short name with a longer one that begins with it, if the
// program's file or argv[0] has one. Gives 0 or the errno value of a failure
// for want of a resource.
int CompleteShortName(int procFd, ProcessPath& path, char (&name)[MAX_PATH]) {
  std::string_view shortName(name, kShortNameLength);
  char text[4096];
  ssize_t linkLength = ::readlinkat(procFd, path.With("exe"), text, sizeof text);
  if (linkLength > 0 && static_cast<std::size_t>(linkLength) < sizeof text) {
    std::string_view base = BaseNameOfExeLink({text, static_cast<std::size_t>(linkLength)});
    if (ExtendsShortName(base, shortName)) {
      CopyName(base, name);
      return 0;
    }
  } else if (linkLength < 0 && errno == ENOENT) {
    // No program file: a kernel thread, or a process whose memory is gone.
    // Either has an empty command line as well.
    return 0;
  } else if (linkLength < 0 && !SaysProcessIsOutOfReach(errno)) {
    return errno;
  }
  ssize_t got = ReadSmallFile(procFd, path.With("cmdline"), text, sizeof text);
  if (got < 0) return SaysProcessIsOutOfReach(errno) ? 0 : errno;
  if (got == 0) return 0;
  auto length = static_cast<std::size_t>(got);
  std::string_view base = BaseNameOfArgv0({text, length}, length < sizeof text);
  if (ExtendsShortName(base, shortName)) CopyName(base, name);
  return 0;
}

}  // namespace

std::string_view BaseNameOfExeLink(std::string_view link) {
  if (link.ends_with(kDeletedMark)) link.remove_suffix(kDeletedMark.size());
  std::size_t slash = link.rfind('/');
  return slash == std::string_view::npos ? link : link.substr(slash + 1);
}

std::string_view BaseNameOfArgv0(std::string_view cmdline, bool whole) {
  std::size_t end = cmdline.find('\0');
  if (end == std::string_view::npos) {
    if (!whole) return {};
    end = cmdline.size();
  }
  std::string_view argv0 = cmdline.substr(0, end);
  std::size_t slash = argv0.rfind('/');
  return slash == std::string_view::npos ? argv0 : argv0.substr(slash + 1);
}

bool ExtendsShortName(std::string_view candidate, std::string_view shortName) {
  return !shortName.empty() && candidate.starts_with(shortName);
}

int FinishProcessName(int procFd, DWORD id, std::size_t length, char (&name)[MAX_PATH]) {
  if (length > sizeof name) length = sizeof name;
  if (length > 0 && name[length - 1] == '\n') --length;
  if (length > kLongestExeName) length = base::WholeCharactersPrefix(name, kLongestExeName);
  name[length] = '\0';
  if (length != kShortNameLength) return 0;
  ProcessPath path(id);
  return CompleteShortName(procFd, path, name);
}

}  // namespace kelvaron::platform::posix
