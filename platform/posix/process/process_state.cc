// The state of a process from /proc/PID/status. Each field is a line of its
// own, "Name:\tvalue"; a name with a line feed in it is shown escaped, so a
// field is found by its line's start.
#include "platform/process_state.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "platform/posix/common/read_retrying.h"
#include "platform/posix/common/unique_fd.h"
#include "platform/posix/process/process_status.h"

namespace kelvaron::platform {

namespace posix {
namespace {

// The signal masks are hexadecimal, bit N-1 standing for signal N.
constexpr std::uint64_t kSigkillBit = std::uint64_t{1} << (9 - 1);

// The value of the field called name (its colon included), without the tab
// before it; empty when no line holds that field.
std::string_view FieldValue(std::string_view status, std::string_view name) {
  while (!status.empty()) {
    const std::size_t lineEnd = status.find('\n');
    std::string_view line = status.substr(0, lineEnd);
    if (line.starts_with(name)) {
      line.remove_prefix(name.size());
      while (!line.empty() && (line.front() == '\t' || line.front() == ' ')) line.remove_prefix(1);
      return line;
    }
    if (lineEnd == std::string_view::npos) break;
    status.remove_prefix(lineEnd + 1);
  }
  return {};
}

bool SigkillPending(std::string_view mask) {
  std::uint64_t bits = 0;
  const auto [end, error] = std::from_chars(mask.data(), mask.data() + mask.size(), bits, 16);
  return error == std::errc{} && end != mask.data() && (bits & kSigkillBit) != 0;
}

}  // namespace

bool StatusTellsEnded(std::string_view status) {
  const std::string_view state = FieldValue(status, "State:");
  if (state.empty()) return false;
  if (state.front() == 'Z' || state.front() == 'X') return true;
  return SigkillPending(FieldValue(status, "ShdPnd:")) ||
         SigkillPending(FieldValue(status, "SigPnd:"));
}

}  // namespace posix

bool ProcessHasEnded(DWORD processId) {
  char path[32] = "/proc/";
  char* end = std::to_chars(path + 6, path + 16, processId).ptr;
  std::memcpy(end, "/status", 8);
  posix::UniqueFd file(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!file) return errno == ENOENT || errno == ESRCH;
  // The whole text is well within one page, and the kernel gives it in one
  // read.
  char text[4096];
  const ssize_t got = posix::ReadRetrying(file.Get(), text, sizeof text);
  if (got < 0) return errno == ESRCH;
  return posix::StatusTellsEnded(std::string_view(text, static_cast<std::size_t>(got)));
}

}  // namespace kelvaron::platform
