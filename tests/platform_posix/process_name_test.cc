/*
 * Checks how a process gets its full name although the kernel's own name for it holds at most 15
 * bytes. The first tests feed fixed strings to the helpers that take a base name from the exe link
 * or from argv[0] and that decide whether a name extends the short one. The live tests then start
 * real programs under long names, links and altered argv[0] values, and so cover the sources
 * together: the exe link, argv[0], or else the short name.
 */
#include "platform/posix/process/process_name.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/ansi_text.h"
#include "platform/posix/common/unique_fd.h"
#include "platform/posix/process/linux_process_services.h"
#include "platform/posix/process/proc_files.h"
#include "snapshot_helpers.h"
#include "tests/support_posix/child_process.h"

namespace kelvaron::platform::posix {
namespace {

using test_support::ChildProcess;
using test_support::NameOf;

TEST(ProcessNameTest, BaseNameOfExeLink) {
  // Only a " (deleted)" at the very end is the kernel's mark for a removed file and is cut off; in
  // "/tmp/a (deleted) b" it belongs to the name. A link without a slash is taken whole, and "/"
  // leaves an empty name.
  const struct {
    std::string_view link;
    std::string_view base;
  } cases[] = {
      {"/usr/bin/sleep", "sleep"},
      {"/tmp/x/kelvaron-long-name-sleeper (deleted)", "kelvaron-long-name-sleeper"},
      {"/memfd:sealed-a9aca18e76d8 (deleted)", "memfd:sealed-a9aca18e76d8"},
      {"/tmp/a (deleted) b", "a (deleted) b"},
      {"plain", "plain"},
      {"/", ""},
  };
  for (const auto& sample : cases) EXPECT_EQ(BaseNameOfExeLink(sample.link), sample.base);
}

TEST(ProcessNameTest, BaseNameOfArgv0) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the NUL bytes that end the arguments. "1000" stands in a literal of its
  // own, since "\01000" would be read as the octal escape \010 followed by "00". If whole is
  // false, argv[0] counts only when its closing NUL was seen: "/a/b/cut-off-na" gives nothing,
  // while "/a/b/whole" gives its name.
  const struct {
    std::string_view cmdline;
    bool whole;
    std::string_view base;
  } cases[] = {
      {"/usr/bin/sleep\0"
       "1000\0"sv,
       true, "sleep"},
      {"sleep\0"sv, true, "sleep"},
      {"nginx: worker process"sv, true, "nginx: worker process"},
      {"/a/b/cut-off-na"sv, false, ""},
      {"/a/b/whole\0and-more-cut"sv, false, "whole"},
      {""sv, true, ""},
  };
  for (const auto& sample : cases) {
    EXPECT_EQ(BaseNameOfArgv0(sample.cmdline, sample.whole), sample.base) << sample.cmdline;
  }
}

TEST(ProcessNameTest, ExtendsShortName) {
  EXPECT_TRUE(ExtendsShortName("kelvaron-long-name-sleeper", "kelvaron-long-n"));
  EXPECT_TRUE(ExtendsShortName("kelvaron-long-n", "kelvaron-long-n"));
  EXPECT_FALSE(ExtendsShortName("sleep", "kelvaron-long-n"));
  EXPECT_FALSE(ExtendsShortName("kelvaron-long", "kelvaron-long-n"));
  EXPECT_FALSE(ExtendsShortName("anything", ""));
}

TEST(ProcessNameTest, ReadsOwnName) {
  // Nothing kept: each name is read with an open, a read and a close.
  UniqueFd proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(proc);
  ProcFiles files(std::move(proc), 0);
  char name[MAX_PATH];
  ASSERT_EQ(files.ReadName(static_cast<DWORD>(::getpid()), name), 0);
  EXPECT_EQ(std::string(name), std::filesystem::read_symlink("/proc/self/exe").filename().string());
  EXPECT_EQ(files.ReadName(0x7FFFFFF0u, name), ENOENT);
  EXPECT_EQ(files.KeptFiles(), 0u);
}

// A temporary folder for program copies and links, removed afterwards.
class ProgramFolder {
 public:
  ProgramFolder() {
    char pattern[] = "/tmp/kelvaron-names-XXXXXX";
    // mkdtemp returns nullptr on failure; path_ then stays empty, the destructor removes nothing,
    // and the tests stop at their first check.
    const char* made = ::mkdtemp(pattern);
    if (made != nullptr) path_ = made;
  }
  ~ProgramFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::filesystem::path SleepProgram() { return std::filesystem::canonical("/bin/sleep"); }

class LiveProcessNameTest : public ::testing::Test {
 protected:
  LinuxProcessServices services_;
  ProgramFolder folder_;
};

TEST_F(LiveProcessNameTest, CompletesALongProgramFileName) {
  ASSERT_FALSE(folder_.Path().empty());
  std::filesystem::path copy = folder_.Path() / "kelvaron-long-name-sleeper";
  std::filesystem::copy_file(SleepProgram(), copy);
  // argv[0] is "sleeper", which does not begin with "kelvaron-long-n", so only the exe link can
  // supply the full name.
  ChildProcess child = ChildProcess::Exec(copy.string(), {"sleeper", "1000"});
  ASSERT_GT(child.Pid(), 0);
  EXPECT_EQ(NameOf(services_, child.Pid()), "kelvaron-long-name-sleeper");
  // Found by its full name, as the survey looks processes up.
  std::optional<DWORD> found;
  for (const auto& process : test_support::ListProcesses(services_)) {
    if (lstrcmpiA(process.name.c_str(), "KELVARON-LONG-NAME-SLEEPER") == 0) {
      found = process.id;
      break;
    }
  }
  // An optional without a value is unequal to any id, so a process that was not found fails here
  // too.
  EXPECT_EQ(found, static_cast<DWORD>(child.Pid()));
}

TEST_F(LiveProcessNameTest, CompletesTheNameOfADeletedProgramFile) {
  ASSERT_FALSE(folder_.Path().empty());
  std::filesystem::path copy = folder_.Path() / "kelvaron-deleted-program-file";
  std::filesystem::copy_file(SleepProgram(), copy);
  ChildProcess child = ChildProcess::Exec(copy.string(), {copy.string(), "1000"});
  ASSERT_GT(child.Pid(), 0);
  // From here on the exe link ends in " (deleted)", which must not show up in the name.
  std::filesystem::remove(copy);
  EXPECT_EQ(NameOf(services_, child.Pid()), "kelvaron-deleted-program-file");
}

TEST_F(LiveProcessNameTest, CompletesFromArgv0WhenTheProgramFileHasAnotherName) {
  // Started through a link, the kernel names the process after the link but
  // the program file is sleep's.
  ASSERT_FALSE(folder_.Path().empty());
  std::filesystem::path link = folder_.Path() / "kelvaron-long-link-name";
  std::filesystem::create_symlink(SleepProgram(), link);
  ChildProcess child = ChildProcess::Exec(link.string(), {link.string(), "1000"});
  ASSERT_GT(child.Pid(), 0);
  EXPECT_EQ(NameOf(services_, child.Pid()), "kelvaron-long-link-name");
}

TEST_F(LiveProcessNameTest, KeepsTheShortNameWhenNothingExtendsIt) {
  ASSERT_FALSE(folder_.Path().empty());
  std::filesystem::path link = folder_.Path() / "kelvaron-long-link-name";
  std::filesystem::create_symlink(SleepProgram(), link);
  // Neither the exe link, which names sleep's file, nor argv[0] begins with "kelvaron-long-l", so
  // the name cut to 15 bytes stays as it is.
  ChildProcess child = ChildProcess::Exec(link.string(), {"something-else", "1000"});
  ASSERT_GT(child.Pid(), 0);
  EXPECT_EQ(NameOf(services_, child.Pid()), "kelvaron-long-l");
}

TEST_F(LiveProcessNameTest, NamesSetByTheProcessItself) {
  // "kvfifteen-bytes" is exactly 15 bytes, the longest name the kernel keeps whole.
  const char* names[] = {"kvshort-4242", "kvfifteen-bytes", "a", "kv with space"};
  for (const char* name : names) {
    ChildProcess child = ChildProcess::Idle(name);
    ASSERT_GT(child.Pid(), 0);
    EXPECT_EQ(NameOf(services_, child.Pid()), name);
  }
}

}  // namespace
}  // namespace kelvaron::platform::posix
