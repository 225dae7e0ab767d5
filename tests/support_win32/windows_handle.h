// A kernel handle that a test owns, closed when the test leaves its scope.
#pragma once

#include <windows.h>

#include "platform/unique_resource.h"

namespace kelvaron::platform::testing {

struct CloseWindowsHandle {
  // A failed open leaves nullptr or INVALID_HANDLE_VALUE; neither is closed.
  void operator()(::HANDLE handle) const {
    if (handle != INVALID_HANDLE_VALUE) static_cast<void>(::CloseHandle(handle));
  }
};

using WindowsHandle = UniqueResource<::HANDLE, CloseWindowsHandle>;

}  // namespace kelvaron::platform::testing
