#include "platform/posix/runtime/registration/registry_strings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/constants.h"
#include "platform/scoped_key.h"

namespace kelvaron::runtime {

using namespace platform;

LONG CreateRegistryKey(RegistryServices& registry, HKEY root, const std::string& path) {
  ScopedKey key(registry);
  return registry.RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_WRITE, nullptr, key.Receive(), nullptr);
}

LONG WriteRegistryString(RegistryServices& registry, HKEY root, const std::string& path,
                         const char* name, std::string_view text) {
  ScopedKey key(registry);
  LONG result = registry.RegCreateKeyExA(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_WRITE, nullptr, key.Receive(), nullptr);
  if (result != ERROR_SUCCESS) return result;
  // The platform's strings are kept with their NUL.
  std::string data(text);
  return registry.RegSetValueExA(key.Get(), name, 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(data.c_str()),
                                 static_cast<DWORD>(data.size() + 1));
}

LONG ReadRegistryString(RegistryServices& registry, HKEY root, const std::string& path,
                        const char* name, std::string* text, bool expand) {
  // Asked for REG_SZ, RegGetValueA gives a REG_EXPAND_SZ expanded; without
  // expanding, such a value is of another type.
  const DWORD types = RRF_RT_REG_SZ | (expand ? 0 : RRF_NOEXPAND);
  std::vector<char> buffer(128);
  for (;;) {
    DWORD size = static_cast<DWORD>(buffer.size());
    const LONG result =
        registry.RegGetValueA(root, path.c_str(), name, types, nullptr, buffer.data(), &size);
    if (result == ERROR_MORE_DATA) {
      // The size needed, or more when the value grew meanwhile.
      buffer.resize(std::max<std::size_t>(size, buffer.size() * 2));
      continue;
    }
    if (result != ERROR_SUCCESS) return result;
    // RegGetValueA always ends the text with a NUL; it stops there.
    text->assign(buffer.data(), ::strnlen(buffer.data(), size));
    return ERROR_SUCCESS;
  }
}

}  // namespace kelvaron::runtime
