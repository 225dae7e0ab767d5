// Automation strings on Linux: the automation runtime's own (SysAllocString
// and the rest, exported by its shared library), so that the component, the
// runtime and every client allocate and free them with one allocator.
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
