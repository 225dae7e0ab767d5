/*
 * Calls a scripting object's methods by name through IDispatch. The public methods all end in
 * Call, which looks up the member id, passes the arguments and turns a reported exception into a
 * result code. The helpers above it pack the arguments into variants and accept a result only if
 * it has the exact type expected, with no conversion. Member ids are not kept, so each call asks
 * for its id again.
 */
#include "tools/list/late_bound_programs.h"

#include <algorithm>
#include <vector>

#include "platform/automation/automation.h"
#include "platform/automation/runtime_services.h"
#include "platform/constants.h"
#include "platform/scoped_handles.h"
#include "tools/text/text_bridge.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

// IDispatch reserves the interface id parameter of both GetIDsOfNames and Invoke and requires the
// null id there.
constexpr IID kNoInterface = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

VARIANT LongArgument(LONG value) {
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_I4;
  argument.lVal = value;
  return argument;
}

// Gives back the strings of an exception description, once any deferred
// part has been filled in, and leaves its result code.
SCODE TakeExceptionCode(EXCEPINFO& exception) {
  // The deferred part may supply the strings, so it has to run before they are freed; the other
  // way round, they would leak.
  if (exception.pfnDeferredFillIn != nullptr) (void)exception.pfnDeferredFillIn(&exception);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  // A server may leave scode zero and describe the error otherwise; the general code keeps that
  // from reading as success.
  return exception.scode != 0 ? exception.scode : DISP_E_EXCEPTION;
}

// A string argument that is given back when the call is over.
class StringArgument {
 public:
  explicit StringArgument(const std::string& text) {
    VariantInit(&variant_);
    variant_.vt = VT_BSTR;
    // This is null when the string could not be made, and Made then lets CallWithText stop before
    // the call.
    variant_.bstrVal = MakeAutomationString(text);
  }
  ~StringArgument() { (void)VariantClear(&variant_); }
  // A copy would hold the same string, and both destructors would free it.
  StringArgument(const StringArgument&) = delete;
  StringArgument& operator=(const StringArgument&) = delete;
  bool Made() const { return variant_.bstrVal != nullptr; }
  VARIANT* Get() { return &variant_; }

 private:
  VARIANT variant_;
};

}  // namespace

HRESULT LateBoundPrograms::Call(const char16_t* method, VARIANT* arguments, UINT count,
                                VARIANT& result) {
  // GetIDsOfNames takes a pointer to non-const characters, so the literal is copied; the + 1
  // brings its terminator along.
  std::vector<OLECHAR> name(method, method + std::char_traits<char16_t>::length(method) + 1);
  LPOLESTR names[] = {name.data()};
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = object_->GetIDsOfNames(kNoInterface, names, 1, 0, &id);
  if (FAILED(hr)) return hr;

  // The platform takes the arguments last first.
  std::vector<VARIANT> reversed(arguments, arguments + count);
  // For GetItemKelvaron(index, flags) the array becomes flags, index. These are plain copies of
  // the variants, and the caller still owns any string in them, so they are not cleared here.
  std::reverse(reversed.begin(), reversed.end());
  DISPPARAMS parameters{reversed.empty() ? nullptr : reversed.data(), nullptr, count, 0};
  EXCEPINFO exception{};
  UINT argumentError = 0;
  VariantInit(&result);
  hr = object_->Invoke(id, kNoInterface, 0, kDispatchMethod, &parameters, &result, &exception,
                       &argumentError);
  // Only this code means that exception was filled in. Unpacking it lets callers compare with the
  // method's own result, as CloseCommand does with E_FAIL.
  if (hr == DISP_E_EXCEPTION) hr = TakeExceptionCode(exception);
  return hr;
}

