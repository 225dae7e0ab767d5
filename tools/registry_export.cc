#include "tools/registry_export.h"

#include <algorithm>
#include <vector>

#include "platform/constants.h"
#include "platform/scoped_key.h"
#include "tools/reg_file_format.h"
#include "tools/registry_roots.h"
#include "tools/registry_text.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

class Exporter {
 public:
  Exporter(RegistryServices& registry, std::string& text, std::string& skipped, std::string& error)
      : registry_(registry), text_(text), skipped_(skipped), error_(error) {}

  // Writes key, called name (the full name, ANSI), and its sub-keys.
  LONG Tree(HKEY key, const std::string& name) {
    if (name.find_first_of("\r\n") != std::string::npos) {
      error_ = "a key name holds a line break, which a .reg file cannot: " + AnsiToUtf8(name);
      return ERROR_INVALID_DATA;
    }
    DWORD subKeys = 0, longestSubKey = 0, values = 0, longestName = 0, longestData = 0;
    LONG result =
        registry_.RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subKeys, &longestSubKey,
                                   nullptr, &values, &longestName, &longestData, nullptr, nullptr);
    if (result != ERROR_SUCCESS) return Failed(result, "reading", name);
    text_ += "[" + AnsiToUtf8(name) + "]\n";
    if ((result = Values(key, name, longestName, longestData)) != ERROR_SUCCESS) return result;
    text_ += "\n";

    std::vector<std::string> children;
    std::vector<char> buffer(longestSubKey + 1);
    for (DWORD index = 0;; ++index) {
      DWORD size = static_cast<DWORD>(buffer.size());
      result = registry_.RegEnumKeyExA(key, index, buffer.data(), &size, nullptr, nullptr, nullptr,
                                       nullptr);
      if (result == ERROR_NO_MORE_ITEMS) break;
      if (result == ERROR_MORE_DATA) {
        // A longer name came meanwhile.
        buffer.resize(buffer.size() * 2);
        --index;
        continue;
      }
      if (result != ERROR_SUCCESS) return Failed(result, "listing", name);
      children.emplace_back(buffer.data(), size);
    }
    for (const std::string& child : children) {
      ScopedKey opened(registry_);
      result = registry_.RegOpenKeyExA(key, child.c_str(), 0, KEY_READ, opened.receive());
      if (result == ERROR_ACCESS_DENIED) {
        skipped_ += AnsiToUtf8(name + "\\" + child) + "\n";
        continue;
      }
      // Deleted meanwhile: it is simply not there.
      if (result == ERROR_FILE_NOT_FOUND) continue;
      if (result != ERROR_SUCCESS) return Failed(result, "opening", name + "\\" + child);
      if ((result = Tree(opened.get(), name + "\\" + child)) != ERROR_SUCCESS) return result;
    }
    return ERROR_SUCCESS;
  }

 private:
  LONG Values(HKEY key, const std::string& name, DWORD longestName, DWORD longestData) {
    std::vector<char> valueName(longestName + 1);
    std::string data(longestData, '\0');
    for (DWORD index = 0;; ++index) {
      DWORD nameSize = static_cast<DWORD>(valueName.size());
      DWORD dataSize = static_cast<DWORD>(data.size());
      DWORD type = REG_NONE;
      const LONG result =
          registry_.RegEnumValueA(key, index, valueName.data(), &nameSize, nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.data()), &dataSize);
      if (result == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
      if (result == ERROR_MORE_DATA) {
        // A longer value came meanwhile.
        valueName.resize(valueName.size() * 2);
        data.resize(std::max<std::size_t>(data.size() * 2, dataSize));
        --index;
        continue;
      }
      if (result != ERROR_SUCCESS) return Failed(result, "reading the values of", name);
      const std::string_view valueText(valueName.data(), nameSize);
      if (valueText.find_first_of("\r\n") != std::string_view::npos) {
        error_ = "a value name holds a line break, which a .reg file cannot: " +
                 AnsiToUtf8(name + "\\" + std::string(valueText));
        return ERROR_INVALID_DATA;
      }
      text_ += FormatRegValue(valueText, type, data.substr(0, dataSize)) + "\n";
    }
  }

  LONG Failed(LONG result, const char* doing, const std::string& name) {
    error_ = std::string(doing) + " " + AnsiToUtf8(name);
    return result;
  }

  RegistryServices& registry_;
  std::string& text_;
  std::string& skipped_;
  std::string& error_;
};

}  // namespace

LONG ExportRegistry(RegistryServices& registry, const std::string& keyName, std::string& text,
                    std::string& skipped, std::string& error) {
  text = std::string(kRegFileHeader) + "\n\n";
  Exporter exporter(registry, text, skipped, error);
  if (keyName.empty()) {
    for (const RootKey& root : RootKeys()) {
      const LONG result = exporter.Tree(root.key, root.name);
      if (result != ERROR_SUCCESS) return result;
    }
    return ERROR_SUCCESS;
  }
  std::string path;
  const RootKey* root = SplitKeyName(keyName, path);
  if (root == nullptr) {
    error = "no such root key in " + keyName;
    return ERROR_BAD_PATHNAME;
  }
  const std::string ansiPath = Utf8ToAnsi(path);
  ScopedKey key(registry);
  const LONG opened =
      registry.RegOpenKeyExA(root->key, ansiPath.c_str(), 0, KEY_READ, key.receive());
  if (opened != ERROR_SUCCESS) {
    error = "opening " + keyName;
    return opened;
  }
  // The key under its full name, root key spelt out.
  std::string name = root->name;
  if (!ansiPath.empty()) name += "\\" + ansiPath;
  while (!name.empty() && name.back() == '\\') name.pop_back();
  return exporter.Tree(key.get(), name);
}

}  // namespace kelvaron::tools
