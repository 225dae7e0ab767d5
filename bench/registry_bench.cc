// registry_bench: how fast our registry store on Linux takes and gives back
// keys: 10,000 keys, each with one value, written into a store in a
// temporary file (every call its own durable transaction, as for any
// caller), then read back, then listed, in keys per second.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/scoped_key.h"

namespace {

using namespace kelvaron::platform;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kKeys = 10000;
constexpr char kParent[] = "Software\\KelvaronBench";

// Index 7 gives Software\KelvaronBench\Key7; writing and reading both build their paths here, so
// they agree.
std::string KeyPath(std::uint32_t index) {
  return std::string(kParent) + "\\Key" + std::to_string(index);
}

double PerSecond(std::uint32_t count, Clock::duration took) {
  return count / std::chrono::duration<double>(took).count();
}

// Each key stores its own index as its value, which lets ReadAll check the content and not just
// that the key exists.
bool WriteAll(RegistryServices& registry) {
  for (std::uint32_t i = 0; i < kKeys; ++i) {
    ScopedKey key(registry);
    // The value is set only when the key was created, since the second call needs the handle that
    // the first one delivers.
    if (registry.RegCreateKeyExA(HKEY_CURRENT_USER, KeyPath(i).c_str(), 0, nullptr, 0,
                                 KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr) != 0 ||
        registry.RegSetValueExA(key.Get(), "Value", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i),
                                sizeof i) != 0) {
      std::fprintf(stderr, "registry_bench: writing key %u failed\n", i);
      return false;
    }
  }
  return true;
}

bool ReadAll(RegistryServices& registry) {
  for (std::uint32_t i = 0; i < kKeys; ++i) {
    ScopedKey key(registry);
    std::uint32_t value = 0;
    // The size goes in as the room available and may come back changed, so it is set afresh for
    // each key.
    DWORD size = sizeof value;
    if (registry.RegOpenKeyExA(HKEY_CURRENT_USER, KeyPath(i).c_str(), 0, KEY_READ, key.Receive()) !=
            0 ||
        registry.RegQueryValueExA(key.Get(), "Value", nullptr, nullptr,
                                  reinterpret_cast<BYTE*>(&value), &size) != 0 ||
        value != i) {
      std::fprintf(stderr, "registry_bench: reading key %u failed\n", i);
      return false;
    }
  }
  return true;
}

bool ListAll(RegistryServices& registry) {
  ScopedKey parent(registry);
  if (registry.RegOpenKeyExA(HKEY_CURRENT_USER, kParent, 0, KEY_READ, parent.Receive()) != 0) {
    return false;
  }
  std::uint32_t listed = 0;
  // The index of the next key is also the number listed so far. Any nonzero code ends the loop,
  // whether the keys ran out or a call failed; the comparison with kKeys below tells the two
  // apart.
  for (;; ++listed) {
    char name[256];
    // Reset on each turn, because the call replaces the buffer size with the length of the name.
    DWORD size = sizeof name;
    if (registry.RegEnumKeyExA(parent.Get(), listed, name, &size, nullptr, nullptr, nullptr,
                               nullptr) != 0) {
      break;
    }
  }
  if (listed != kKeys) std::fprintf(stderr, "registry_bench: listed %u keys\n", listed);
  return listed == kKeys;
}

}  // namespace

int main() {
  std::string folder = (std::filesystem::temp_directory_path() / "kelvaron-bench-XXXXXX").string();
  // mkdtemp writes the final name over the X's in place, so folder holds the real path from here
  // on.
  if (mkdtemp(folder.data()) == nullptr) {
    std::perror("registry_bench: mkdtemp");
    return 1;
  }
  int status = 0;
  {
    // The store lives in this inner block so that it is destroyed before its folder is removed.
    posix::registry::SqliteRegistryServices registry(folder + "/registry.db");
    // The order matters: reading and listing need the keys that the first phase wrote.
    const struct {
      const char* what;
      bool (*run)(RegistryServices&);
    } phases[] = {{"written", WriteAll}, {"read back", ReadAll}, {"listed", ListAll}};
    std::printf("registry store in a file, %u keys with one value each\n", kKeys);
    for (const auto& phase : phases) {
      const Clock::time_point start = Clock::now();
      if (!phase.run(registry)) {
        status = 1;
        // Leaves the loop instead of returning, so that the folder is still removed.
        break;
      }
      std::printf("  %-10s %10.0f keys/s\n", phase.what, PerSecond(kKeys, Clock::now() - start));
    }
  }
  std::error_code ignored;
  // The error_code form does not throw; a folder that cannot be removed leaves the exit status as
  // it was.
  std::filesystem::remove_all(folder, ignored);
  return status;
}
