// The value behind a VT_BYREF variant, as a variant of its own: the
// conversions read it as they read a variant that holds its value.
#pragma once

#include "platform/automation/variant.h"
#include "platform/types.h"

namespace kelvaron::runtime {

// Makes *value a shallow copy of source, or of what a VT_BYREF source
// points at (a VT_BYREF VT_VARIANT: the variant pointed at, itself
// dereferenced once more when it too is VT_BYREF). DISP_E_TYPEMISMATCH for
// a null reference; E_INVALIDARG for a variant that refers to another such
// variant. Nothing in *value is owned.
platform::HRESULT ReadReferencedValue(const platform::VARIANT& source, platform::VARIANT* value);

}  // namespace kelvaron::runtime
