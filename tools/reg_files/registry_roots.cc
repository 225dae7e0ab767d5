#include "tools/reg_files/registry_roots.h"

#include "platform/constants.h"

namespace kelvaron::tools {
namespace {

bool SameAsciiName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

const std::vector<RootKey>& RootKeys() {
  using namespace platform;
  static const std::vector<RootKey> roots = {
      {HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT", "HKCR"},
      {HKEY_CURRENT_USER, "HKEY_CURRENT_USER", "HKCU"},
      {HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", "HKLM"},
      {HKEY_USERS, "HKEY_USERS", "HKU"},
      {HKEY_CURRENT_CONFIG, "HKEY_CURRENT_CONFIG", "HKCC"},
  };
  return roots;
}

const RootKey* SplitKeyName(std::string_view fullName, std::string& path) {
  const std::size_t slash = fullName.find('\\');
  const std::string_view rootName = fullName.substr(0, slash);
  for (const RootKey& root : RootKeys()) {
    if (SameAsciiName(rootName, root.name) || SameAsciiName(rootName, root.shortName)) {
      path = slash == std::string_view::npos ? "" : std::string(fullName.substr(slash + 1));
      return &root;
    }
  }
  return nullptr;
}

}  // namespace kelvaron::tools
