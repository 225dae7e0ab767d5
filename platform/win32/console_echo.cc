#include "platform/terminal_echo.h"

#include <windows.h>

namespace kelvaron::platform {
namespace {

// The console's input mode before the echo went off, for the handler too.
::DWORD savedMode = 0;

// Puts the echo back when Ctrl-C or a closing console ends the process;
// FALSE lets the next handler (the default one, which ends it) run.
::BOOL WINAPI RestoreOnControl(::DWORD /*event*/) {
  static_cast<void>(::SetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), savedMode));
  return FALSE;
}

}  // namespace

bool StandardInputIsTerminal() {
  ::DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

UINT StandardInputCodePage() {
  if (!StandardInputIsTerminal()) return CP_ACP;
  const ::UINT console = ::GetConsoleCP();
  return console != 0 ? console : CP_ACP;
}

StandardInputEchoOff::StandardInputEchoOff() {
  const ::HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  if (::GetConsoleMode(input, &savedMode) == 0) return;
  if (::SetConsoleCtrlHandler(RestoreOnControl, TRUE) == 0) return;
  active_ = ::SetConsoleMode(input, savedMode & ~static_cast<::DWORD>(ENABLE_ECHO_INPUT)) != 0;
  if (!active_) static_cast<void>(::SetConsoleCtrlHandler(RestoreOnControl, FALSE));
}

StandardInputEchoOff::~StandardInputEchoOff() {
  if (!active_) return;
  static_cast<void>(::SetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), savedMode));
  static_cast<void>(::SetConsoleCtrlHandler(RestoreOnControl, FALSE));
}

}  // namespace kelvaron::platform
