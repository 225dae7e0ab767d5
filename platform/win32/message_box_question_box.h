// The question box of Windows: user32's modal message box, where the
// process's window station is visible; elsewhere the answer No at once.
#pragma once

#include "platform/question_box.h"

namespace kelvaron::platform {

class MessageBoxQuestionBox final : public QuestionBox {
 public:
  int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) override;
};

}  // namespace kelvaron::platform
