// The store in a file: what one process wrote is there for the next, two
// processes write at once, a writer killed at any moment loses nothing that
// a returned call wrote, and a store that cannot be opened gives errors.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <string>

#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/scoped_key.h"
#include "tests/support_posix/descriptors_taken.h"
#include "tests/support_posix/scratch_folder.h"

namespace kelvaron::platform::posix::registry {
namespace {

using testing_support::ScratchFolder;

// Writes key Software\Durability\<group>\K<index> with the value "n" =
// index. ERROR_SUCCESS when both calls did.
LONG WriteNumbered(RegistryServices& registry, const std::string& group, std::uint32_t index) {
  ScopedKey key(registry);
  const std::string path = "Software\\Durability\\" + group + "\\K" + std::to_string(index);
  const LONG created = registry.RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                                KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr);
  if (created != ERROR_SUCCESS) return created;
  return registry.RegSetValueExA(key.Get(), "n", 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&index), sizeof index);
}

// Whether the key of WriteNumbered is there with its value.
bool HasNumbered(RegistryServices& registry, const std::string& group, std::uint32_t index) {
  const std::string path = "Software\\Durability\\" + group + "\\K" + std::to_string(index);
  std::uint32_t value = 0;
  DWORD size = sizeof value;
  return registry.RegGetValueA(HKEY_CURRENT_USER, path.c_str(), "n", RRF_RT_REG_DWORD, nullptr,
                               &value, &size) == ERROR_SUCCESS &&
         value == index;
}

DWORD SubKeyCount(RegistryServices& registry, const std::string& path) {
  ScopedKey key(registry);
  if (registry.RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.Receive()) != 0) {
    return 0;
  }
  DWORD count = 0;
  registry.RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr, nullptr);
  return count;
}

// SQLite's own check of the whole file.
std::string IntegrityOf(const std::string& path) {
  sqlite3* connection = nullptr;
  std::string verdict = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(connection, "PRAGMA integrity_check", -1, &check, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
      verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
    }
    sqlite3_finalize(check);
  }
  sqlite3_close(connection);
  return verdict;
}

int ExitStatusOf(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(StoreDurability, KeepsWhatAProcessWroteForTheNext) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder.File("registry.db");
  {
    SqliteRegistryServices first(path);
    ASSERT_EQ(WriteNumbered(first, "kept", 7), ERROR_SUCCESS);
  }
  SqliteRegistryServices second(path);
  EXPECT_TRUE(HasNumbered(second, "kept", 7));
  EXPECT_EQ(IntegrityOf(path), "ok");
}

TEST(StoreDurability, TakesTheWritesOfTwoProcessesAtOnce) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder.File("registry.db");
  constexpr std::uint32_t kKeys = 1000;
  int start[2];
  ASSERT_EQ(pipe(start), 0);
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      close(start[1]);
      char go = 0;
      // Both begin when the pipe closes.
      if (read(start[0], &go, 1) < 0) _exit(3);
      SqliteRegistryServices registry(path);
      for (std::uint32_t i = 0; i < kKeys; ++i) {
        if (WriteNumbered(registry, "W" + std::to_string(w), i) != ERROR_SUCCESS) _exit(1);
      }
      _exit(0);
    }
  }
  close(start[0]);
  close(start[1]);
  for (pid_t writer : writers) EXPECT_EQ(ExitStatusOf(writer), 0);

  SqliteRegistryServices registry(path);
  EXPECT_EQ(SubKeyCount(registry, "Software\\Durability"), 2u);
  for (const char* group : {"W0", "W1"}) {
    EXPECT_EQ(SubKeyCount(registry, std::string("Software\\Durability\\") + group), kKeys);
    std::uint32_t missing = 0;
    for (std::uint32_t i = 0; i < kKeys; ++i) missing += HasNumbered(registry, group, i) ? 0 : 1;
    EXPECT_EQ(missing, 0u) << group;
  }
  EXPECT_EQ(IntegrityOf(path), "ok");
}

