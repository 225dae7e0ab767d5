// Keys that writers change while an export reads their parent, for the
// tests that an export is one reading of the registry: untouched keys, each
// with a value and a sub-key, and beside each of them keys that writers
// make and remove again, so that every listing by index shifts under a
// reader that is not one reading.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "platform/constants.h"
#include "platform/registry_services.h"
#include "platform/scoped_key.h"
#include "tools/registry/registry_export.h"

namespace kelvaron::fakes::export_race {

using namespace platform;

inline constexpr int kUntouched = 20;

inline std::string UntouchedName(int index) {
  char name[8];
  std::snprintf(name, sizeof name, "T%02d", index);
  return name;
}

inline LONG MakeKey(RegistryServices& registry, const std::string& path, const char* value) {
  ScopedKey key(registry);
  LONG result = registry.RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                         KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr);
  if (result != ERROR_SUCCESS) return result;
  const std::string data = std::string(value) + '\0';
  return registry.RegSetValueExA(key.Get(), "v", 0, REG_SZ,
                                 reinterpret_cast<const BYTE*>(data.data()),
                                 static_cast<DWORD>(data.size()));
}

// HKCU\parent\Txx with a value and the sub-key Inner, for each xx.
inline LONG MakeUntouched(RegistryServices& registry, const std::string& parent) {
  for (int i = 0; i < kUntouched; ++i) {
    const std::string path = parent + "\\" + UntouchedName(i);
    LONG result = MakeKey(registry, path, "kept");
    if (result == ERROR_SUCCESS) result = MakeKey(registry, path + "\\Inner", "kept");
    if (result != ERROR_SUCCESS) return result;
  }
  return ERROR_SUCCESS;
}

// One writer's work: rounds times, beside each untouched key and before
// them all, a key of its own made and removed again, each a change alone.
// Before each, pace (when given) may hold the writer back, or end its work.
inline LONG Churn(RegistryServices& registry, const std::string& parent, int writer, int rounds,
                  const std::function<bool()>& pace = {}) {
  for (int round = 0; round < rounds; ++round) {
    for (int i = -1; i < kUntouched; ++i) {
      if (pace && !pace()) return ERROR_SUCCESS;
      std::string path = parent + "\\";
      path += i < 0 ? std::string("A") : UntouchedName(i);
      path += "-" + std::to_string(writer);
      LONG result = MakeKey(registry, path, "churned");
      if (result == ERROR_SUCCESS) result = registry.RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
      if (result != ERROR_SUCCESS) return result;
    }
  }
  return ERROR_SUCCESS;
}

inline std::size_t Occurrences(const std::string& text, const std::string& line) {
  std::size_t count = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
    ++count;
  }
  return count;
}

// "" when an export of HKCU\parent holds each untouched key's section, and
// its sub-key's, exactly once; else which did not, and how often they came.
inline std::string Misses(const std::string& text, const std::string& parent) {
  std::string misses;
  for (int i = 0; i < kUntouched; ++i) {
    const std::string section = "\n[HKEY_CURRENT_USER\\" + parent + "\\" + UntouchedName(i);
    for (const std::string& line : {section + "]\n\"v\"=\"kept\"\n", section + "\\Inner]\n"}) {
      const std::size_t count = Occurrences(text, line);
      if (count != 1) misses += line.substr(1, line.find(']')) + " " + std::to_string(count) + "x ";
    }
  }
  return misses;
}

// One export of HKCU\parent while the writers run: "" when it holds each
// untouched key once (whole counted), or when, where refusals are allowed,
// it failed for a key that kept moving; else what went wrong.
inline std::string ExportWhileWritten(RegistryServices& registry, const std::string& parent,
                                      bool refusals, int& whole) {
  std::string text, error;
  tools::ExportNotes notes;
  const LONG result =
      tools::ExportRegistry(registry, "HKEY_CURRENT_USER\\" + parent, text, notes, error);
  if (result == ERROR_CANTREAD && refusals) return "";
  if (result != ERROR_SUCCESS) return error + " failed with " + std::to_string(result);
  ++whole;
  return Misses(text, parent);
}

}  // namespace kelvaron::fakes::export_race
