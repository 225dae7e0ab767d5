#include "platform/posix/module/resource_argument.h"

#include <cstdint>
#include <cstring>

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/module_services.h"

namespace kelvaron::platform::posix {
namespace {

// The id that "#" and decimal digits name; false for any other string.
bool ParseIdString(LPCSTR text, WORD& id) {
  if (text[0] != '#' || text[1] == '\0') return false;
  std::uint32_t value = 0;
  for (LPCSTR digit = text + 1; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return false;
    value = value * 10 + static_cast<std::uint32_t>(*digit - '0');
    if (value > 0xFFFF) return false;
  }
  id = static_cast<WORD>(value);
  return true;
}

}  // namespace

ResourceArgument::ResourceArgument(LPCSTR argument) {
  if (IsIntResource(argument)) {
    isId_ = true;
    id_ = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(argument));
    return;
  }
  if (ParseIdString(argument, id_)) {
    isId_ = true;
    return;
  }
  // Converted with its NUL, which is then dropped. Ill-formed UTF-8 turns
  // into replacement characters, which no resource name of ours holds.
  int units = MultiByteToWideChar(CP_ACP, 0, argument, -1, nullptr, 0);
  if (units <= 1) return;
  text_.resize(static_cast<std::size_t>(units));
  int written = MultiByteToWideChar(CP_ACP, 0, argument, -1, text_.data(), units);
  text_.resize(written > 0 ? static_cast<std::size_t>(written - 1) : 0);
}

}  // namespace kelvaron::platform::posix
