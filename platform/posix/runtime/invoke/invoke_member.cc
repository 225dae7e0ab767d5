#include "platform/posix/runtime/invoke/invoke_member.h"

#include <array>
#include <span>

#include "platform/automation/automation_results.h"
#include "platform/automation/runtime_services.h"
#include "platform/constants.h"
#include "platform/posix/runtime/invoke/invoke_method_call.h"
#include "platform/posix/runtime/invoke/invoke_signature.h"

namespace kelvaron::runtime {
namespace {

using platform::BSTR;
using platform::DISPPARAMS;
using platform::FAILED;
using platform::LONG;
using platform::S_OK;
using platform::UINT;
using platform::VARIANT;

const FunctionModel* FindReachable(const TypeView& form, MEMBERID memid, WORD flags) {
  for (const FunctionModel& function : form.functions) {
    // Each kind of invocation has the value of the DISPATCH_ flag that
    // reaches it.
    if (function.memid == memid && (flags & static_cast<WORD>(function.invkind)) != 0) {
      return &function;
    }
  }
  return nullptr;
}

// The arguments of one call, each converted by VariantChangeType where its
// type is not the parameter's; gives back the strings that conversion made
// once the call is over. Only the entries in use are ever written or read.
class CallArguments {
 public:
  CallArguments() = default;
  CallArguments(const CallArguments&) = delete;
  CallArguments& operator=(const CallArguments&) = delete;
  ~CallArguments() {
    for (std::size_t i = 0; i < convertedCount_; ++i) platform::VariantClear(&converted_[i]);
  }

  // Adds source as vt, VT_I4 or VT_BSTR; a value of that type itself, a
  // caller's string too, is passed as it is.
  HRESULT Add(const VARIANT& source, VARTYPE vt) {
    const VARIANT* value = &source;
    if (source.vt != vt) {
      VARIANT& converted = converted_[convertedCount_];
      platform::VariantInit(&converted);
      HRESULT hr = platform::VariantChangeType(&converted, &source, 0, vt);
      if (FAILED(hr)) return hr;
      ++convertedCount_;
      value = &converted;
    }
    if (vt == platform::VT_BSTR) {
      arguments_[count_++] = {true, 0, value->bstrVal};
    } else {
      arguments_[count_++] = {false, value->lVal, nullptr};
    }
    return S_OK;
  }

  // Adds the place for the [out, retval] value, after every argument.
  void AddOut(void* place) { arguments_[count_++] = {true, 0, place}; }

  std::span<const MethodArgument> Arguments() const { return {arguments_.data(), count_}; }

 private:
  std::array<VARIANT, kMaxCallArguments> converted_;
  std::size_t convertedCount_ = 0;
  std::array<MethodArgument, kMaxCallArguments + 1> arguments_;
  std::size_t count_ = 0;
};

}  // namespace

HRESULT InvokeMember(const TypeView& form, SYSKIND syskind, const InvokeRequest& request) {
  const DISPPARAMS* params = request.params;
  if (request.instance == nullptr || params == nullptr ||
      (params->rgvarg == nullptr && params->cArgs != 0)) {
    return platform::E_INVALIDARG;
  }
  const FunctionModel* function = FindReachable(form, request.memid, request.flags);
  if (function == nullptr) return platform::DISP_E_MEMBERNOTFOUND;
  if (params->cNamedArgs != 0) return platform::DISP_E_NONAMEDARGS;
  CallSignature signature;
  HRESULT hr = ReadCallSignature(*function, syskind, &signature);
  if (FAILED(hr)) return hr;

  CallArguments arguments;
  // rgvarg holds the positional arguments last first.
  for (std::size_t i = 0; i < signature.argumentCount; ++i) {
    if (i >= params->cArgs) return platform::DISP_E_BADPARAMCOUNT;
    const UINT index = params->cArgs - 1 - static_cast<UINT>(i);
    hr = arguments.Add(params->rgvarg[index], signature.arguments[i]);
    if (FAILED(hr)) {
      if (request.argErr != nullptr) *request.argErr = index;
      return hr;
    }
  }
  if (params->cArgs > signature.argumentCount) return platform::DISP_E_BADPARAMCOUNT;
  LONG number = 0;
  double real = 0;
  BSTR text = nullptr;
  if (signature.retval == platform::VT_I4) arguments.AddOut(&number);
  if (signature.retval == platform::VT_R8) arguments.AddOut(&real);
  if (signature.retval == platform::VT_BSTR) arguments.AddOut(&text);

  HRESULT returned = S_OK;
  hr = CallMethodTableEntry(request.instance, signature.slot, arguments.Arguments(), &returned);
  if (FAILED(hr)) return hr;
  VARIANT* result = request.result;
  if (signature.retval == platform::VT_I4 && result != nullptr) {
    result->vt = platform::VT_I4;
    result->lVal = number;
  }
  if (signature.retval == platform::VT_R8 && result != nullptr) {
    result->vt = platform::VT_R8;
    result->dblVal = real;
  }
  if (signature.retval == platform::VT_BSTR) {
    if (result != nullptr) {
      result->vt = platform::VT_BSTR;
      result->bstrVal = text;
    } else {
      platform::SysFreeString(text);
    }
  }
  return FAILED(returned) ? returned : S_OK;
}

}  // namespace kelvaron::runtime
