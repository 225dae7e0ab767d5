// Asks the warning's question through the platform's question box in a
// window station of its own, which is not visible: no one could answer a box
// there. Exits with the answer, or with one of the codes below where the
// station could not be made or joined.
#include <windows.h>

#include "platform/win32/message_box_question_box.h"

namespace {

constexpr int kNoStation = 100;
constexpr int kNotJoined = 101;

}  // namespace

int main() {
  HWINSTA const station = ::CreateWindowStationA(nullptr, 0, WINSTA_ALL_ACCESS, nullptr);
  if (station == nullptr) return kNoStation;
  if (!::SetProcessWindowStation(station)) {
    ::CloseWindowStation(station);
    return kNotJoined;
  }
  kelvaron::platform::MessageBoxQuestionBox box;
  const int answer = box.MessageBoxA(nullptr, "Asked where no one can see it.", "WARNING",
                                     MB_YESNO | MB_ICONWARNING);
  // The process's own station cannot be closed; it goes with the process.
  return answer;
}
