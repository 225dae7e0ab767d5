// kelvaron pass-phrase set as people run it: from a pipe, and typed at a
// terminal (a pseudo-terminal of the test's own), each run on the test's own
// store; the reading of one phrase line in-process; and set and reset
// in-process on the two registry views of a 64-bit Windows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/both_views_settings_store.h"
#include "platform/constants.h"
#include "platform/posix/registry/sqlite_registry_services.h"
#include "platform/registry_settings_store.h"
#include "platform/services.h"
#include "survey/pass_phrase.h"
#include "tests/fakes/two_view_registry.h"
#include "tests/support_posix/command_run.h"
#include "tests/support_posix/scratch_folder.h"
#include "tools/console/commands.h"
#include "tools/console/pass_phrase_input.h"

namespace {

using kelvaron::platform::SettingState;
using kelvaron::survey::MatchPassPhraseSetting;
using kelvaron::survey::SettingMatch;
using kelvaron::tools::kLongestPassPhrase;
using kelvaron::tools::PhraseLine;
using kelvaron::tools::ReadPhraseLine;

// A temporary file that holds text, open for reading from its start.
std::FILE* Holding(const std::string& text) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return nullptr;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
    std::fclose(file);
    return nullptr;
  }
  std::rewind(file);
  return file;
}

TEST(PhraseLineReading, ReadsOneLineAndRefusesANulOrMoreThanTheLongestPhrase) {
  const std::string longest(kLongestPassPhrase, 'x');
  struct Case {
    std::string input;
    PhraseLine expected;
    std::string phrase;
  };
  const Case cases[] = {
      {"night shift\nsecond line\n", PhraseLine::kRead, "night shift"},
      {"night shift\r\n", PhraseLine::kRead, "night shift"},
      {"night shift", PhraseLine::kRead, "night shift"},
      {"\n", PhraseLine::kRead, ""},
      {"", PhraseLine::kNoInput, ""},
      {std::string("night\0shift\n", 12), PhraseLine::kHoldsNul, ""},
      {longest + "\n", PhraseLine::kRead, longest},
      {longest + "\r\n", PhraseLine::kRead, longest},
      {longest + "x\n", PhraseLine::kTooLong, ""},
      {longest + "x\r\n", PhraseLine::kTooLong, ""},
  };
  for (const Case& c : cases) {
    std::FILE* input = Holding(c.input);
    ASSERT_NE(input, nullptr);
    std::string phrase = "left over";
    EXPECT_EQ(ReadPhraseLine(input, phrase), c.expected) << c.input.size() << " bytes";
    EXPECT_EQ(phrase, c.phrase) << c.input.size() << " bytes";
    std::fclose(input);
  }
}

TEST(PhraseLineReading, StopsReadingWhereTheLineIsTooLong) {
  std::FILE* input = Holding(std::string(1 << 20, 'x'));
  ASSERT_NE(input, nullptr);
  std::string phrase;
  EXPECT_EQ(ReadPhraseLine(input, phrase), PhraseLine::kTooLong);
  EXPECT_LE(std::ftell(input), static_cast<long>(kLongestPassPhrase) + 2)
      << "the rest of the line was read too";
  std::fclose(input);
}

// Standard input of this process read from text while it lives.
class InputFrom {
 public:
  explicit InputFrom(const std::string& text) : file_(Holding(text)), saved_(::dup(0)) {
    if (file_ != nullptr && saved_ >= 0) ::dup2(::fileno(file_), 0);
    std::clearerr(stdin);
  }
  ~InputFrom() {
    if (saved_ >= 0) {
      ::dup2(saved_, 0);
      ::close(saved_);
    }
    if (file_ != nullptr) std::fclose(file_);
    std::clearerr(stdin);
  }
  InputFrom(const InputFrom&) = delete;
  InputFrom& operator=(const InputFrom&) = delete;
  bool Ready() const { return file_ != nullptr && saved_ >= 0; }

 private:
  std::FILE* file_;
  int saved_;
};

