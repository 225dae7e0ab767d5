#include "platform/posix/runtime/strings/bstr_allocator.h"

#include <limits>

#include "platform/automation/runtime_services.h"

namespace kelvaron::runtime {

BSTR AllocateBstr(const OLECHAR* text, UINT length) {
  // SysAllocStringLen would make a string of length cleared units; here no
  // text means no string.
  if (text == nullptr && length != 0) return nullptr;
  return platform::SysAllocStringLen(text, length);
}

BSTR AllocateBstr(std::u16string_view text) {
  if (text.size() > std::numeric_limits<UINT>::max()) return nullptr;
  return AllocateBstr(text.data(), static_cast<UINT>(text.size()));
}

UINT BstrLength(BSTR text) { return platform::SysStringLen(text); }

void FreeBstr(BSTR text) { platform::SysFreeString(text); }

}  // namespace kelvaron::runtime
