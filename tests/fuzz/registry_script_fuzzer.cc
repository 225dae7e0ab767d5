// Fuzz target for the registry script interpreter: any bytes, taken as a
// table of replacements and a script, expanded, then run in registration
// and in unregistration against a private store in memory, emptied after
// each input.
//
// The input is the table, one NAME=TEXT a line (UTF-8), then a NUL, then the
// script; without a NUL it is all script and the table is empty.
//
// `make fuzz` builds it in build/fuzz (tests/fuzz/CMakeLists.txt) and runs it
// with its seeds; by hand, once it is built:
//   build/fuzz/bin/registry_script_fuzzer -max_total_time=60 CORPUS_FOLDER
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/services.h"
#include "registration/registry_tree.h"
#include "registration/replacement_table.h"
#include "registration/script_parser.h"

namespace kelvaron::registration {
namespace {

using namespace platform;

std::vector<OLECHAR> Wide(const std::string& text) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::vector<OLECHAR> wide(static_cast<std::size_t>(units > 0 ? units : 1), 0);
  if (units > 0) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), units);
  return wide;
}

void FillTable(ReplacementTable& table, const std::string& lines) {
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    const std::string line = lines.substr(start, end - start);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) {
      static_cast<void>(
          table.Insert(Wide(line.substr(0, equals)).data(), Wide(line.substr(equals + 1)).data()));
    }
    start = end + 1;
  }
}

// Removes what a run left under each root key, its values included, so that
// every input starts on an empty store.
void Empty(RegistryServices& store) {
  for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS,
                    HKEY_CURRENT_CONFIG}) {
    char name[256];
    DWORD size = sizeof name;
    while (store.RegEnumKeyExA(root, 0, name, &size, nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS) {
      if (DeleteKeyTree(root, name) != ERROR_SUCCESS) std::abort();
      size = sizeof name;
    }
    // Value names may be longer than key names.
    static char value[16384];
    size = sizeof value;
    while (store.RegEnumValueA(root, 0, value, &size, nullptr, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS) {
      if (store.RegDeleteValueA(root, value) != ERROR_SUCCESS) std::abort();
      size = sizeof value;
    }
  }
}

}  // namespace
}  // namespace kelvaron::registration

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvaron::platform;
  using namespace kelvaron::registration;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string lines = nul == std::string::npos ? "" : input.substr(0, nul);
  const std::string script = nul == std::string::npos ? input : input.substr(nul + 1);

  static posix::registry::SqliteRegistryServices store(":memory:");
  Services services{};
  services.registry = &store;
  const ScopedServices inPlace(services);

  ReplacementTable table;
  FillTable(table, lines);
  {
    ScriptParser parser(table);
    LPSTR expanded = nullptr;
    if (SUCCEEDED(parser.ExpandReplacements(script.c_str(), &expanded))) {
      static_cast<void>(lstrlenA(expanded));
    }
    Tasks().CoTaskMemFree(expanded);
  }
  for (const ScriptMode mode :
       {ScriptMode::kRegister, ScriptMode::kUnregister, ScriptMode::kUnregister}) {
    ScriptParser parser(table);
    static_cast<void>(parser.RunScript(script.c_str(), mode));
  }
  static_cast<void>(table.Reset());
  Empty(store);
  return 0;
}
