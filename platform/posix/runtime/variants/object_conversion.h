// Conversions of variants that hold objects: between VT_DISPATCH and
// VT_UNKNOWN through QueryInterface, and an object's value property (its
// member DISPID_VALUE, read through IDispatch::Invoke), which the other
// conversions of an object start from.
#pragma once

#include "platform/automation/variant.h"
#include "platform/types.h"

namespace kelvaron::runtime {

// Makes out the object of value (VT_DISPATCH or VT_UNKNOWN) as vt (one of
// the two), a null one for none: E_NOINTERFACE when the object has not that
// interface.
platform::HRESULT ConvertObject(const platform::VARIANT& value, platform::VARTYPE vt,
                                platform::VARIANT* out);

// Reads the value property of the object of value (VT_DISPATCH) into
// *property, the caller's to clear (VT_EMPTY on failure): DISP_E_BADVARTYPE
// for no object, else what Invoke gives.
platform::HRESULT ReadValueProperty(const platform::VARIANT& value, platform::LCID locale,
                                    platform::VARIANT* property);

}  // namespace kelvaron::runtime
