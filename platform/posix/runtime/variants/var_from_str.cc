// VarUI4FromStr in the Linux runtime: text read as a number of locale 0 (in
// every locale, and whatever the flags), then as VT_UI4.
#include "platform/automation/runtime_services.h"
#include "platform/constants.h"
#include "platform/posix/runtime/variants/text_conversion.h"

namespace kelvaron::platform {

HRESULT KELVARON_STDCALL VarUI4FromStr(LPCOLESTR text, LCID, ULONG, ULONG* value) {
  if (value == nullptr) return E_INVALIDARG;
  if (text == nullptr) return DISP_E_TYPEMISMATCH;
  std::size_t length = 0;
  while (text[length] != u'\0') ++length;
  VARIANT number;
  HRESULT hr = runtime::ConvertText(text, length, VT_UI4, &number);
  if (SUCCEEDED(hr)) *value = number.ulVal;
  return hr;
}

}  // namespace kelvaron::platform
