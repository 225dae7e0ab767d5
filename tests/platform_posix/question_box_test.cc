#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/constants.h"
#include "platform/posix/common/unique_fd.h"
#include "platform/posix/terminal/question_text.h"
#include "platform/posix/terminal/terminal_question_box.h"

namespace kelvaron::platform::posix {
namespace {

TEST(QuestionTextTest, RendersSignCaptionLinesAndPrompt) {
  const struct {
    const char* caption;
    const char* text;
    const char* shown;
  } cases[] = {
      {"Kelvaron", "Close notepad.exe?", "\xE2\x9A\xA0 Kelvaron\nClose notepad.exe?\nYes/No? "},
      {"Kelvaron", "Close 2 programs?\r\nnotepad.exe\r\ncalc.exe\r\n",
       "\xE2\x9A\xA0 Kelvaron\nClose 2 programs?\nnotepad.exe\ncalc.exe\nYes/No? "},
      {"Kelvaron", "one\ntwo", "\xE2\x9A\xA0 Kelvaron\none\ntwo\nYes/No? "},
      {"", "", "\xE2\x9A\xA0 \nYes/No? "},
      {"Two\r\nlines", "x", "\xE2\x9A\xA0 Two lines\nx\nYes/No? "},
      // Terminal controls inside a name cannot rewrite what is shown.
      {"K", "Close \x1B[2Jevil\r.exe?", "\xE2\x9A\xA0 K\nClose ?[2Jevil?.exe?\nYes/No? "},
      {"K", "tab\there \x7F \xC2\x9B", "\xE2\x9A\xA0 K\ntab?here ? ?\nYes/No? "},
      {"K", "caf\xC3\xA9 \xFF", "\xE2\x9A\xA0 K\ncaf\xC3\xA9 ?\nYes/No? "},
  };
  for (const auto& sample : cases) {
    EXPECT_EQ(RenderQuestion(sample.caption, sample.text), sample.shown) << sample.text;
  }
}

TEST(QuestionTextTest, OnlyYesIsYes) {
  // Case and surrounding white space do not matter, but what remains must be exactly "y" or "yes";
  // the rest, an empty line included, counts as no.
  const struct {
    const char* line;
    int answer;
  } cases[] = {
      {"y", IDYES},         {"Y", IDYES},       {"yes", IDYES},   {"YES", IDYES}, {"yEs", IDYES},
      {"  yes\t", IDYES},   {"y\r\n", IDYES},   {"yes\n", IDYES}, {"", IDNO},     {"n", IDNO},
      {"no", IDNO},         {"ye", IDNO},       {"yess", IDNO},   {"y es", IDNO}, {"sure", IDNO},
      {"yes please", IDNO}, {"\xC3\xBD", IDNO},
  };
  for (const auto& sample : cases)
    EXPECT_EQ(ParseAnswer(sample.line), sample.answer) << sample.line;
}

// Asks the question in a child whose controlling terminal is a new
// pseudo-terminal, types `typed` once the prompt shows, and gives the
// child's answer (or -1). What the terminal showed goes to shown.
int AskOnTerminal(const std::string& typed, std::string& shown) {
  UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!master || ::grantpt(master.Get()) != 0 || ::unlockpt(master.Get()) != 0) return -1;
  // Copied at once, since ptsname returns a pointer to storage that a later call may overwrite.
  std::string follower = ::ptsname(master.Get());
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // A new session has no terminal; the first one it opens becomes its own.
    if (::setsid() < 0) ::_exit(100);
    int terminal = ::open(follower.c_str(), O_RDWR);
    if (terminal < 0) ::_exit(101);
    TerminalQuestionBox box;
    ::_exit(box.MessageBoxA(nullptr, "Close notepad.exe?\r\nIt has 1 window.", "Kelvaron",
                            MB_YESNO | MB_ICONWARNING));
  }
  // Reads until the prompt shows; a safety limit ends a child that hangs.
  bool prompted = false;
  while (!prompted) {
    pollfd ready{master.Get(), POLLIN, 0};
    // The limit of 20 seconds holds for each wait, not for the whole loop.
    if (::poll(&ready, 1, 20000) <= 0) break;
    char chunk[512];
    ssize_t got = ::read(master.Get(), chunk, sizeof chunk);
    if (got <= 0) break;
    shown.append(chunk, static_cast<std::size_t>(got));
    // Searches all the text so far, as the prompt may arrive split over two reads.
    prompted = shown.find("Yes/No? ") != std::string::npos;
  }
  if (prompted && !typed.empty()) {
    static_cast<void>(::write(master.Get(), typed.data(), typed.size()));
  }
  // A child that never asked may never exit, so it is killed before the wait; that is no normal
  // exit, and the result is -1.
  if (!prompted) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The terminal shows line ends as CR LF.
  std::erase(shown, '\r');
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TerminalQuestionBoxTest, AsksOnTheTerminalAndReadsTheAnswer) {
  // "\x04" is the terminal's end-of-file key: the child reads an empty input, which counts as no.
  // The line of 300 "y" shows that a long answer is not cut down to a yes.
  const struct {
    std::string typed;
    int answer;
  } cases[] = {
      {"yes\n", IDYES}, {" Y \n", IDYES}, {"no\n", IDNO},
      {"\n", IDNO},     {"\x04", IDNO},   {std::string(300, 'y') + "\n", IDNO},
  };
  for (const auto& sample : cases) {
    std::string shown;
    EXPECT_EQ(AskOnTerminal(sample.typed, shown), sample.answer) << sample.typed;
    EXPECT_EQ(shown.substr(0, shown.find("Yes/No? ") + 8),
              "\xE2\x9A\xA0 Kelvaron\nClose notepad.exe?\nIt has 1 window.\nYes/No? ");
  }
}

TEST(TerminalQuestionBoxTest, NoTerminalNoBox) {
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The new session has no controlling terminal and opens none, so the box has nowhere to ask
    // and returns 0, which is neither IDYES nor IDNO.
    if (::setsid() < 0) ::_exit(100);
    TerminalQuestionBox box;
    ::_exit(box.MessageBoxA(nullptr, "Close?", "Kelvaron", MB_YESNO));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TerminalQuestionBoxTest, OnlyYesNoCanBeAsked) {
  TerminalQuestionBox box;
  EXPECT_EQ(box.MessageBoxA(nullptr, "Close?", "Kelvaron", 0), 0);
  EXPECT_EQ(box.MessageBoxA(nullptr, "Close?", "Kelvaron", 0x3 | MB_ICONWARNING), 0);
}

}  // namespace
}  // namespace kelvaron::platform::posix
