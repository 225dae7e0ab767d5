// The command with one system call failing, by strace's fault injection:
// each run ends, with status 0 and its work done whole, or with status 2 and
// its reason on standard error, never by a signal and never with a success
// that lost work. Skipped where strace is missing or cannot trace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support_posix/command_run.h"
#include "tests/support_posix/scratch_folder.h"

namespace {

using kelvaron::test_support::CommandOutcome;
using kelvaron::test_support::RunCommand;
using kelvaron::testing_support::ScratchFolder;

// Longer than any sound run under strace; a run that waits on a lock
// nobody holds outlasts it and is ended (status 124).
constexpr char kBound[] = "timeout 30 ";

class InjectedFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    if (RunCommand("strace -f -o /dev/null true 2>&1").status != 0) {
      GTEST_SKIP() << "strace is missing or cannot trace here (scripts/install-deps.sh installs "
                      "it); the injected failures are not run";
    }
  }

  // The command run on store with arguments, under strace with options.
  // LeakSanitizer cannot work in a traced process and would fail every
  // sanitized run at its exit, so its leak check is off under strace.
  static CommandOutcome Run(const std::string& store, const std::string& arguments,
                            const std::string& strace = "") {
    const std::string prefix =
        strace.empty()
            ? std::string()
            : "ASAN_OPTIONS=detect_leaks=0 " + std::string(kBound) + "strace -f " + strace + " ";
    return RunCommand("env KELVARON_REGISTRY='" + store + "' " + prefix + KELVARON_TOOL_PATH " " +
                      arguments + " 2>&1");
  }

  // The whole registry in store as exported, to compare runs by.
  static std::string Export(const std::string& store) {
    return RunCommand("env KELVARON_REGISTRY='" + store +
                      "' " KELVARON_TOOL_PATH " registry export 2>/dev/null")
        .output;
  }

  // The lines of a strace log of store's run of arguments.
  static std::vector<std::string> Trace(const std::string& store, const std::string& arguments,
                                        const std::string& log, const std::string& calls) {
    Run(store, arguments, "-o '" + log + "' " + calls);
    std::vector<std::string> lines;
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);) {
      // Only calls, not the notes of exits and signals.
      if (line.find("+++") == std::string::npos && line.find("---") == std::string::npos) {
        lines.push_back(line);
      }
    }
    return lines;
  }
};

// A failed unlock of the log's shared memory (its locks lie at offsets
// 120 to 127 of the -shm file) once left each later lock of that slot
// waiting out its timeout, and register and unregister reported success
// with part of their keys left.
TEST_F(InjectedFaults, AFailedUnlockOfTheSharedMemoryCostsNothing) {
  for (const char* command : {"register", "unregister"}) {
    SCOPED_TRACE(command);
    auto prepare = [&](const ScratchFolder& folder) {
      std::string store = folder.File("registry.db");
      if (std::string(command) == "unregister") {
        EXPECT_EQ(Run(store, "register").status, 0);
      }
      return store;
    };
    std::string clean;
    std::map<std::string, std::size_t> firstUnlock;  // by offset, the call's number
    {
      ScratchFolder folder;
      const std::string store = prepare(folder);
      const std::vector<std::string> calls =
          Trace(store, command, folder.File("trace"), "-e trace=fcntl");
      for (std::size_t i = 0; i < calls.size(); ++i) {
        const std::size_t start = calls[i].find("F_UNLCK, l_whence=SEEK_SET, l_start=12");
        if (start == std::string::npos) continue;
        // 128 is no lock of a slot but the mark of the memory's first user,
        // which the opening takes itself; a failure there fails the opening.
        const std::string offset = calls[i].substr(start + 36, 3);
        if (offset < "128" && firstUnlock.count(offset) == 0) firstUnlock[offset] = i + 1;
      }
      clean = Export(store);
    }
    ASSERT_FALSE(firstUnlock.empty()) << "no unlock of the shared memory was seen";
    for (const auto& [offset, call] : firstUnlock) {
      SCOPED_TRACE("the unlock at offset " + offset + ", fcntl call " + std::to_string(call));
      ScratchFolder folder;
      const std::string store = prepare(folder);
      const CommandOutcome run = Run(
          store, command,
          "-o /dev/null -e trace=fcntl -e inject=fcntl:error=EAGAIN:when=" + std::to_string(call));
      EXPECT_EQ(run.status, 0) << run.output;
      EXPECT_EQ(Export(store), clean);
    }
  }
}

