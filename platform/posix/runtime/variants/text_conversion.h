// Conversions of text to the numeric types of variants, as the platform
// makes them:
// - decimal digits become an integer rounded half to even from all of the
//   digits, a double correctly rounded, or a float through that double;
//   the value must fit the type (a float also overflows when the double is
//   below the smallest float but not 0);
// - &H and &O digits become an integer type when they fit its width, as its
//   bits (&HFFFF is -1 as VT_I2), and a real or a boolean when they reach
//   at most 2^31 (that being -2^31);
// - VT_BOOL also takes "True" and "False" (in any case) and "#TRUE#" and
//   "#FALSE#", and is else any number but 0.
// DISP_E_TYPEMISMATCH for text that is no number, DISP_E_OVERFLOW for one
// that does not fit.
#pragma once

#include <cstddef>

#include "platform/automation/variant.h"
#include "platform/types.h"

namespace kelvaron::runtime {

// Text is length units (or up to a NUL before that); vt is VT_I1 to
// VT_UINT, VT_R4, VT_R8 or VT_BOOL.
platform::HRESULT ConvertText(const platform::OLECHAR* text, std::size_t length,
                              platform::VARTYPE vt, platform::VARIANT* out);

}  // namespace kelvaron::runtime
