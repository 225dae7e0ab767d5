// An export of the system's registry while other threads write it, as other
// programs may: the registry keeps no reading of its own, so each key is
// read whole and read again when it moved meanwhile. Every key that nobody
// touched is written exactly once, or the export fails; it never ends well
// with keys left out or written twice.
#include <gtest/gtest.h>
#include <process.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/windows_registry_services.h"
#include "tests/cases/command/registry_export_race.h"
#include "tests/fakes/forwarding_registry.h"
#include "tools/registry/registry_import.h"

namespace kelvaron::fakes {
namespace {

using namespace export_race;

constexpr int kWriters = 2;
constexpr int kRounds = 20;
// Each writer makes a change at most once in this many of the reader's
// looks at a key's counts: left free, the writers outpace the reader so
// that no key is ever read whole twice alike.
constexpr long kPace = 12;
// Exports are made until the writers are done, and no more than these.
constexpr int kMostExports = 1000;

// The system's registry, counting the looks that the writers pace
// themselves by.
class CountedLooks final : public ForwardingRegistry {
 public:
  using ForwardingRegistry::ForwardingRegistry;
  LONG RegQueryInfoKeyA(HKEY k, LPSTR c, DWORD* cc, DWORD* r, DWORD* sk, DWORD* msk, DWORD* mc,
                        DWORD* v, DWORD* mvn, DWORD* mv, DWORD* sd, FILETIME* t) override {
    ++looks;
    return inner_.RegQueryInfoKeyA(k, c, cc, r, sk, msk, mc, v, mvn, mv, sd, t);
  }
  std::atomic<long> looks{0};
};

TEST(ExportReading, WritesEachUntouchedKeyOnceWhileOthersWrite) {
  WindowsRegistryServices system;
  CountedLooks registry(system);
  const std::string parent = "Software\\KelvaronRace-" + std::to_string(_getpid());
  ASSERT_EQ(MakeUntouched(registry, parent), ERROR_SUCCESS);
  std::atomic<int> running{kWriters};
  std::atomic<bool> stop{false};
  std::atomic<int> failed{0};
  std::vector<std::thread> writers;
  writers.reserve(kWriters);
  for (int writer = 0; writer < kWriters; ++writer) {
    writers.emplace_back([&, writer] {
      WindowsRegistryServices own;
      long next = 0;
      const auto pace = [&] {
        while (registry.looks < next && !stop) std::this_thread::yield();
        next = registry.looks + kPace;
        return !stop;
      };
      if (Churn(own, parent, writer, kRounds, pace) != ERROR_SUCCESS) ++failed;
      --running;
    });
  }
  int exports = 0, whole = 0;
  while (running > 0 && exports < kMostExports) {
    ++exports;
    EXPECT_EQ(ExportWhileWritten(registry, parent, true, whole), "") << "export " << exports;
    if (HasFailure()) break;
  }
  stop = true;
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failed, 0);
  EXPECT_GT(whole, 0);
  EXPECT_EQ(tools::DeleteRegistryTree(registry, HKEY_CURRENT_USER, parent), ERROR_SUCCESS);
}

}  // namespace
}  // namespace kelvaron::fakes