// The command in this process, with the machine's store over the two views
// that a fake makes of a store in memory, a write into one of them failing
// where the test says.
class PassPhraseInBothViews : public ::testing::Test {
 protected:
  struct Run {
    int status;
    std::string output;  // standard output
    std::string errors;  // standard error
  };
  Run Command(const char* action, const std::string& input) {
    InputFrom from(input);
    EXPECT_TRUE(from.Ready());
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = kelvaron::tools::PassPhraseCommand({action});
    std::fflush(nullptr);
    std::string output = ::testing::internal::GetCapturedStdout();
    return {status, output, ::testing::internal::GetCapturedStderr()};
  }
  // The text of subkey's value in the store within, or none.
  std::optional<std::string> Raw(const char* subkey) {
    char text[kelvaron::survey::kPassPhraseSettingSize];
    kelvaron::platform::DWORD size = sizeof text;
    if (registry_.RegGetValueA(kelvaron::platform::HKEY_LOCAL_MACHINE, subkey,
                               "SilentModePassPhrase", kelvaron::platform::RRF_RT_REG_SZ, nullptr,
                               text, &size) != kelvaron::platform::ERROR_SUCCESS) {
      return std::nullopt;
    }
    return std::string(text);
  }
  bool Holds(const char* subkey, const char* phrase) {
    const auto text = Raw(subkey);
    return text && MatchPassPhraseSetting(phrase, text->c_str()) == SettingMatch::kMatches;
  }
  void SetUp() override {
    replaced_.settings = &store_;
    replaced_.registry = &withoutBatches_;
    inPlace_.emplace(replaced_);
  }
  // The registry in force becomes the views with the store's whole batches.
  void WithBatches() {
    inPlace_.reset();
    replaced_.registry = &views_;
    inPlace_.emplace(replaced_);
  }
  bool KeyThere() {
    kelvaron::platform::HKEY key = nullptr;
    if (registry_.RegOpenKeyExA(kelvaron::platform::HKEY_LOCAL_MACHINE, kView64, 0,
                                kelvaron::platform::KEY_READ,
                                &key) != kelvaron::platform::ERROR_SUCCESS) {
      return false;
    }
    (void)registry_.RegCloseKey(key);
    return true;
  }

  static constexpr char kView64[] = "SOFTWARE\\Kelvaron\\Programs";
  static constexpr char kView32[] = "SOFTWARE\\WOW6432Node\\Kelvaron\\Programs";
  kelvaron::platform::posix::registry::SqliteRegistryServices registry_{":memory:"};
  kelvaron::fakes::TwoViewRegistry views_{registry_};
  // As the system's registry on Windows: no batches.
  kelvaron::fakes::ForwardingRegistry withoutBatches_{views_, false};
  kelvaron::platform::BothViewsSettingsStore store_{views_, kelvaron::platform::HKEY_LOCAL_MACHINE,
                                                    kView64};
  kelvaron::platform::Services replaced_{};
  std::optional<kelvaron::platform::ScopedServices> inPlace_;
};

TEST_F(PassPhraseInBothViews, SetAndResetChangeBothAndAFailureInOneIsNoSuccess) {
  const Run set = Command("set", "night shift\n");
  EXPECT_EQ(set.status, 0) << set.errors;
  EXPECT_EQ(set.output, "kelvaron: the new pass phrase is in force\n");
  EXPECT_TRUE(Holds(kView64, "night shift"));
  EXPECT_EQ(Raw(kView64), Raw(kView32)) << "one stored form, salt and all, in both views";

  views_.faults32.change = kelvaron::platform::ERROR_ACCESS_DENIED;
  const Run half = Command("set", "day shift\n");
  EXPECT_EQ(half.status, 2);
  EXPECT_EQ(half.output, "");
  EXPECT_NE(half.errors.find("kelvaron: the setting could not be written in every registry view: "
                             "E_ACCESSDENIED"),
            std::string::npos)
      << half.errors;
  EXPECT_NE(half.errors.find("kelvaron: the two registry views hold different pass-phrase "
                             "settings: silent mode is locked; set it with kelvaron pass-phrase "
                             "set\n"),
            std::string::npos)
      << half.errors;
  EXPECT_TRUE(Holds(kView64, "day shift"));
  EXPECT_TRUE(Holds(kView32, "night shift"));

  const Run halfReset = Command("reset", "");
  EXPECT_EQ(halfReset.status, 2);
  EXPECT_EQ(halfReset.output, "");
  EXPECT_NE(halfReset.errors.find("could not be removed from every registry view"),
            std::string::npos)
      << halfReset.errors;
  EXPECT_EQ(Raw(kView64), std::nullopt);
  EXPECT_TRUE(Holds(kView32, "night shift")) << "which now holds for both";

  views_.faults32.change = 0;
  const Run reset = Command("reset", "");
  EXPECT_EQ(reset.status, 0) << reset.errors;
  EXPECT_EQ(Raw(kView64), std::nullopt);
  EXPECT_EQ(Raw(kView32), std::nullopt);
}