HRESULT LateBoundPrograms::CallForLong(const char16_t* method, VARIANT* arguments, UINT count,
                                       LONG& value) {
  VARIANT result;
  HRESULT hr = Call(method, arguments, count, result);
  // A call that succeeds with another type, or with no value, counts as a failure, and value keeps
  // what it held.
  if (SUCCEEDED(hr) && result.vt != VT_I4) hr = DISP_E_TYPEMISMATCH;
  if (SUCCEEDED(hr)) value = result.lVal;
  (void)VariantClear(&result);
  return hr;
}

HRESULT LateBoundPrograms::Refresh() {
  VARIANT result;
  const HRESULT hr = Call(u"Refresh", nullptr, 0, result);
  (void)VariantClear(&result);
  return hr;
}

HRESULT LateBoundPrograms::GetNumberOfItems(LONG& count) {
  return CallForLong(u"GetNumberOfItems", nullptr, 0, count);
}

HRESULT LateBoundPrograms::GetName(LONG index, UINT codePage, std::string& name) {
  VARIANT arguments[] = {LongArgument(index)};
  VARIANT result;
  HRESULT hr = Call(u"GetName", arguments, 1, result);
  if (SUCCEEDED(hr) && result.vt != VT_BSTR) hr = DISP_E_TYPEMISMATCH;
  // The text is copied out before the variant is cleared, since clearing frees the string.
  if (SUCCEEDED(hr)) name = FromAutomationString(result.bstrVal, codePage);
  (void)VariantClear(&result);
  return hr;
}

HRESULT LateBoundPrograms::GetItemKelvaron(LONG index, LONG flags, LONG& figure) {
  // The arguments stand in declared order here; Call does the reversing.
  VARIANT arguments[] = {LongArgument(index), LongArgument(flags)};
  return CallForLong(u"GetItemKelvaron", arguments, 2, figure);
}

HRESULT LateBoundPrograms::GetItemMemAvail(LONG index, LONG flags, LONG& figure) {
  VARIANT arguments[] = {LongArgument(index), LongArgument(flags)};
  return CallForLong(u"GetItemMemAvail", arguments, 2, figure);
}

HRESULT LateBoundPrograms::GetItemProcessId(LONG index, LONG& processId) {
  VARIANT arguments[] = {LongArgument(index)};
  return CallForLong(u"GetItemProcessId", arguments, 1, processId);
}

// A double holds whole byte counts exactly up to 2^53, far beyond the 2^31 - 1 at which a LONG
// ends.
HRESULT LateBoundPrograms::CallForDouble(const char16_t* method, LONG index, double& value) {
  VARIANT arguments[] = {LongArgument(index)};
  VARIANT result;
  HRESULT hr = Call(method, arguments, 1, result);
  if (SUCCEEDED(hr) && result.vt != VT_R8) hr = DISP_E_TYPEMISMATCH;
  if (SUCCEEDED(hr)) value = result.dblVal;
  (void)VariantClear(&result);
  return hr;
}

HRESULT LateBoundPrograms::GetItemUsedBytes(LONG index, double& bytes) {
  return CallForDouble(u"GetItemUsedBytes", index, bytes);
}

HRESULT LateBoundPrograms::GetItemTotalBytes(LONG index, double& bytes) {
  return CallForDouble(u"GetItemTotalBytes", index, bytes);
}

HRESULT LateBoundPrograms::CallWithText(const char16_t* method, const std::string& text) {
  // The argument outlives the call and is freed on each return path by its destructor.
  StringArgument argument(text);
  if (!argument.Made()) return E_OUTOFMEMORY;
  VARIANT result;
  const HRESULT hr = Call(method, argument.Get(), 1, result);
  (void)VariantClear(&result);
  return hr;
}

HRESULT LateBoundPrograms::SetInteraction(const std::string& passPhrase) {
  return CallWithText(u"SetInteraction", passPhrase);
}

HRESULT LateBoundPrograms::TerminateProgram(const std::string& name) {
  return CallWithText(u"TerminateProgram", name);
}

}  // namespace kelvaron::tools
