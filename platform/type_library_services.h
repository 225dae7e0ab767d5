// The platform's type-library services: on Windows oleaut32's, on Linux the
// runtime's own reader.
#pragma once

#include "platform/automation/type_library.h"
#include "platform/types.h"

namespace kelvaron::platform {

// The type library held in a file: a .tlb file, or the TYPELIB 1 resource
// of a module file. S_OK with one reference in *library, else the failure
// (and *library none).
HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** library);

}  // namespace kelvaron::platform
