// Automation strings on Linux, laid out as on Windows: a 4-byte length prefix
// (the string's bytes without the terminator) right before the pointer handed
// out, the UTF-16 units, then a 2-byte NUL. The block comes from malloc.
#pragma once

#include "platform/automation_strings.h"

namespace kelvaron::platform::posix {

class HeapAutomationStrings final : public AutomationStrings {
 public:
  BSTR SysAllocString(LPCOLESTR text) override;
  UINT SysStringLen(BSTR text) override;
  void SysFreeString(BSTR text) override;
};

}  // namespace kelvaron::platform::posix
