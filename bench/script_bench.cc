// script_bench: a registry script of 10,000 keys in nested blocks, each key
// with a default and a named value, registered and unregistered by our
// interpreter against our registry store on Linux (a file, each call its own
// durable transaction); beside it, in the same run, the same keys imported
// from a .reg file by Wine's `reg import` and removed by `reg delete`, in a
// Wine prefix. Prints the times and their ratios. Target: registering takes
// at most the time of the import.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/median_timer.h"
#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/services.h"
#include "registration/replacement_table.h"
#include "registration/script_parser.h"

namespace {

using namespace kelvaron::platform;
using kelvaron::bench::Median;
using kelvaron::platform::posix::registry::SqliteRegistryServices;
using kelvaron::registration::ReplacementTable;
using kelvaron::registration::ScriptMode;
using kelvaron::registration::ScriptParser;

constexpr int kGroups = 100;
// Each group is a key too: 100 groups of 99 keys and themselves.
constexpr int kKeysPerGroup = 99;
constexpr int kRounds = 3;

std::string Script() {
  std::string text =
      "HKCU\r\n{\r\n\tNoRemove Software\r\n\t{\r\n\t\tKelvaronScriptBench\r\n\t\t{\r\n";
  for (int g = 0; g < kGroups; ++g) {
    text += "\t\t\tG" + std::to_string(g) + " = s 'group " + std::to_string(g) + "'\r\n\t\t\t{\r\n";
    text += "\t\t\t\tval Number = d " + std::to_string(g) + "\r\n";
    for (int k = 0; k < kKeysPerGroup; ++k) {
      text += "\t\t\t\tK" + std::to_string(k) + " = s 'key " + std::to_string(k) +
              "' { val Number = d " + std::to_string(k) + " }\r\n";
    }
    text += "\t\t\t}\r\n";
  }
  return text + "\t\t}\r\n\t}\r\n}\r\n";
}

std::string Dword(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(number));
  return text;
}

std::string RegFile() {
  std::string text = "REGEDIT4\r\n\r\n";
  const std::string root = "[HKEY_CURRENT_USER\\Software\\KelvaronScriptBench";
  text += root + "]\r\n\r\n";
  for (int g = 0; g < kGroups; ++g) {
    const std::string group = root + "\\G" + std::to_string(g);
    text += group + "]\r\n@=\"group " + std::to_string(g) + "\"\r\n\"Number\"=dword:" + Dword(g) +
            "\r\n\r\n";
    for (int k = 0; k < kKeysPerGroup; ++k) {
      text += group + "\\K" + std::to_string(k) + "]\r\n@=\"key " + std::to_string(k) +
              "\"\r\n\"Number\"=dword:" + Dword(k) + "\r\n\r\n";
    }
  }
  return text;
}

bool RunScript(const std::string& script, ScriptMode mode) {
  const ReplacementTable table;
  ScriptParser parser(table);
  const HRESULT hr = parser.RunScript(script.c_str(), mode);
  if (hr != S_OK) std::fprintf(stderr, "script_bench: the run failed with 0x%08X\n", hr);
  return hr == S_OK;
}

// The keys under the bench key, to check that each side did the whole work.
DWORD KeysBelow(RegistryServices& registry) {
  HKEY bench = nullptr;
  if (registry.RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\KelvaronScriptBench", 0, KEY_READ,
                             &bench) != ERROR_SUCCESS) {
    return 0;
  }
  DWORD total = 0;
  char name[256];
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof name;
    if (registry.RegEnumKeyExA(bench, i, name, &size, nullptr, nullptr, nullptr, nullptr) != 0) {
      break;
    }
    HKEY group = nullptr;
    DWORD subKeys = 0;
    if (registry.RegOpenKeyExA(bench, name, 0, KEY_READ, &group) == 0) {
      registry.RegQueryInfoKeyA(group, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, nullptr);
      registry.RegCloseKey(group);
    }
    total += 1 + subKeys;
  }
  registry.RegCloseKey(bench);
  return total;
}

bool WineIsThere() { return std::system("command -v wine >/dev/null 2>&1") == 0; }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

