// Automation strings of Windows: oleaut32's BSTR functions.
#pragma once

#include "platform/automation_strings.h"

namespace kelvaron::platform {

class OleAutomationStrings final : public AutomationStrings {
 public:
  BSTR SysAllocString(LPCOLESTR text) override;
  UINT SysStringLen(BSTR text) override;
  void SysFreeString(BSTR text) override;
};

}  // namespace kelvaron::platform
