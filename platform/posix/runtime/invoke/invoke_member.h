// The work of ITypeInfo::Invoke on the runtime's type descriptions: finds
// the function of a member id that the flags reach, converts the positional
// arguments to its parameters' types, calls it through the instance's method
// table and hands its [out, retval] value to the result.
#pragma once

#include "platform/automation/dispatch_parameters.h"
#include "platform/posix/runtime/typelib_file/library_model.h"

namespace kelvaron::runtime {

struct InvokeRequest {
  void* instance = nullptr;
  MEMBERID memid = 0;
  WORD flags = 0;
  platform::DISPPARAMS* params = nullptr;
  platform::VARIANT* result = nullptr;
  platform::UINT* argErr = nullptr;
};

// Calls a function of form, whose functions are method-table entries (an
// interface, or the interface form of a dual interface), of a library for
// syskind. The results, in the order in which they are checked:
// - E_INVALIDARG: no instance, no params, or arguments counted but not given;
// - DISP_E_MEMBERNOTFOUND: no function of that member id that the flags
//   reach (DISPATCH_METHOD reaches a method, DISPATCH_PROPERTYGET the
//   reading of a property, and so on);
// - DISP_E_NONAMEDARGS: named arguments;
// - E_NOTIMPL: a function of a shape that the runtime does not call (see
//   ReadCallSignature);
// - for the first parameter, in declaration order, whose argument
//   VariantChangeType cannot convert: its failure (DISP_E_TYPEMISMATCH,
//   DISP_E_OVERFLOW, DISP_E_BADVARTYPE), with that argument's index in
//   rgvarg in *request.argErr;
// - DISP_E_BADPARAMCOUNT: fewer or more arguments than parameters;
// - the method's own result when it fails, S_OK when it succeeds.
// Nothing is called unless every check has passed. Once the method has been
// called, its [out, retval] value goes to *result, as VT_I4, VT_R8 or VT_BSTR (the
// string is then the caller's), also when the method failed, as the
// platform does; without a result, a string is freed. A method without such
// a value leaves *result as it was. No exception is described: a failure
// comes back as the method gave it, and the caller may describe it.
HRESULT InvokeMember(const TypeView& form, SYSKIND syskind, const InvokeRequest& request);

}  // namespace kelvaron::runtime
