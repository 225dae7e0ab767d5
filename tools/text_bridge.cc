/*
 * Converts text in both directions with two calls each, the first for the length and the second
 * for the text; a failed length call gives nullptr or empty text.
 */
#include "tools/text_bridge.h"

#include <vector>

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/services.h"

namespace kelvaron::tools {

using namespace platform;

BSTR MakeAutomationString(const std::string& ansi) {
  // The length -1 makes the count include the terminator, which SysAllocString needs to find the
  // end. The caller owns the string returned.
  const int units = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
  if (units <= 0) return nullptr;
  std::vector<OLECHAR> wide(static_cast<std::size_t>(units));
  if (MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide.data(), units) != units) {
    return nullptr;
  }
  return Strings().SysAllocString(wide.data());
}

std::string FromAutomationString(BSTR text, UINT codePage) {
  const int units = static_cast<int>(Strings().SysStringLen(text));
  if (units == 0) return {};
  // The string's own length is passed, so a NUL inside it is converted too and no terminator is
  // counted.
  const int bytes = WideCharToMultiByte(codePage, 0, text, units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, 0, text, units, out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace kelvaron::tools
