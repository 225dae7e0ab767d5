/*
 * Cuts a path at its backslashes into views, without copying, so the caller's string must outlive
 * names. After a refusal names may still hold the parts before the bad one.
 */
#include "platform/posix/registry/key_path.h"

#include "platform/constants.h"

namespace kelvaron::platform::posix::registry {

LONG SplitKeyPath(const char* path, std::vector<std::string_view>& names) {
  names.clear();
  if (path == nullptr) return ERROR_SUCCESS;
  const std::string_view whole(path);
  if (!whole.empty() && whole.front() == '\\') return ERROR_BAD_PATHNAME;
  std::size_t start = 0;
  while (start <= whole.size()) {
    std::size_t end = whole.find('\\', start);
    if (end == std::string_view::npos) end = whole.size();
    const std::string_view name = whole.substr(start, end - start);
    if (name.size() > kMaxKeyNameBytes) return ERROR_INVALID_PARAMETER;
    if (!name.empty()) names.push_back(name);
    // For "a\b" start goes 0, 2, 4 and passes the size of 3, which ends the loop.
    start = end + 1;
  }
  return ERROR_SUCCESS;
}

}  // namespace kelvaron::platform::posix::registry