TEST(StoreDurability, LosesNothingThatReturnedWhenTheWriterIsKilled) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder.File("registry.db");
  int reports[2];
  ASSERT_EQ(pipe(reports), 0);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    close(reports[0]);
    SqliteRegistryServices registry(path);
    for (std::uint32_t i = 0; i < 1000000; ++i) {
      if (WriteNumbered(registry, "killed", i) != ERROR_SUCCESS) _exit(1);
      // Told only once both calls have returned.
      if (write(reports[1], &i, sizeof i) != sizeof i) _exit(2);
    }
    _exit(0);
  }
  close(reports[1]);
  // Kills the writer once it has told of some writes: wherever it is then,
  // in the middle of a call or between two.
  std::set<std::uint32_t> written;
  std::uint32_t index = 0;
  while (written.size() < 400 && read(reports[0], &index, sizeof index) == sizeof index) {
    written.insert(index);
  }
  ASSERT_EQ(kill(writer, SIGKILL), 0);
  // What it told before it died is still in the pipe.
  while (read(reports[0], &index, sizeof index) == sizeof index) written.insert(index);
  close(reports[0]);
  EXPECT_EQ(ExitStatusOf(writer), 128 + SIGKILL);
  ASSERT_GE(written.size(), 400u);

  EXPECT_EQ(IntegrityOf(path), "ok");
  SqliteRegistryServices registry(path);
  std::uint32_t lost = 0;
  for (std::uint32_t i : written) lost += HasNumbered(registry, "killed", i) ? 0 : 1;
  EXPECT_EQ(lost, 0u);
  // The store takes new writes as before.
  EXPECT_EQ(WriteNumbered(registry, "after", 1), ERROR_SUCCESS);
  EXPECT_TRUE(HasNumbered(registry, "after", 1));
}

TEST(StoreDurability, GivesAForkedChildAConnectionOfItsOwn) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  SqliteRegistryServices registry(folder.File("registry.db"));
  ASSERT_EQ(WriteNumbered(registry, "family", 1), ERROR_SUCCESS);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    _exit(WriteNumbered(registry, "family", 2) == ERROR_SUCCESS &&
                  HasNumbered(registry, "family", 1)
              ? 0
              : 1);
  }
  EXPECT_EQ(ExitStatusOf(child), 0);
  EXPECT_EQ(WriteNumbered(registry, "family", 3), ERROR_SUCCESS);
  for (std::uint32_t i : {1u, 2u, 3u}) EXPECT_TRUE(HasNumbered(registry, "family", i)) << i;
}

// A file that is no store, and a store of a later schema, are left as they
// are.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StoreDurability, FailsEveryCallOnAStoreThatCannotBeOpened) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string notAStore = folder.File("notes.txt");
  std::ofstream(notAStore) << "these are not the droids\n";
  const std::string later = folder.File("later.db");
  {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(later.c_str(), &connection), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(connection, "CREATE TABLE t(x); PRAGMA user_version=99", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(connection);
  }
  const std::string laterBefore = Contents(later);
  struct Case {
    std::string path;
    LONG error;
  };
  const Case cases[] = {
      {folder.Path(), ERROR_REGISTRY_IO_FAILED},
      {"/nonexistent-kelvaron-folder/registry.db", ERROR_REGISTRY_IO_FAILED},
      {"/proc/kelvaron-registry.db", ERROR_REGISTRY_IO_FAILED},
      {notAStore + "/registry.db", ERROR_REGISTRY_IO_FAILED},
      {notAStore, ERROR_REGISTRY_CORRUPT},
      {later, ERROR_UNKNOWN_REVISION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SqliteRegistryServices registry(c.path);
    HKEY key = reinterpret_cast<HKEY>(std::uintptr_t{0x7770});
    DWORD size = 0;
    EXPECT_EQ(registry.RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\X", 0, nullptr, 0,
                                       KEY_ALL_ACCESS, nullptr, &key, nullptr),
              c.error);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(registry.RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &key), c.error);
    EXPECT_EQ(registry.RegSetValueExA(HKEY_CURRENT_USER, "v", 0, REG_SZ,
                                      reinterpret_cast<const BYTE*>("x"), 2),
              c.error);
    EXPECT_EQ(registry.RegQueryValueExA(HKEY_CURRENT_USER, "v", nullptr, nullptr, nullptr, &size),
              c.error);
    EXPECT_EQ(registry.RegFlushKey(HKEY_CURRENT_USER), c.error);
    // Again, and the same: each call tries to open the store anew.
    EXPECT_EQ(registry.RegDeleteKeyA(HKEY_CURRENT_USER, "Software"), c.error);
    EXPECT_EQ(registry.RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  }
  EXPECT_EQ(Contents(notAStore), "these are not the droids\n");
  EXPECT_TRUE(Contents(later) == laterBefore) << "the later store changed";
}

