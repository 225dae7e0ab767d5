/*
 * Copies the text from left to right in one pass, replacing each %NAME% for which lookup gives a
 * value. Inserted values are not scanned again, so a % inside one is plain text.
 */
#include "platform/posix/registry/expand_strings.h"

namespace kelvaron::platform::posix::registry {

std::string ExpandEnvironmentText(std::string_view text, VariableLookup lookup) {
  std::string expanded;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('%', at);
    if (open == std::string_view::npos) break;
    expanded.append(text.substr(at, open - at));
    const std::size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) {
      at = open;
      break;
    }
    const std::string name(text.substr(open + 1, close - open - 1));
    const char* value = name.empty() ? nullptr : lookup(name.c_str());
    if (value != nullptr) {
      expanded.append(value);
      at = close + 1;
    } else {
      // Not a reference: the first % stays, and the second may open one.
      expanded.append(text.substr(open, close - open));
      // For "50%a%PATH%" with a not set, "%a" is copied and the scan resumes at the second %,
      // which then opens %PATH%.
      at = close;
    }
  }
  expanded.append(text.substr(at));
  return expanded;
}

}  // namespace kelvaron::platform::posix::registry