// A read of the module that fails once threw out of the type library's
// reader and ended register, unregister and typelib with an abort.
TEST_F(InjectedFaults, AFailedReadOfTheModuleIsAFailureWithItsReason) {
  for (const std::string command : {"register", "typelib " KELVARON_MODULE_PATH}) {
    // The module is read both ways: from where the file stands, and at the
    // places that its headers give.
    std::size_t injected = 0;
    for (const std::string call : {"read", "pread64"}) {
      std::string traced = command;
      traced += ", ";
      traced += call;
      SCOPED_TRACE(traced);
      ScratchFolder folder;
      const std::string store = folder.File("registry.db");
      const std::size_t reads = Trace(store, command, folder.File("trace"),
                                      "-P " KELVARON_MODULE_PATH " -e trace=" + call)
                                    .size();
      for (std::size_t at = 1; at <= reads; ++at, ++injected) {
        SCOPED_TRACE(call + " " + std::to_string(at) + " of " + std::to_string(reads));
        std::string options = "-o /dev/null -P " KELVARON_MODULE_PATH " -e trace=" + call;
        options += " -e inject=";
        options += call;
        options += ":error=EIO:when=";
        options += std::to_string(at);
        const CommandOutcome run = Run(store, command, options);
        EXPECT_TRUE(run.status == 0 || run.status == 2) << run.status << " " << run.output;
        if (run.status == 2) {
          EXPECT_NE(run.output.find("kelvaron: "), std::string::npos) << run.output;
        }
        // typelib reads the module itself, and so names the failed read: its
        // own, or the type library reader's.
        if (run.status == 2 && command != "register") {
          EXPECT_TRUE(run.output.find("Input/output error") != std::string::npos ||
                      run.output.find("HRESULT_FROM_WIN32(ERROR_READ_FAULT)") != std::string::npos)
              << run.output;
        }
      }
    }
    EXPECT_GT(injected, 1u) << command << ": the module was not seen read";
  }
}

// A failure while the store was opened (a lock call, or the opening of its
// file for writing, which SQLite then opens for reading instead) once
// opened a store this user may write for reading only, without a word,
// and the import then failed with "registry error 5".
TEST_F(InjectedFaults, AFailureWhileOpeningIsNoStoreOpenForReading) {
  ScratchFolder folder;
  const std::string store = folder.File("registry.db");
  const std::string reg = folder.File("a.reg");
  std::ofstream(reg) << "Windows Registry Editor Version 5.00\n\n"
                        "[HKEY_CURRENT_USER\\Software\\Imported]\n\"v\"=\"1\"\n";
  const std::string removal = folder.File("remove.reg");
  std::ofstream(removal) << "Windows Registry Editor Version 5.00\n\n"
                            "[-HKEY_CURRENT_USER\\Software\\Imported]\n";
  const std::string none = folder.File("none.reg");
  std::ofstream(none) << "Windows Registry Editor Version 5.00\n";
  ASSERT_EQ(Run(store, "registry import '" + none + "'").status, 0);  // makes the store
  std::vector<std::string> injections;
  for (int call = 1; call <= 8; ++call) {
    injections.push_back("-e trace=fcntl -e inject=fcntl:error=EIO:when=" + std::to_string(call));
  }
  for (int call = 1; call <= 3; ++call) {
    injections.push_back("-P '" + store + "' -e trace=openat -e inject=openat:error=EIO:when=" +
                         std::to_string(call));
  }
  for (const std::string& injection : injections) {
    SCOPED_TRACE(injection);
    const CommandOutcome run =
        Run(store, "registry import '" + reg + "'", "-o /dev/null " + injection);
    const bool imported =
        Export(store).find("[HKEY_CURRENT_USER\\Software\\Imported]") != std::string::npos;
    if (run.status == 0) {
      EXPECT_TRUE(imported) << run.output;
    } else {
      EXPECT_EQ(run.status, 2) << run.output;
      EXPECT_FALSE(imported) << run.output;
      EXPECT_NE(run.output.find("cannot be opened: ERROR_REGISTRY_IO_FAILED (1016)"),
                std::string::npos)
          << run.output;
    }
    EXPECT_EQ(run.output.find("can be read but not written"), std::string::npos) << run.output;
    ASSERT_EQ(Run(store, "registry import '" + removal + "'").status, 0);
  }
}

}  // namespace
