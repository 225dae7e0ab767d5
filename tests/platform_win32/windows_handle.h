// A kernel handle that a test owns, closed when the test leaves its scope.
#pragma once

#include <windows.h>

namespace kelvaron::platform::testing {

class WindowsHandle {
 public:
  explicit WindowsHandle(::HANDLE handle = nullptr) : handle_(handle) {}
  ~WindowsHandle() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
      static_cast<void>(::CloseHandle(handle_));
    }
  }
  WindowsHandle(const WindowsHandle&) = delete;
  WindowsHandle& operator=(const WindowsHandle&) = delete;
  ::HANDLE Get() const { return handle_; }

 private:
  ::HANDLE handle_;
};

}  // namespace kelvaron::platform::testing
