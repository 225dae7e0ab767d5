// The platform's own type-library loader; our interface declarations have
// the system's layout, so its objects serve as ours.
#include "platform/type_library_services.h"

#include <windows.h>

// After windows.h, which it needs.
#include <oleauto.h>

namespace kelvaron::platform {

HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** library) {
  static_assert(sizeof(OLECHAR) == sizeof(wchar_t));
  return ::LoadTypeLib(reinterpret_cast<const wchar_t*>(file),
                       reinterpret_cast<::ITypeLib**>(library));
}

}  // namespace kelvaron::platform