// A store that cannot be opened for want of descriptors says so, and is
// not opened for reading alone instead; with descriptors again it opens
// for writing.
TEST(StoreDurability, AStoreThatCannotBeOpenedForWantOfDescriptorsSaysSo) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder.File("registry.db");
  for (const bool existing : {false, true}) {
    SCOPED_TRACE(existing ? "a store that is there" : "a store yet to be made");
    SqliteRegistryServices registry(path);
    LONG opened = ERROR_SUCCESS;
    {
      kelvaron::test_support::AllDescriptorsTaken taken;
      ASSERT_TRUE(taken.Exhausted());
      opened = registry.CheckStore(nullptr, nullptr);
    }
    EXPECT_EQ(opened, ERROR_TOO_MANY_OPEN_FILES);
    bool writable = false;
    EXPECT_EQ(registry.CheckStore(nullptr, &writable), ERROR_SUCCESS);
    EXPECT_TRUE(writable);
  }
}

// Sets an environment variable, or unsets it for nullptr, for one test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) saved_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// A batch is one change: another connection sees none of its calls until
// the outermost batch ends, a call that fails inside it leaves the rest of
// the batch standing, and ending more batches than were begun changes
// nothing.
TEST(StoreBatch, CommitsItsCallsTogetherAtTheOutermostEnd) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  SqliteRegistryServices writer(folder.File("registry.db"));
  SqliteRegistryServices reader(folder.File("registry.db"));
  ASSERT_EQ(WriteNumbered(writer, "before", 0), ERROR_SUCCESS);

  writer.BeginBatch();
  writer.BeginBatch();
  for (std::uint32_t index = 0; index < 3; ++index) {
    ASSERT_EQ(WriteNumbered(writer, "batch", index), ERROR_SUCCESS);
  }
  // A call that fails inside the batch, after one that succeeded.
  {
    ScopedKey key(writer);
    ASSERT_EQ(writer.RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Durability\\batch\\K9", 0,
                                     nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(writer.RegDeleteValueA(key.Get(), "missing"), ERROR_FILE_NOT_FOUND);
  }
  EXPECT_TRUE(HasNumbered(writer, "batch", 2)) << "the batch sees its own calls";
  EXPECT_FALSE(HasNumbered(reader, "batch", 0)) << "others see nothing before the end";
  EXPECT_EQ(writer.EndBatch(), ERROR_SUCCESS);
  EXPECT_FALSE(HasNumbered(reader, "batch", 0)) << "an inner end commits nothing";
  EXPECT_EQ(writer.EndBatch(), ERROR_SUCCESS);
  for (std::uint32_t index = 0; index < 3; ++index)
    EXPECT_TRUE(HasNumbered(reader, "batch", index));
  EXPECT_TRUE(HasNumbered(reader, "before", 0));
  EXPECT_EQ(SubKeyCount(reader, "Software\\Durability\\batch"), 4u);
  EXPECT_EQ(writer.EndBatch(), ERROR_SUCCESS);

  // Outside a batch each call is seen at once again.
  ASSERT_EQ(WriteNumbered(writer, "after", 1), ERROR_SUCCESS);
  EXPECT_TRUE(HasNumbered(reader, "after", 1));
}

// A call inside a batch that fails after it has written part of its change
// takes that part back (each call is a savepoint of the batch's one
// transaction), and the batch's other calls commit without it. The store
// refuses the last key of the call's path, after the call made the two
// before it, by a trigger of the test's own.
TEST(StoreBatch, ACallThatFailsPartWayLeavesTheStoreAsBeforeIt) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder.File("registry.db");
  SqliteRegistryServices writer(path);
  ASSERT_EQ(WriteNumbered(writer, "kept", 0), ERROR_SUCCESS);
  {
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    const int made = sqlite3_exec(connection,
                                  "CREATE TRIGGER refused BEFORE INSERT ON keys"
                                  " WHEN NEW.name = 'Refused' BEGIN SELECT RAISE(ABORT, 'no'); END",
                                  nullptr, nullptr, nullptr);
    sqlite3_close(connection);
    ASSERT_EQ(made, SQLITE_OK);
  }

  writer.BeginBatch();
  ASSERT_EQ(WriteNumbered(writer, "kept", 1), ERROR_SUCCESS);
  {
    ScopedKey key(writer);
    EXPECT_NE(
        writer.RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Durability\\partial\\A\\Refused", 0,
                               nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr),
        ERROR_SUCCESS);
  }
  EXPECT_EQ(SubKeyCount(writer, "Software\\Durability\\partial"), 0u) << "gone within the batch";
  ASSERT_EQ(writer.EndBatch(), ERROR_SUCCESS);

  SqliteRegistryServices reader(path);
  EXPECT_TRUE(HasNumbered(reader, "kept", 0));
  EXPECT_TRUE(HasNumbered(reader, "kept", 1));
  EXPECT_EQ(SubKeyCount(reader, "Software\\Durability"), 1u) << "only kept, no partial";
}

