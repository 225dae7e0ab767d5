// The question box on Linux: the question is asked on the controlling
// terminal (/dev/tty) and answered with a typed line.
#pragma once

#include "platform/question_box.h"

namespace kelvaron::platform::posix {

class TerminalQuestionBox final : public QuestionBox {
 public:
  // Only the Yes/No buttons (MB_YESNO) can be asked; another type, or no
  // terminal to ask on, gives 0. An answer that is not yes, the end of the
  // input or a failed read included, is IDNO.
  int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) override;
};

}  // namespace kelvaron::platform::posix
