// What RegGetValueA makes of a stored value: which RRF_RT_* flags accept
// which types, how strings are completed with their NULs, and how
// REG_EXPAND_SZ is expanded.
#pragma once

#include <string>

#include "platform/posix/registry/expand_strings.h"
#include "platform/types.h"

namespace kelvaron::platform::posix::registry {

// ERROR_INVALID_PARAMETER for flags that ask for REG_EXPAND_SZ, among other
// types but not all, without RRF_NOEXPAND (it would be read as REG_SZ).
LONG CheckGetValueFlags(DWORD flags);

// The value as RegGetValueA gives it: type and data in place. String types
// end in a NUL (REG_MULTI_SZ in two), REG_EXPAND_SZ is expanded as REG_SZ
// unless RRF_NOEXPAND. Then ERROR_SUCCESS, ERROR_UNSUPPORTED_TYPE when
// flags do not take the type, or ERROR_DATATYPE_MISMATCH when they take
// REG_BINARY only as a DWORD or QWORD and its size is another.
LONG ShapeGottenValue(DWORD flags, DWORD& type, std::string& data, VariableLookup lookup);

}  // namespace kelvaron::platform::posix::registry