// Where the store keeps whole batches, a set or reset that fails in any
// view leaves the store as it was: no key made without its value, no view
// changed without the other.
TEST_F(PassPhraseInBothViews, WithTheStoresBatchesAFailureChangesNothing) {
  WithBatches();
  views_.faults64.change = kelvaron::platform::ERROR_DISK_FULL;
  const Run set = Command("set", "night shift\n");
  EXPECT_EQ(set.status, 2);
  EXPECT_NE(set.errors.find("kelvaron: the setting could not be written in the registry: "),
            std::string::npos)
      << set.errors;
  EXPECT_NE(set.errors.find("; nothing was changed\n"), std::string::npos) << set.errors;
  EXPECT_FALSE(KeyThere()) << "the key made for the value stays unmade";

  views_.faults64.change = 0;
  ASSERT_EQ(Command("set", "night shift\n").status, 0);
  views_.faults32.change = kelvaron::platform::ERROR_DISK_FULL;
  const Run reset = Command("reset", "");
  EXPECT_EQ(reset.status, 2);
  EXPECT_NE(reset.errors.find("could not be removed from the registry"), std::string::npos)
      << reset.errors;
  EXPECT_TRUE(Holds(kView64, "night shift")) << "the view removed first is as it was";
  EXPECT_TRUE(Holds(kView32, "night shift"));
}

class PassPhraseSet : public ::testing::Test {
 protected:
  // The setting as the store has it now; "<none>" when there is none.
  std::string Stored() {
    kelvaron::platform::posix::registry::SqliteRegistryServices registry{store_};
    kelvaron::platform::RegistrySettingsStore settings{
        registry, kelvaron::platform::HKEY_LOCAL_MACHINE, "SOFTWARE\\Kelvaron\\Programs"};
    char buffer[kelvaron::survey::kPassPhraseSettingSize];
    if (settings.ReadPassPhraseSetting(buffer, sizeof buffer) != SettingState::kPresent) {
      return "<none>";
    }
    return buffer;
  }
  bool StoredIs(const std::string& phrase) {
    return MatchPassPhraseSetting(phrase.c_str(), Stored().c_str()) == SettingMatch::kMatches;
  }
  // Runs pass-phrase set with standard input from the shell's printf format.
  kelvaron::test_support::CommandOutcome SetFrom(const std::string& printfFormat) {
    return kelvaron::test_support::RunCommand("printf '" + printfFormat +
                                              "' | KELVARON_REGISTRY='" + store_ +
                                              "' " KELVARON_TOOL_PATH " pass-phrase set 2>&1");
  }

  kelvaron::testing_support::ScratchFolder folder_;
  std::string store_ = folder_.File("registry.db");
};

