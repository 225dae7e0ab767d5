// wsprintfA of the platform: user32's formatter.
#include <windows.h>

#include <cstdarg>

#include "platform/question_box.h"

namespace kelvaron::platform {

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int const written = ::wvsprintfA(buffer, format, arguments);
  va_end(arguments);
  // The formatter stops at 1024 bytes, the NUL included; when it stops
  // there, Wine counts the NUL too. The count never includes it here.
  constexpr int kLongestText = 1023;
  return written > kLongestText ? kLongestText : written;
}

}  // namespace kelvaron::platform
