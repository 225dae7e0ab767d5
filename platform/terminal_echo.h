// Standard input typed at a terminal (a console on Windows) with its echo
// off, so that a secret that is typed does not appear on the screen.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform {

// Whether standard input is a terminal that someone types at.
bool StandardInputIsTerminal();

// The code page of the text that standard input gives: on Windows a
// console's input code page when standard input is the console, whose
// typing arrives in it; else CP_ACP, as text from a pipe or a file (and all
// text on Linux, where the ANSI code page is UTF-8) is taken to be.
UINT StandardInputCodePage();

// Turns the echo of standard input's terminal off while it lives, and back on
// as it was when it goes, also when the process ends by an interrupt (Ctrl-C)
// or a hang-up meanwhile. One at a time.
class StandardInputEchoOff {
 public:
  StandardInputEchoOff();
  ~StandardInputEchoOff();
  StandardInputEchoOff(const StandardInputEchoOff&) = delete;
  StandardInputEchoOff& operator=(const StandardInputEchoOff&) = delete;

  // Whether the echo is off: false when standard input is no terminal or
  // its mode could not be changed.
  bool Active() const { return active_; }

 private:
  bool active_ = false;
};

}  // namespace kelvaron::platform
