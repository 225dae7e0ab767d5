// The question box of Windows: user32's modal message box.
#pragma once

#include "platform/question_box.h"

namespace kelvaron::platform {

class MessageBoxQuestionBox final : public QuestionBox {
 public:
  int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) override;
};

}  // namespace kelvaron::platform
