/*
 * Converts a wide string in two passes, one that measures and one that writes, and replaces the
 * held text only when both succeed.
 */
#include "survey/ansi_argument.h"

#include <utility>

#include "platform/allocator.h"
#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/scoped_handles.h"

namespace kelvaron::survey {

using namespace platform;

bool AnsiArgument::Convert(BSTR text) {
  const int units = lstrlenW(text);
  int bytes = 0;
  // WideCharToMultiByte fails for a length of 0, so an empty text skips both calls and becomes a
  // lone NUL.
  if (units > 0) {
    bytes = WideCharToMultiByte(CP_ACP, 0, text, units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return false;
  }
  MemoryBlock<char> buffer(static_cast<char*>(Memory().Allocate(static_cast<SIZE_T>(bytes) + 1)));
  if (!buffer) return false;
  if (units > 0 &&
      WideCharToMultiByte(CP_ACP, 0, text, units, buffer.Get(), bytes, nullptr, nullptr) != bytes) {
    return false;
  }
  buffer.Get()[bytes] = '\0';
  text_ = std::move(buffer);
  return true;
}

}  // namespace kelvaron::survey
