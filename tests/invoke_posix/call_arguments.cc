/*
 * Turns the argument lists of the test tables into the DISPPARAMS of one call, in two steps. The
 * small factories only tag a VARIANT with a type and a value or mark how it is to be passed; no
 * string is allocated there, so one Arg can serve several calls. The CallArguments constructor
 * then allocates the strings, stores what references point at and aims params_ at the finished
 * vector, so the object must outlive the call.
 */
#include "tests/invoke_posix/call_arguments.h"

#include "platform/automation/automation_results.h"
#include "platform/automation/runtime_services.h"

namespace kelvaron::invoke_test {
namespace {

using platform::VARTYPE;

Arg Plain(VARTYPE vt) {
  Arg arg;
  arg.value.vt = vt;
  return arg;
}

}  // namespace

Arg I4(platform::LONG value) {
  Arg arg = Plain(platform::VT_I4);
  arg.value.lVal = value;
  return arg;
}

Arg I2(platform::SHORT value) {
  Arg arg = Plain(platform::VT_I2);
  arg.value.iVal = value;
  return arg;
}

Arg UI1(platform::BYTE value) {
  Arg arg = Plain(platform::VT_UI1);
  arg.value.bVal = value;
  return arg;
}

Arg UI4(platform::ULONG value) {
  Arg arg = Plain(platform::VT_UI4);
  arg.value.ulVal = value;
  return arg;
}

Arg I8(platform::LONGLONG value) {
  Arg arg = Plain(platform::VT_I8);
  arg.value.llVal = value;
  return arg;
}

Arg R4(float value) {
  Arg arg = Plain(platform::VT_R4);
  arg.value.fltVal = value;
  return arg;
}

Arg R8(double value) {
  Arg arg = Plain(platform::VT_R8);
  arg.value.dblVal = value;
  return arg;
}

Arg Currency(platform::LONGLONG count) {
  Arg arg = Plain(platform::VT_CY);
  arg.value.cyVal.int64 = count;
  return arg;
}

Arg Bool(bool value) {
  Arg arg = Plain(platform::VT_BOOL);
  // A true VARIANT_BOOL has all its bits set, so it reads as -1 and not 1 when converted to a
  // number.
  arg.value.boolVal = value ? -1 : 0;
  return arg;
}

Arg Str(const char16_t* text) {
  Arg arg = Plain(platform::VT_BSTR);
  arg.text = text;
  arg.isText = true;
  return arg;
}

Arg Empty() { return Plain(platform::VT_EMPTY); }

Arg Null() { return Plain(platform::VT_NULL); }

Arg Missing() {
  Arg arg = Plain(platform::VT_ERROR);
  arg.value.scode = platform::DISP_E_PARAMNOTFOUND;
  return arg;
}

Arg OfType(VARTYPE vt) { return Plain(vt); }

// An Arg has one way of passing, so of nested wrappers the outermost wins: ByRef(InVariant(x)) is
// the same as ByRef(x).
Arg ByRef(Arg value) {
  value.passing = Arg::Passing::kReference;
  return value;
}

Arg InVariant(Arg value) {
  value.passing = Arg::Passing::kInVariant;
  return value;
}

CallArguments::CallArguments(std::initializer_list<Arg> rgvarg)
    : CallArguments(std::vector<Arg>(rgvarg)) {}

CallArguments::CallArguments(const std::vector<Arg>& rgvarg) {
  for (const Arg& arg : rgvarg) {
    VARIANT value = arg.value;
    if (arg.isText) {
      value.bstrVal = arg.text == nullptr ? nullptr : platform::SysAllocString(arg.text);
      // The one list that frees: the same pointer is also copied into rgvarg_ or pointees_, and
      // freeing it there too would free it twice.
      strings_.push_back(value.bstrVal);
    }
    VARIANT passed{};
    switch (arg.passing) {
      case Arg::Passing::kValue:
        passed = value;
        break;
      case Arg::Passing::kReference:
        pointees_.push_back(value);
        passed.vt = platform::VT_BYREF | value.vt;
        // A decimal fills the variant; every other value starts where llVal
        // does.
        if (value.vt == platform::VT_DECIMAL) {
          passed.pdecVal = &pointees_.back().decVal;
        } else {
          passed.byref = &pointees_.back().llVal;
        }
        break;
      case Arg::Passing::kInVariant:
        pointees_.push_back(value);
        passed.vt = platform::VT_BYREF | platform::VT_VARIANT;
        passed.pvarVal = &pointees_.back();
        break;
    }
    rgvarg_.push_back(passed);
  }
  // Taken only after the loop, because push_back may move the vector's elements and leave an
  // earlier pointer dangling.
  params_.rgvarg = rgvarg_.empty() ? nullptr : rgvarg_.data();
  params_.cArgs = static_cast<platform::UINT>(rgvarg_.size());
}

CallArguments::~CallArguments() {
  for (platform::BSTR text : strings_) platform::SysFreeString(text);
}

}  // namespace kelvaron::invoke_test
