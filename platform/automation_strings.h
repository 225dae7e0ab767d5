// Automation strings: length-prefixed UTF-16 strings that the automation
// runtime allocates and the receiver frees.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform {

class AutomationStrings {
 public:
  virtual ~AutomationStrings() = default;
  // A new string holding text up to its NUL, or nullptr when memory is short.
  virtual BSTR SysAllocString(LPCOLESTR text) = 0;
  virtual UINT SysStringLen(BSTR text) = 0;
  virtual void SysFreeString(BSTR text) = 0;
};

}  // namespace kelvaron::platform
