// The arguments of one late-bound call, written in tables as values and made
// into variants for the call: strings are allocated, references point at
// values that the arguments hold, and all of it is given back at the end.
#pragma once

#include <deque>
#include <initializer_list>
#include <vector>

#include "platform/automation/automation.h"

namespace kelvaron::invoke_test {

using platform::VARIANT;

// One argument as a table writes it.
struct Arg {
  enum class Passing { kValue, kReference, kInVariant };
  VARIANT value{};
  // For a string: its text, which is allocated for the call; nullptr gives a
  // null string.
  const char16_t* text = nullptr;
  bool isText = false;
  Passing passing = Passing::kValue;
};

Arg I4(platform::LONG value);
Arg I2(platform::SHORT value);
Arg UI1(platform::BYTE value);
Arg UI4(platform::ULONG value);
Arg I8(platform::LONGLONG value);
Arg R4(float value);
Arg R8(double value);
// Ten-thousandths.
Arg Currency(platform::LONGLONG count);
Arg Bool(bool value);
Arg Str(const char16_t* text);
Arg Empty();
Arg Null();
// What a script passes for a left-out argument.
Arg Missing();
// A variant of type vt with zero bits for its value.
Arg OfType(platform::VARTYPE vt);
// VT_BYREF | the argument's type, pointing at its value.
Arg ByRef(Arg value);
// VT_BYREF | VT_VARIANT, pointing at a variant that holds the argument.
Arg InVariant(Arg value);

class CallArguments {
 public:
  // rgvarg as DISPPARAMS holds it: the last argument first.
  explicit CallArguments(std::initializer_list<Arg> rgvarg);
  explicit CallArguments(const std::vector<Arg>& rgvarg);
  CallArguments(const CallArguments&) = delete;
  CallArguments& operator=(const CallArguments&) = delete;
  ~CallArguments();

  // Positional arguments only.
  platform::DISPPARAMS* Params() { return &params_; }
  // The string allocated for rgvarg[index], which must be a string.
  platform::BSTR String(std::size_t index) const { return rgvarg_[index].bstrVal; }

 private:
  std::vector<VARIANT> rgvarg_;
  // What references point at; a deque keeps their addresses.
  std::deque<VARIANT> pointees_;
  std::vector<platform::BSTR> strings_;
  platform::DISPPARAMS params_{};
};

}  // namespace kelvaron::invoke_test
