/*
 * Asks a yes or no question by rendering it, opening the controlling terminal, dropping pending
 * input, writing the question and reading one line, in that order. Using /dev/tty keeps this
 * working when standard input or output is redirected. A result of 0 means the question could not
 * be put, while IDNO means it was put and not answered with yes.
 */
#include "platform/posix/terminal/terminal_question_box.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>
#include <string_view>

#include "platform/constants.h"
#include "platform/posix/common/read_retrying.h"
#include "platform/posix/common/unique_fd.h"
#include "platform/posix/terminal/question_text.h"

namespace kelvaron::platform::posix {
namespace {

// The low four bits of uType select the buttons; icon and other flags lie above them and are
// ignored.
constexpr UINT kButtonsMask = 0xF;
// An answer longer than this is no yes.
constexpr std::size_t kLongestAnswer = 256;

// A write may take only part of the text, so the rest is sent again until none is left; an
// interrupted write is simply repeated.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Reads up to the end of a line (or of the input) and gives the answer.
int ReadAnswer(int fd) {
  char line[kLongestAnswer];
  std::size_t held = 0;
  bool tooLong = false;
  for (;;) {
    char chunk[kLongestAnswer];
    ssize_t got = ReadRetrying(fd, chunk, sizeof chunk);
    if (got < 0) return IDNO;
    // The end of the input closes the line like a newline; with nothing held, ParseAnswer gives
    // IDNO.
    if (got == 0) break;
    std::string_view read(chunk, static_cast<std::size_t>(got));
    std::size_t newline = read.find('\n');
    std::string_view part = read.substr(0, newline);
    // With 200 bytes held, a part of 100 would pass 256 and is not stored. Reading still goes on
    // to the newline, so that the rest of the line is not left for the next reader.
    if (held + part.size() > sizeof line) {
      tooLong = true;
    } else {
      part.copy(line + held, part.size());
      held += part.size();
    }
    if (newline != std::string_view::npos) break;
  }
  if (tooLong) return IDNO;
  return ParseAnswer({line, held});
}

}  // namespace

int TerminalQuestionBox::MessageBoxA(HWND /*hWnd*/, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  if ((uType & kButtonsMask) != MB_YESNO) return 0;
  std::string question;
  try {
    question =
        RenderQuestion(lpCaption != nullptr ? lpCaption : "", lpText != nullptr ? lpText : "");
  } catch (const std::bad_alloc&) {
    return 0;
  }
  UniqueFd terminal(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!terminal) return 0;
  // What was typed before the question appeared is no answer to it.
  static_cast<void>(::tcflush(terminal.Get(), TCIFLUSH));
  // After a failed write the user may not have seen the whole question, so no answer is read.
  if (!WriteAll(terminal.Get(), question)) return 0;
  return ReadAnswer(terminal.Get());
}

}  // namespace kelvaron::platform::posix
