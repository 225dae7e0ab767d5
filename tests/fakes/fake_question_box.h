// A question box that records what it was shown and gives scripted answers
// (IDNO once the script runs out). A hook can run while the box "is shown",
// as calls arriving during a modal box do.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/question_box.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

struct ShownQuestion {
  std::string text;
  std::string caption;
  UINT type;
  bool hasOwner;
};

class FakeQuestionBox : public QuestionBox {
 public:
  std::deque<int> answers;
  std::vector<ShownQuestion> shown;
  std::function<void()> whileShown;

  int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) override;
};

}  // namespace kelvaron::fakes
