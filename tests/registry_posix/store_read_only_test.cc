// A store that its reader may read but not write: its file read-only, or
// its folder closed to the log's files. The reader's calls that read work
// and those that write give ERROR_ACCESS_DENIED. The reader is a child
// process: as root (who ignores file modes) it becomes nobody first.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/scoped_key.h"
#include "tests/support_posix/scratch_folder.h"

namespace kelvaron::platform::posix::registry {
namespace {

using testing_support::ScratchFolder;

constexpr char kKey[] = "Software\\Kept";

LONG WriteNumber(RegistryServices& registry, std::uint32_t number) {
  ScopedKey key(registry);
  const LONG created = registry.RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0,
                                                KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr);
  if (created != ERROR_SUCCESS) return created;
  return registry.RegSetValueExA(key.Get(), "n", 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&number), sizeof number);
}

// What a reader of the store at path meets, as one line: each call's
// result, and the number it read.
std::string ReadAndWrite(const std::string& path) {
  SqliteRegistryServices store(path);
  std::uint32_t number = 0;
  DWORD size = sizeof number;
  const LONG read =
      store.RegGetValueA(HKEY_CURRENT_USER, kKey, "n", RRF_RT_REG_DWORD, nullptr, &number, &size);
  char name[64];
  DWORD length = sizeof name;
  const LONG listed =
      store.RegEnumKeyExA(HKEY_CURRENT_USER, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
  ScopedKey key(store);
  const LONG opened = store.RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, key.Receive());
  const std::uint32_t other = 9;
  const LONG set = store.RegSetValueExA(key.Get(), "n", 0, REG_DWORD,
                                        reinterpret_cast<const BYTE*>(&other), sizeof other);
  ScopedKey made(store);
  const LONG created = store.RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, made.Receive(), nullptr);
  const LONG deleted = store.RegDeleteValueA(key.Get(), "n");
  const LONG flushed = store.RegFlushKey(HKEY_CURRENT_USER);
  return "read " + std::to_string(read) + " n=" + std::to_string(number) + ", list " +
         std::to_string(listed) + " " + std::string(name, listed == ERROR_SUCCESS ? length : 0) +
         ", open " + std::to_string(opened) + ", set " + std::to_string(set) + ", create " +
         std::to_string(created) + ", delete " + std::to_string(deleted) + ", flush " +
         std::to_string(flushed);
}

// Who reads: nobody when this test runs as root, else this user.
struct Reader {
  uid_t uid;
  gid_t gid;
  bool switches;  // the child must become the reader
};

bool FindReader(Reader& reader, std::string& why) {
  if (geteuid() != 0) {
    reader = {geteuid(), getegid(), false};
    return true;
  }
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) {
    why = "running as root, who ignores file modes, and there is no user nobody to read as";
    return false;
  }
  reader = {nobody->pw_uid, nobody->pw_gid, true};
  return true;
}

// Runs reading in a child process as the reader; gives what it returned, or
// why the child could not run it.
std::string InChildAs(const Reader& reader, const std::function<std::string()>& reading) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return "no fork";
  }
  if (child == 0) {
    close(pipeEnds[0]);
    std::string said = "cannot become the reader";
    if (!reader.switches ||
        (setgroups(0, nullptr) == 0 && setgid(reader.gid) == 0 && setuid(reader.uid) == 0)) {
      said = reading();
    }
    const ssize_t written = write(pipeEnds[1], said.data(), said.size());
    _exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string said;
  char buffer[256];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) said.append(buffer, got);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) said += " (the child failed)";
  return said;
}

// The store with one key, given to the reader with these modes.
bool MakeStore(const ScratchFolder& folder, const Reader& reader, mode_t fileMode,
               mode_t folderMode) {
  const std::string path = folder.File("registry.db");
  {
    SqliteRegistryServices store(path);
    if (WriteNumber(store, 7) != ERROR_SUCCESS) return false;
  }
  return chown(folder.Path().c_str(), reader.uid, reader.gid) == 0 &&
         chown(path.c_str(), reader.uid, reader.gid) == 0 && chmod(path.c_str(), fileMode) == 0 &&
         chmod(folder.Path().c_str(), folderMode) == 0;
}

constexpr char kReadsButRefusesWrites[] =
    "read 0 n=7, list 0 Software, open 0, set 5, create 5, delete 5, flush 0";

TEST(ReadOnlyStore, ReadsAndRefusesEveryWriteWithAccessDenied) {
  Reader reader{};
  std::string why;
  if (!FindReader(reader, why)) GTEST_SKIP() << why;
  struct Case {
    const char* what;
    mode_t fileMode;
    mode_t folderMode;
  };
  const Case cases[] = {
      {"file 0444 in a folder the reader may write", 0444, 0755},
      {"file 0444 in a folder the reader may not write", 0444, 0555},
      {"writable file in a folder the reader may not write", 0644, 0555},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    ASSERT_TRUE(MakeStore(folder, reader, c.fileMode, c.folderMode));
    const std::string path = folder.File("registry.db");
    EXPECT_EQ(InChildAs(reader, [&] { return ReadAndWrite(path); }), kReadsButRefusesWrites);
    // The reader left the store as it was.
    chmod(folder.Path().c_str(), 0700);
    SqliteRegistryServices store(path);
    std::uint32_t number = 0;
    DWORD size = sizeof number;
    EXPECT_EQ(
        store.RegGetValueA(HKEY_CURRENT_USER, kKey, "n", RRF_RT_REG_DWORD, nullptr, &number, &size),
        ERROR_SUCCESS);
    EXPECT_EQ(number, 7u);
  }
}

// Another user's store that its owner has open and has just written: the
// reader sees the write, which is still in the log.
TEST(ReadOnlyStore, SeesWhatItsWriterHasOnlyInTheLog) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to write a store that another user reads";
  Reader reader{};
  std::string why;
  if (!FindReader(reader, why)) GTEST_SKIP() << why;
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
  const std::string path = folder.File("registry.db");
  SqliteRegistryServices writer(path);
  ASSERT_EQ(WriteNumber(writer, 7), ERROR_SUCCESS);
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  ASSERT_EQ(WriteNumber(writer, 8), ERROR_SUCCESS);
  struct stat log {};
  ASSERT_EQ(stat((path + "-wal").c_str(), &log), 0) << "the write is in the log";
  std::string said = InChildAs(reader, [&] { return ReadAndWrite(path); });
  EXPECT_EQ(said, "read 0 n=8, list 0 Software, open 0, set 5, create 5, delete 5, flush 0");
}

}  // namespace
}  // namespace kelvaron::platform::posix::registry
