// An export while other processes write the store: every key that nobody
// touched is written exactly once, or the export fails, never ends well
// with keys left out or written twice.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "tests/cases/command/registry_export_race.h"
#include "tests/fakes/forwarding_registry.h"
#include "tests/support_posix/scratch_folder.h"

namespace kelvaron::fakes {
namespace {

using platform::posix::registry::SqliteRegistryServices;
using namespace export_race;

constexpr int kWriters = 3;
constexpr int kRounds = 60;
// Exports are made until the writers are done, and no more than these.
constexpr int kMostExports = 3000;

// The writer processes, each on a connection of its own, held until Start.
class Writers {
 public:
  Writers(const std::string& store, const std::string& parent) {
    int gate[2];
    if (pipe(gate) != 0) return;
    for (int writer = 0; writer < kWriters; ++writer) {
      const pid_t child = fork();
      if (child == 0) {
        close(gate[1]);
        char byte;
        const bool started = read(gate[0], &byte, 1) == 0;
        SqliteRegistryServices own(store);
        _exit(started && Churn(own, parent, writer, kRounds) == ERROR_SUCCESS ? 0 : 1);
      }
      if (child > 0) children_.push_back(child);
    }
    close(gate[0]);
    gate_ = gate[1];
  }
  ~Writers() {
    Start();
    Running(true);
  }
  Writers(const Writers&) = delete;
  Writers& operator=(const Writers&) = delete;

  bool Made() const { return gate_ >= 0 && children_.size() == kWriters; }
  void Start() {
    if (gate_ >= 0) close(gate_);
    gate_ = -1;
  }
  // Whether one is still writing; the status of each that ended is kept.
  // With wait, waits for all to end.
  bool Running(bool wait = false) {
    bool running = false;
    for (pid_t& child : children_) {
      if (child < 0) continue;
      int status = 0;
      const pid_t ended = waitpid(child, &status, wait ? 0 : WNOHANG);
      if (ended == 0) {
        running = true;
        continue;
      }
      failed_ = failed_ || ended != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
      child = -1;
    }
    return running;
  }
  bool Failed() const { return failed_; }

 private:
  std::vector<pid_t> children_;
  int gate_ = -1;
  bool failed_ = false;
};

TEST(ExportReading, WritesEachUntouchedKeyOnceWhileOthersWrite) {
  testing_support::ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string store = folder.File("registry.db");
  const std::string parent = "Software\\Race";
  {
    SqliteRegistryServices setup(store);
    ASSERT_EQ(MakeUntouched(setup, parent), ERROR_SUCCESS);
  }
  struct Case {
    const char* what;
    bool readings;  // the store's one reading, or each key read alone as on Windows
  } const cases[] = {{"in one reading", true}, {"key by key, read again when it moved", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SqliteRegistryServices reader(store);
    ForwardingRegistry registry(reader, c.readings);
    Writers writers(store, parent);
    ASSERT_TRUE(writers.Made());
    writers.Start();
    int exports = 0, whole = 0;
    while (writers.Running() && exports < kMostExports) {
      ++exports;
      EXPECT_EQ(ExportWhileWritten(registry, parent, !c.readings, whole), "")
          << "export " << exports;
      if (HasFailure()) break;
    }
    writers.Running(true);
    EXPECT_FALSE(writers.Failed());
    EXPECT_GT(whole, 0);
    EXPECT_EQ(reader.OpenKeyCount(), 0u);
  }
}

}  // namespace
}  // namespace kelvaron::fakes
