#include "platform/win32/message_box_question_box.h"

#include <windows.h>

namespace kelvaron::platform {

// Windows gives 0 when it cannot show the box; Wine without a display gives
// -1 (its dialog's failure value). Both mean no answer, given here as 0.
int MessageBoxQuestionBox::MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  int const answer = ::MessageBoxA(static_cast<::HWND>(hWnd), lpText, lpCaption, uType);
  return answer < 0 ? 0 : answer;
}

}  // namespace kelvaron::platform
