/*
 * The question is recorded before the hook runs and the answer is taken after it, so whileShown
 * can inspect shown and still supply the answer.
 */
#include "tests/fakes/fake_question_box.h"

#include "platform/constants.h"

namespace kelvaron::fakes {

int FakeQuestionBox::MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  shown.push_back({lpText, lpCaption, uType, hWnd != nullptr});
  if (whileShown) whileShown();
  if (answers.empty()) return IDNO;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

}  // namespace kelvaron::fakes