TEST_F(PassPhraseSet, FromAPipeStoresOneLineAndRefusesABadOneChangingNothing) {
  const std::string longest(kLongestPassPhrase, 'x');
  struct Case {
    std::string input;  // a printf format
    int status;
    const char* message;
    std::string stored;  // the phrase in force afterwards
  };
  const Case cases[] = {
      {"night shift\\n", 0, "the new pass phrase is in force", "night shift"},
      {longest + "\\n", 0, "the new pass phrase is in force", longest},
      {longest + "x\\n", 2, "at most 1024 bytes", "before"},
      {"night\\000shift\\n", 2, "cannot hold a NUL", "before"},
      {"", 2, "no pass phrase on standard input", "before"},
      // U+FFFD typed as such is text like any other.
      {"caf\\357\\277\\275\\n", 0, "the new pass phrase is in force", "caf\xef\xbf\xbd"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(SetFrom("before\\n").status, 0);
    const auto outcome = SetFrom(c.input);
    EXPECT_EQ(outcome.status, c.status) << c.input.substr(0, 40) << ": " << outcome.output;
    EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
    EXPECT_TRUE(StoredIs(c.stored)) << c.input.substr(0, 40);
  }
}

// A phrase whose bytes are not UTF-8 would reach the component as U+FFFD,
// where phrases that differ compare the same: both commands that read one
// refuse it, and the setting stays as it was.
TEST_F(PassPhraseSet, BothCommandsRefuseAPhraseThatIsNotText) {
  const char* const commands[] = {"pass-phrase set",
                                  "close kelvaron-test-no-such-program --pass-phrase-stdin"};
  // printf formats: a Latin-1 byte, a lone continuation byte, a surrogate,
  // an overlong form, and a sequence cut short at the line's end.
  const char* const phrases[] = {"caf\\351\\n", "caf\\200\\n", "\\355\\240\\200\\n",
                                 "\\300\\257\\n", "caf\\342\\202\\n"};
  ASSERT_EQ(SetFrom("before\\n").status, 0);
  for (const char* command : commands) {
    for (const char* phrase : phrases) {
      SCOPED_TRACE(std::string(command) + " < " + phrase);
      const auto outcome = kelvaron::test_support::RunCommand(
          std::string("printf '") + phrase + "' | KELVARON_REGISTRY='" + store_ +
          "' " KELVARON_TOOL_PATH " " + command + " 2>&1");
      EXPECT_EQ(outcome.status, 2) << outcome.output;
      EXPECT_NE(outcome.output.find("the pass phrase is not valid text in UTF-8"),
                std::string::npos)
          << outcome.output;
      EXPECT_TRUE(StoredIs("before"));
    }
  }
}

// The command on the far side of a pseudo-terminal, as when someone runs it
// in a terminal window: standard input, output and error are the terminal.
class TerminalRun {
 public:
  explicit TerminalRun(const std::string& store,
                       std::vector<std::string> arguments = {"pass-phrase", "set"}) {
    std::vector<char*> argv{const_cast<char*>(KELVARON_TOOL_PATH)};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const std::string name = ::ptsname(master_);
    // The test keeps the terminal open too, to read its mode after the end.
    terminal_ = ::open(name.c_str(), O_RDWR | O_NOCTTY);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      const int own = ::open(name.c_str(), O_RDWR);  // the controlling terminal
      if (own < 0) ::_exit(126);
      for (int fd = 0; fd <= 2; ++fd) ::dup2(own, fd);
      ::setenv("KELVARON_REGISTRY", store.c_str(), 1);
      ::execv(KELVARON_TOOL_PATH, argv.data());
      ::_exit(127);
    }
  }
  ~TerminalRun() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (terminal_ >= 0) ::close(terminal_);
    if (master_ >= 0) ::close(master_);
  }
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  // Whether the command started and asks for the new phrase.
  bool Prompted() { return pid_ > 0 && terminal_ >= 0 && WaitFor("new pass phrase: "); }

  // Reads what the command shows until it shows text; false when it has not
  // after a long while (the command waits for something else).
  bool WaitFor(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (shown.find(text, seen_) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      pollfd ready{master_, POLLIN, 0};
      if (::poll(&ready, 1, 100) <= 0) continue;
      char chunk[256];
      const ssize_t got = ::read(master_, chunk, sizeof chunk);
      if (got <= 0) return false;
      shown.append(chunk, static_cast<std::size_t>(got));
    }
    seen_ = shown.find(text, seen_) + text.size();
    return true;
  }
  void Type(const std::string& keys) {
    ASSERT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  bool EchoIsOn() const {
    termios mode{};
    return ::tcgetattr(terminal_, &mode) == 0 && (mode.c_lflag & ECHO) != 0;
  }
  // The command's wait status once it ends.
  int Reap() {
    int status = -1;
    ::waitpid(pid_, &status, 0);
    reaped_ = true;
    return status;
  }

  std::string shown;  // all that the command showed

 private:
  int master_ = -1;
  int terminal_ = -1;
  pid_t pid_ = -1;
  std::size_t seen_ = 0;
  bool reaped_ = false;
};

