// What Invoke reads from a function's description before it calls the
// function through the instance's method table: the slot, the type that
// each argument is converted to, and what the [out, retval] parameter gives.
#pragma once

#include <array>
#include <cstddef>

#include "platform/posix/runtime/typelib_file/library_model.h"

namespace kelvaron::runtime {

// More arguments than any of the component's methods takes.
inline constexpr std::size_t kMaxCallArguments = 16;

struct CallSignature {
  // The entry of the method table, counted in slots from 0.
  std::size_t slot = 0;
  // VT_I4 or VT_BSTR for each argument, in declaration order.
  std::array<VARTYPE, kMaxCallArguments> arguments{};
  std::size_t argumentCount = 0;
  // VT_I4, VT_R8 or VT_BSTR for an [out, retval] long*, double* or BSTR*;
  // VT_EMPTY for none.
  VARTYPE retval = platform::VT_EMPTY;
};

// S_OK with *out when function can be called: an entry of a method table
// (FUNC_PUREVIRTUAL or FUNC_VIRTUAL) in a library for 32-bit or 64-bit
// Windows, stdcall or cdecl (on this host both are the one convention),
// with an HRESULT result, [in] long and BSTR parameters and then at most one
// [out, retval] long*, double* or BSTR*, no more than kMaxCallArguments in all.
// E_NOTIMPL for any other.
HRESULT ReadCallSignature(const FunctionModel& function, SYSKIND syskind, CallSignature* out);

}  // namespace kelvaron::runtime