// A writer killed in the middle of a batch leaves none of it, and the store
// opens whole.
TEST(StoreBatch, AWriterKilledInsideABatchLeavesNoneOfIt) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder.File("registry.db");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SqliteRegistryServices store(path);
    store.BeginBatch();
    for (std::uint32_t index = 0; index < 200; ++index)
      static_cast<void>(WriteNumbered(store, "killed", index));
    ::kill(::getpid(), SIGKILL);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  SqliteRegistryServices store(path);
  EXPECT_FALSE(HasNumbered(store, "killed", 0));
  EXPECT_EQ(SubKeyCount(store, "Software\\Durability\\killed"), 0u);
  EXPECT_EQ(IntegrityOf(path), "ok");
}

TEST(StoreLocation, PutsTheStoreInTheUsersDataFolderForHimAlone) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  ScopedVariable noStore("KELVARON_REGISTRY", nullptr);
  {
    ScopedVariable data("XDG_DATA_HOME", folder.File("data").c_str());
    SqliteRegistryServices registry;
    ASSERT_EQ(WriteNumbered(registry, "placed", 1), ERROR_SUCCESS);
    struct stat made {};
    ASSERT_EQ(stat(folder.File("data/kelvaron").c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    EXPECT_EQ(stat(folder.File("data/kelvaron/registry.db").c_str(), &made), 0);
  }
  {
    // Without XDG_DATA_HOME, under the home folder.
    ScopedVariable data("XDG_DATA_HOME", nullptr);
    ScopedVariable home("HOME", folder.File("home").c_str());
    SqliteRegistryServices registry;
    ASSERT_EQ(WriteNumbered(registry, "placed", 2), ERROR_SUCCESS);
    struct stat made {};
    EXPECT_EQ(stat(folder.File("home/.local/share/kelvaron/registry.db").c_str(), &made), 0);
  }
  {
    // A data folder that cannot be made.
    std::ofstream(folder.File("plain")) << "x";
    ScopedVariable data("XDG_DATA_HOME", folder.File("plain").c_str());
    SqliteRegistryServices registry;
    EXPECT_EQ(WriteNumbered(registry, "placed", 3), ERROR_PATH_NOT_FOUND);
  }
}

}  // namespace
}  // namespace kelvaron::platform::posix::registry

namespace kelvaron::platform::posix::registry {
namespace {

// Closing the connection folds the log into the file; key handles open
// across the close go on working, and a batch still open at the close is
// not kept.
TEST(StoreClose, FoldsTheLogKeepsHandlesAndDropsAnOpenBatch) {
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder.File("registry.db");
  SqliteRegistryServices registry(path);
  ASSERT_EQ(WriteNumbered(registry, "kept", 1), ERROR_SUCCESS);
  ScopedKey key(registry);
  ASSERT_EQ(registry.RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Durability\\kept", 0,
                                   KEY_ALL_ACCESS, key.Receive()),
            ERROR_SUCCESS);
  registry.CloseStore();
  struct stat log {};
  EXPECT_NE(::stat((path + "-wal").c_str(), &log), 0) << "the log is still there";
  EXPECT_EQ(
      registry.RegSetValueExA(key.Get(), "after", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2),
      ERROR_SUCCESS);

  registry.BeginBatch();
  ASSERT_EQ(WriteNumbered(registry, "dropped", 2), ERROR_SUCCESS);
  registry.CloseStore();
  SqliteRegistryServices reader(path);
  EXPECT_TRUE(HasNumbered(reader, "kept", 1));
  EXPECT_FALSE(HasNumbered(reader, "dropped", 2));
  EXPECT_EQ(registry.EndBatch(), ERROR_SUCCESS) << "no batch is left to end";
  ASSERT_EQ(WriteNumbered(registry, "later", 3), ERROR_SUCCESS);
  EXPECT_TRUE(HasNumbered(reader, "later", 3)) << "a call after the close commits at once";
}

}  // namespace
}  // namespace kelvaron::platform::posix::registry