TEST_F(PassPhraseSet, AtATerminalAsksTwiceWithTheEchoOff) {
  TerminalRun run(store_);
  ASSERT_TRUE(run.Prompted()) << run.shown;
  EXPECT_FALSE(run.EchoIsOn());
  run.Type("night shift\n");
  ASSERT_TRUE(run.WaitFor("the same pass phrase again: ")) << run.shown;
  EXPECT_FALSE(run.EchoIsOn());
  run.Type("night shift\n");
  ASSERT_TRUE(run.WaitFor("the new pass phrase is in force")) << run.shown;
  const int status = run.Reap();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(run.EchoIsOn()) << "the echo is back on";
  EXPECT_EQ(run.shown.find("night shift"), std::string::npos) << "the phrase was shown";
  EXPECT_TRUE(StoredIs("night shift"));
}

TEST_F(PassPhraseSet, AtATerminalTwoEntriesThatDifferChangeNothing) {
  ASSERT_EQ(SetFrom("before\\n").status, 0);
  TerminalRun run(store_);
  ASSERT_TRUE(run.Prompted()) << run.shown;
  run.Type("night shift\n");
  ASSERT_TRUE(run.WaitFor("again: ")) << run.shown;
  run.Type("night shift!\n");
  ASSERT_TRUE(run.WaitFor("the two entries differ; nothing was changed")) << run.shown;
  const int status = run.Reap();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  EXPECT_TRUE(run.EchoIsOn());
  EXPECT_TRUE(StoredIs("before"));
}

TEST_F(PassPhraseSet, AtATerminalAnEntryThatIsNotTextChangesNothing) {
  ASSERT_EQ(SetFrom("before\\n").status, 0);
  TerminalRun run(store_);
  ASSERT_TRUE(run.Prompted()) << run.shown;
  run.Type("caf\xe9\n");
  ASSERT_TRUE(
      run.WaitFor("is not valid text in UTF-8, the code page it is compared in; nothing "
                  "was changed"))
      << run.shown;
  const int status = run.Reap();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  EXPECT_TRUE(run.EchoIsOn());
  EXPECT_TRUE(StoredIs("before"));
}

TEST_F(PassPhraseSet, AtATerminalCtrlCEndsItWithTheEchoBackOn) {
  ASSERT_EQ(SetFrom("before\\n").status, 0);
  TerminalRun run(store_);
  ASSERT_TRUE(run.Prompted()) << run.shown;
  ASSERT_FALSE(run.EchoIsOn());
  run.Type("night");
  run.Type("\x03");  // Ctrl-C
  const int status = run.Reap();
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  EXPECT_TRUE(run.EchoIsOn());
  EXPECT_TRUE(StoredIs("before"));
}

// close --pass-phrase-stdin at a terminal asks for the phrase on standard
// error with the echo off, and puts the echo back whatever follows (here:
// a store in which the component is not registered).
TEST_F(PassPhraseSet, CloseAtATerminalAsksForThePhraseWithTheEchoOff) {
  ASSERT_EQ(SetFrom("night shift\\n").status, 0);
  TerminalRun run(store_, {"close", "--pass-phrase-stdin", "no-such-program-anywhere"});
  ASSERT_TRUE(run.WaitFor("kelvaron: pass phrase: ")) << run.shown;
  EXPECT_FALSE(run.EchoIsOn());
  run.Type("night shift\n");
  ASSERT_TRUE(run.WaitFor("is not registered")) << run.shown;
  const int status = run.Reap();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  EXPECT_TRUE(run.EchoIsOn()) << "the echo is back on";
  EXPECT_EQ(run.shown.find("night shift"), std::string::npos) << "the phrase was shown";
}

}  // namespace
