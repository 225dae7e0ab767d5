/*
 * Forwards each call to the runtime's function of the same name; without the platform:: qualifier
 * the name would find the member itself and recurse.
 */
#include "platform/posix/automation/heap_automation_strings.h"

#include "platform/automation/runtime_services.h"

namespace kelvaron::platform::posix {

BSTR HeapAutomationStrings::SysAllocString(LPCOLESTR text) {
  return platform::SysAllocString(text);
}

UINT HeapAutomationStrings::SysStringLen(BSTR text) { return platform::SysStringLen(text); }

void HeapAutomationStrings::SysFreeString(BSTR text) { platform::SysFreeString(text); }

}  // namespace kelvaron::platform::posix
