#include "survey/ansi_argument.h"

#include "platform/allocator.h"
#include "platform/ansi_text.h"
#include "platform/constants.h"

namespace kelvaron::survey {

using namespace platform;

AnsiArgument::~AnsiArgument() {
  if (text_ != nullptr) Memory().Free(text_);
}

bool AnsiArgument::Convert(BSTR text) {
  const int units = lstrlenW(text);
  int bytes = 0;
  if (units > 0) {
    bytes = WideCharToMultiByte(CP_ACP, 0, text, units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return false;
  }
  auto* buffer = static_cast<char*>(Memory().Allocate(static_cast<SIZE_T>(bytes) + 1));
  if (buffer == nullptr) return false;
  if (units > 0 &&
      WideCharToMultiByte(CP_ACP, 0, text, units, buffer, bytes, nullptr, nullptr) != bytes) {
    Memory().Free(buffer);
    return false;
  }
  buffer[bytes] = '\0';
  if (text_ != nullptr) Memory().Free(text_);
  text_ = buffer;
  return true;
}

}  // namespace kelvaron::survey
