// The modal question shown to the user, and its text formatting.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform {

class QuestionBox {
 public:
  virtual ~QuestionBox() = default;
  // Shows text and caption with the buttons and icon that type names and
  // returns the answer (IDYES, IDNO), or 0 when the box could not be shown.
  virtual int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) = 0;
};

// Formats into buffer as the platform's wsprintfA does: at most 1024 bytes
// with the NUL; gives the number of bytes written without the NUL.
int wsprintfA(LPSTR buffer, LPCSTR format, ...);

}  // namespace kelvaron::platform