int main() {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/kelvaron-script-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path folder = pattern;
  const std::string script = Script();

  std::vector<double> registering, unregistering;
  {
    SqliteRegistryServices store((folder / "registry.db").string());
    Services services{};
    services.registry = &store;
    const ScopedServices inPlace(services);
    for (int round = 0; round < kRounds; ++round) {
      bool ok = true;
      auto registerAll = [&] { ok = RunScript(script, ScriptMode::kRegister) && ok; };
      auto unregisterAll = [&] { ok = RunScript(script, ScriptMode::kUnregister) && ok; };
      registering.push_back(kelvaron::bench::SecondsOf(registerAll));
      if (KeysBelow(store) != kGroups * (kKeysPerGroup + 1)) ok = false;
      unregistering.push_back(kelvaron::bench::SecondsOf(unregisterAll));
      if (KeysBelow(store) != 0) ok = false;
      if (!ok) {
        std::fprintf(stderr, "script_bench: the script did not leave the keys it should\n");
        return 1;
      }
    }
  }
  // The same against a store in memory: the interpreter and the store's
  // statements without the file's locks and writes.
  double memorySeconds = 0;
  {
    SqliteRegistryServices store(":memory:");
    Services services{};
    services.registry = &store;
    const ScopedServices inPlace(services);
    bool ok = true;
    auto registerAll = [&] { ok = RunScript(script, ScriptMode::kRegister) && ok; };
    memorySeconds = kelvaron::bench::SecondsOf(registerAll);
    if (!ok) return 1;
  }
  const double registerSeconds = Median(registering);
  const double unregisterSeconds = Median(unregistering);
  std::printf("10,000 keys with two values each, in nested blocks\n");
  std::printf("  script, register  (our store, file): %8.3f s\n", registerSeconds);
  std::printf("  script, unregister (our store, file): %8.3f s\n", unregisterSeconds);
  std::printf("  script, register  (store in memory): %8.3f s\n", memorySeconds);

  if (!WineIsThere()) {
    std::printf("  wine is not installed: the reg import half is skipped\n");
    fs::remove_all(folder);
    return 0;
  }
  const std::string regFile = (folder / "keys.reg").string();
  std::ofstream(regFile, std::ios::binary) << RegFile();
  // The build's own prefix when it is made, else one of this run's.
  const fs::path buildPrefix = fs::path(KELVARON_SOURCE_DIR) / "build/win32/wineprefix";
  const std::string prefix = fs::exists(buildPrefix / ".kelvaron-prefix-ready")
                                 ? buildPrefix.string()
                                 : (folder / "wineprefix").string();
  const std::string wine =
      "KELVARON_WINEPREFIX=" + Quoted(prefix) + " " KELVARON_SOURCE_DIR "/cmake/wine-run.sh ";
  std::string windowsFile = "Z:" + regFile;
  for (char& c : windowsFile) {
    if (c == '/') c = '\\';
  }
  const std::string quiet = " >/dev/null 2>&1";
  const std::string wakeUp = wine + "cmd /c exit 0" + quiet;
  const std::string import = wine + "reg import " + Quoted(windowsFile) + quiet;
  const std::string remove = wine + "reg delete 'HKCU\\Software\\KelvaronScriptBench' /f" + quiet;
  // The prefix made and its wineserver running before anything is timed.
  if (std::system(wakeUp.c_str()) != 0) {
    std::printf("  wine does not start here: the reg import half is skipped\n");
    fs::remove_all(folder);
    return 0;
  }
  std::vector<double> importing, deleting;
  for (int round = 0; round < kRounds; ++round) {
    int status = 0;
    auto importAll = [&] { status |= std::system(import.c_str()); };
    auto deleteAll = [&] { status |= std::system(remove.c_str()); };
    importing.push_back(kelvaron::bench::SecondsOf(importAll));
    deleting.push_back(kelvaron::bench::SecondsOf(deleteAll));
    if (status != 0) {
      std::fprintf(stderr, "script_bench: reg import or reg delete failed\n");
      fs::remove_all(folder);
      return 1;
    }
  }
  const double importSeconds = Median(importing);
  const double deleteSeconds = Median(deleting);
  std::printf("  wine reg import:                      %8.3f s\n", importSeconds);
  std::printf("  wine reg delete:                      %8.3f s\n", deleteSeconds);
  std::printf("  register / import:   %.2f (target: at most 1.00)\n",
              registerSeconds / importSeconds);
  std::printf("  unregister / delete: %.2f\n", unregisterSeconds / deleteSeconds);
  fs::remove_all(folder);
  return 0;
}
