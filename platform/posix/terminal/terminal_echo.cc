#include "platform/terminal_echo.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>

#include "platform/constants.h"

namespace kelvaron::platform {
namespace {

// The terminal's mode before the echo went off, for the signal handler too.
struct termios savedMode;

// The signals that end the process while someone types, Ctrl-C among them.
constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};
struct sigaction savedActions[sizeof kEndingSignals / sizeof kEndingSignals[0]];
bool handled[sizeof kEndingSignals / sizeof kEndingSignals[0]];

// Puts the echo back, then lets the signal end the process as it would have
// (the handler was installed to reset itself to the default).
void RestoreAndEnd(int signal) {
  static_cast<void>(::tcsetattr(STDIN_FILENO, TCSANOW, &savedMode));
  static_cast<void>(::raise(signal));
}

void RestoreSignals() {
  for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i) {
    if (handled[i]) static_cast<void>(::sigaction(kEndingSignals[i], &savedActions[i], nullptr));
    handled[i] = false;
  }
}

}  // namespace

bool StandardInputIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

UINT StandardInputCodePage() { return CP_ACP; }

StandardInputEchoOff::StandardInputEchoOff() {
  if (::tcgetattr(STDIN_FILENO, &savedMode) != 0) return;
  // Only a signal that would end the process gets the handler; one that is
  // ignored or handled otherwise stays as it is.
  for (std::size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i) {
    handled[i] = false;
    if (::sigaction(kEndingSignals[i], nullptr, &savedActions[i]) != 0 ||
        savedActions[i].sa_handler != SIG_DFL) {
      continue;
    }
    struct sigaction action = {};
    action.sa_handler = RestoreAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    handled[i] = ::sigaction(kEndingSignals[i], &action, nullptr) == 0;
  }
  struct termios quiet = savedMode;
  quiet.c_lflag &= static_cast<tcflag_t>(~(ECHO | ECHOE | ECHOK | ECHONL));
  // What was typed before the question is no answer to it.
  active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  if (!active_) RestoreSignals();
}

StandardInputEchoOff::~StandardInputEchoOff() {
  if (active_) static_cast<void>(::tcsetattr(STDIN_FILENO, TCSANOW, &savedMode));
  RestoreSignals();
}

}  // namespace kelvaron::platform
