#include "tools/component_module.h"

#include <vector>

#include "platform/services.h"
#include "platform/system_kind.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

// The full path of a loaded module; empty when it cannot be had whole.
std::string PathOf(HMODULE module) {
  std::vector<char> path(4096);
  const DWORD length =
      Modules().GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return {};
  return std::string(path.data(), length);
}

}  // namespace

std::string ModuleBesideCommand() {
  const std::string command = PathOf(nullptr);
  const std::size_t slash = command.find_last_of(kPathSeparators);
  if (slash == std::string::npos) return kComponentModuleName;
  return command.substr(0, slash + 1) + kComponentModuleName;
}

}  // namespace kelvaron::tools
