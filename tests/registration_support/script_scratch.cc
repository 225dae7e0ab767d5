/*
 * Builds registry rows under one scratch key, writes them, reads them back and runs registration
 * scripts against them. The row builders turn short paths into full ones, so rows handed to Plant
 * compare directly with those ScratchRows returns. The fixture calls ResetScratch before each test
 * and RemoveScratch after it. Registry access goes through the services in force, so a test that
 * replaces them must do so before it plants rows or runs a script.
 */
#include "tests/registration_support/script_scratch.h"

#include "platform/constants.h"
#include "platform/scoped_key.h"
#include "platform/services.h"
#include "registration/registry_tree.h"
#include "registration/script_parser.h"

namespace kelvaron::fakes {

using namespace platform;

namespace {

// An empty path gives the scratch key itself, with no trailing backslash; "A\\B" gives
// "Software\\KelvaronScriptTests\\A\\B".
std::string FullPath(const std::string& path) {
  return path.empty() ? kScratchPath : std::string(kScratchPath) + "\\" + path;
}

RegistryRow ValueRow(const std::string& path, const std::string& name, DWORD type,
                     const std::string& bytes) {
  return RegistryRow{FullPath(path), name, type, bytes};
}

}  // namespace

std::string InScratch(const std::string& body) {
  return "HKCU\r\n{\r\n\tNoRemove Software\r\n\t{\r\n\t\tNoRemove "
         "KelvaronScriptTests\r\n\t\t{\r\n" +
         body + "\r\n\t\t}\r\n\t}\r\n}\r\n";
}

// The absent value marks a row for the key alone. An empty name would instead mean the key's
// default value.
RegistryRow Key(const std::string& path) { return RegistryRow{FullPath(path), {}, 0, {}}; }

RegistryRow Sz(const std::string& path, const std::string& name, const std::string& text) {
  // The stored data counts the terminating null, so "ab" becomes three bytes.
  return ValueRow(path, name, REG_SZ, text + '\0');
}

RegistryRow Dword(const std::string& path, const std::string& name, DWORD number) {
  // Lowest byte first, whatever the host's order: 0x10 becomes 10 00 00 00.
  const char bytes[4] = {static_cast<char>(number), static_cast<char>(number >> 8),
                         static_cast<char>(number >> 16), static_cast<char>(number >> 24)};
  return ValueRow(path, name, REG_DWORD, std::string(bytes, 4));
}

RegistryRow Binary(const std::string& path, const std::string& name, const std::string& bytes) {
  return ValueRow(path, name, REG_BINARY, bytes);
}

void Plant(const std::vector<RegistryRow>& rows) {
  for (const RegistryRow& row : rows) {
    ScopedKey key(Registry());
    // Creating a key that exists just opens it, so several rows may share one key. A failed ASSERT
    // leaves Plant only; the calling test goes on.
    ASSERT_EQ(Registry().RegCreateKeyExA(HKEY_CURRENT_USER, row.key.c_str(), 0, nullptr, 0,
                                         KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr),
              ERROR_SUCCESS)
        << row;
    if (!row.value.has_value()) continue;
    ASSERT_EQ(Registry().RegSetValueExA(key.Get(), row.value->c_str(), 0, row.type,
                                        reinterpret_cast<const BYTE*>(row.data.data()),
                                        static_cast<DWORD>(row.data.size())),
              ERROR_SUCCESS)
        << row;
  }
}

std::vector<RegistryRow> ScratchRows() {
  std::vector<RegistryRow> rows = ReadRegistryRows(Registry(), HKEY_CURRENT_USER, kScratchPath);
  // Drops just the row of the scratch key itself; values set directly on it stay in the result.
  std::erase_if(rows, [](const RegistryRow& row) {
    return row.key == kScratchPath && !row.value.has_value();
  });
  return rows;
}

namespace {

// Removes the scratch key's tree one level at a time, each key opened from
// its parent, so that no path grows longer than the registry takes.
void RemoveScratch() {
  ScopedKey software(Registry());
  if (Registry().RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_ALL_ACCESS,
                               software.Receive()) != ERROR_SUCCESS) {
    return;
  }
  static_cast<void>(registration::DeleteKeyTree(software.Get(), "KelvaronScriptTests"));
}

}  // namespace

void ResetScratch() {
  RemoveScratch();
  Plant({Key("")});
}

HRESULT RunText(const std::string& script, ScriptMode mode,
                const registration::ReplacementTable* table,
                const registration::RemovalScope* scope) {
  const registration::ReplacementTable empty;
  registration::ScriptParser parser(table != nullptr ? *table : empty);
  parser.SetRemovalScope(scope);
  return parser.RunScript(script.c_str(), mode);
}

std::u16string BuiltModulePath() {
  char program[1024] = {};
  const DWORD length = Modules().GetModuleFileNameA(nullptr, program, sizeof program);
  std::string path(program, length);
  // Keeps the folder with its separator: "/b/tests" becomes "/b/". With no separator, npos + 1
  // wraps to 0 and the bare module name is left.
  path.resize(path.find_last_of("\\/") + 1);
#if defined(_WIN32)
  path += "Kelvaron.DLL";
#else
  path += "Kelvaron.so";
#endif
  return std::u16string(path.begin(), path.end());
}

void ScriptScratch::TearDown() { RemoveScratch(); }

}  // namespace kelvaron::fakes
