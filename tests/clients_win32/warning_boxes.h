// Answers the message boxes that this process shows, from a thread of its
// own, while the test's thread waits in the call that shows them: each box
// is found among the windows of the desktop, the text of its caption and of
// its static control is kept, and it is answered by a click on the button
// of the next planned answer (No once the plan is used up, so that a box
// too many cannot hang the test).
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace kelvaron::clients {

struct AnsweredBox {
  std::string caption;
  std::string text;
  int answer;  // IDYES or IDNO
};

class WarningBoxAnswerer {
 public:
  explicit WarningBoxAnswerer(std::vector<int> answers);
  ~WarningBoxAnswerer();
  WarningBoxAnswerer(const WarningBoxAnswerer&) = delete;
  WarningBoxAnswerer& operator=(const WarningBoxAnswerer&) = delete;

  // Once the call has returned: stops the thread and gives the boxes it
  // answered, in order.
  std::vector<AnsweredBox> Finish();

 private:
  void Answer();

  std::vector<int> answers_;
  std::vector<AnsweredBox> answered_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace kelvaron::clients
