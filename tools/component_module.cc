#include "tools/component_module.h"

#include <filesystem>
#include <vector>

#include "kelvaron/product.h"
#include "platform/constants.h"
#include "platform/services.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

#if defined(_WIN32)
constexpr char kModuleName[] = "Kelvaron.DLL";
constexpr char kSeparators[] = "\\/";
#else
constexpr char kModuleName[] = "Kelvaron.so";
constexpr char kSeparators[] = "/";
#endif

// The full path of a loaded module; empty when it cannot be had whole.
std::string PathOf(HMODULE module) {
  std::vector<char> path(4096);
  const DWORD length =
      Modules().GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
  // A length equal to the buffer size means a truncated path, so 4095 characters is the longest
  // accepted.
  if (length == 0 || length >= path.size()) return {};
  return std::string(path.data(), length);
}

// The command's own folder with its separator; empty when it cannot be had.
std::string CommandFolder() {
  const std::string command = PathOf(nullptr);
  const std::size_t slash = command.find_last_of(kSeparators);
  if (slash == std::string::npos) return {};
  return command.substr(0, slash + 1);
}

bool FileIsThere(const std::string& path) {
  FileIdentity identity;
  return Modules().IdentifyFile(path.c_str(), &identity) == ERROR_SUCCESS;
}

}  // namespace

std::string ModuleBesideCommand() { return CommandFolder() + kModuleName; }

std::string InstalledModule() {
  const std::string folder = CommandFolder();
  if (folder.empty() || product::kInstalledModuleFromCommand[0] == '\0') return {};
  // Tidied by text alone (bin/../lib/...), as the path is shown and
  // registered; the file itself is asked whether it is there.
  const std::string path = std::filesystem::path(folder + product::kInstalledModuleFromCommand)
                               .lexically_normal()
                               .string();
  return FileIsThere(path) ? path : std::string();
}

std::string DefaultModule() {
  std::string beside = ModuleBesideCommand();
  if (FileIsThere(beside)) return beside;
  const std::string installed = InstalledModule();
  return installed.empty() ? beside : installed;
}

}  // namespace kelvaron::tools
