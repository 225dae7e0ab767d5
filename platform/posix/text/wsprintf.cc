// wsprintfA on Linux: the C library's formatting, with the cap that Windows
// puts on the output.
#include <cstdarg>
#include <cstdio>

#include "base/utf8.h"
#include "platform/question_box.h"

namespace kelvaron::platform {
namespace {

// Windows writes at most 1024 bytes, the NUL included.
constexpr int kBufferBytes = 1024;

}  // namespace

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  if (buffer == nullptr || format == nullptr) return 0;
  va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(buffer, kBufferBytes, format, arguments);
  va_end(arguments);
  if (length < 0) {
    buffer[0] = '\0';
    return 0;
  }
  if (length < kBufferBytes) return length;
  // Cut: end on a whole character rather than half of one.
  auto kept = static_cast<int>(base::WholeCharactersPrefix(buffer, kBufferBytes - 1));
  buffer[kept] = '\0';
  return kept;
}

}  // namespace kelvaron::platform
