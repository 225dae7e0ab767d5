#include "platform/win32/message_box_question_box.h"

#include <windows.h>

namespace kelvaron::platform {

namespace {

// Whether a box of this process can be seen, and so answered: its window
// station is the interactive one. A service's, or that of a surrogate
// started for a client of another machine, is not; flags that cannot be
// read tell of no one to answer either.
bool WindowStationVisible() {
  HWINSTA const station = ::GetProcessWindowStation();
  if (station == nullptr) return false;
  USEROBJECTFLAGS flags{};
  ::DWORD needed = 0;
  if (!::GetUserObjectInformationA(station, UOI_FLAGS, &flags, sizeof flags, &needed)) {
    return false;
  }
  return (flags.dwFlags & WSF_VISIBLE) != 0;
}

}  // namespace

// Where no one can see the box, a modal box would wait for ever: the
// question counts as No at once, without showing anything. Windows gives 0
// when it cannot show the box; Wine without a display gives -1 (its
// dialog's failure value). Both mean no answer, given here as 0.
int MessageBoxQuestionBox::MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  if (!WindowStationVisible()) return IDNO;
  int const answer = ::MessageBoxA(static_cast<::HWND>(hWnd), lpText, lpCaption, uType);
  return answer < 0 ? 0 : answer;
}

}  // namespace kelvaron::platform
