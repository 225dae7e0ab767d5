#include "tests/clients_win32/warning_boxes.h"

namespace kelvaron::clients {
namespace {

constexpr DWORD kPollMilliseconds = 20;
// A box that is still there this long after its click was not answered.
constexpr DWORD kCloseWaitMilliseconds = 10000;

std::string ClassOf(HWND window) {
  char name[64] = {};
  const int length = ::GetClassNameA(window, name, sizeof name);
  return std::string(name, length > 0 ? length : 0);
}

std::string TextOf(HWND window) {
  const int length = ::GetWindowTextLengthA(window);
  if (length <= 0) return {};
  std::string text(length + 1, '\0');
  const int got = ::GetWindowTextA(window, text.data(), length + 1);
  text.resize(got > 0 ? got : 0);
  return text;
}

// A visible dialog window of this process, the kind a message box is.
BOOL CALLBACK FindOwnDialog(HWND window, LPARAM found) {
  DWORD process = 0;
  static_cast<void>(::GetWindowThreadProcessId(window, &process));
  if (process != ::GetCurrentProcessId() || !::IsWindowVisible(window) ||
      ClassOf(window) != "#32770") {
    return TRUE;
  }
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The box's message: the text of the static control that holds any.
BOOL CALLBACK FindMessageText(HWND child, LPARAM text) {
  if (lstrcmpiA(ClassOf(child).c_str(), "Static") != 0) return TRUE;
  std::string own = TextOf(child);
  if (own.empty()) return TRUE;
  *reinterpret_cast<std::string*>(text) = std::move(own);
  return FALSE;
}

}  // namespace

WarningBoxAnswerer::WarningBoxAnswerer(std::vector<int> answers)
    : answers_(std::move(answers)), thread_([this] { Answer(); }) {}

WarningBoxAnswerer::~WarningBoxAnswerer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

std::vector<AnsweredBox> WarningBoxAnswerer::Finish() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  return answered_;
}

void WarningBoxAnswerer::Answer() {
  while (!stop_) {
    HWND box = nullptr;
    static_cast<void>(::EnumWindows(&FindOwnDialog, reinterpret_cast<LPARAM>(&box)));
    if (box == nullptr) {
      ::Sleep(kPollMilliseconds);
      continue;
    }
    const int answer = answered_.size() < answers_.size() ? answers_[answered_.size()] : IDNO;
    AnsweredBox seen{TextOf(box), {}, answer};
    static_cast<void>(
        ::EnumChildWindows(box, &FindMessageText, reinterpret_cast<LPARAM>(&seen.text)));
    answered_.push_back(seen);
    HWND button = ::GetDlgItem(box, answer);
    static_cast<void>(::PostMessageA(button != nullptr ? button : box,
                                     button != nullptr ? BM_CLICK : WM_CLOSE, 0, 0));
    // The next box may come only once this one is gone.
    for (DWORD waited = 0; ::IsWindow(box) && waited < kCloseWaitMilliseconds;
         waited += kPollMilliseconds) {
      ::Sleep(kPollMilliseconds);
    }
  }
}

}  // namespace kelvaron::clients
