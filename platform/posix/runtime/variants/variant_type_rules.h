// Which type tags a variant may carry, as the platform's automation runtime
// judges them: the ones VariantClear and VariantCopy accept, and the ones
// VariantChangeType may be asked for. Anything else is DISP_E_BADVARTYPE.
#pragma once

#include "platform/automation/var_type.h"

namespace kelvaron::runtime {

using platform::VARTYPE;

// A type that a variant may hold: a base type of a variant (VT_CLSID too),
// alone, with VT_ARRAY, or with VT_BYREF (but for VT_EMPTY and VT_NULL).
bool IsVariantType(VARTYPE vt);

// A type that VariantChangeType may be asked for: a base type of a variant,
// possibly with VT_ARRAY or VT_BYREF (those then fail as a mismatch).
bool IsConversionTarget(VARTYPE vt);

}  // namespace kelvaron::runtime
