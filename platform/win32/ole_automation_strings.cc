/*
 * Passes automation strings to oleaut32 and back by casting pointers, so a string made here is an
 * ordinary system BSTR.
 */
#include "platform/win32/ole_automation_strings.h"

#include <windows.h>
// The automation header needs the types that windows.h declares.
#include <oleauto.h>

namespace kelvaron::platform {

static_assert(sizeof(OLECHAR) == sizeof(::OLECHAR));

BSTR OleAutomationStrings::SysAllocString(LPCOLESTR text) {
  return reinterpret_cast<BSTR>(::SysAllocString(reinterpret_cast<const ::OLECHAR*>(text)));
}

UINT OleAutomationStrings::SysStringLen(BSTR text) {
  // The length comes from the prefix, so NULs inside the text count; nullptr gives 0.
  return ::SysStringLen(reinterpret_cast<::BSTR>(text));
}

void OleAutomationStrings::SysFreeString(BSTR text) {
  ::SysFreeString(reinterpret_cast<::BSTR>(text));
}

}  // namespace kelvaron::platform
