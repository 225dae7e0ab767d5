// Variants as the tables of cases write them: a type and a value (or a
// reference to one), made into a real variant that owns what it holds, and
// described as text so that a case's expected outcome and the actual one
// compare, and show, as strings. The same helpers serve the tests on Linux
// (our runtime) and on Windows (the system's oleaut32).
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/automation/runtime_services.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

inline constexpr HRESULT kOverflow = DISP_E_OVERFLOW;
inline constexpr HRESULT kMismatch = DISP_E_TYPEMISMATCH;
inline constexpr HRESULT kBadType = DISP_E_BADVARTYPE;
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
inline constexpr std::int64_t kMinI8 = std::numeric_limits<std::int64_t>::min();
inline constexpr std::int64_t kMaxI8 = std::numeric_limits<std::int64_t>::max();

struct Value {
  // VT_BYREF to the value, or to a variant holding it.
  enum class Reference { kNone, kValue, kVariant };

  VARTYPE vt = VT_EMPTY;
  // Integers, VT_BOOL and VT_ERROR, as their bits.
  std::int64_t integer = 0;
  // VT_R4 and VT_R8.
  double real = 0;
  // VT_BSTR: the units (a null string when there are none and textIsNull).
  std::u16string_view text;
  bool textIsNull = false;
  Reference reference = Reference::kNone;
};

// A value of type vt whose bits are integer (the low ones, for the narrower
// types).
constexpr Value Bits(VARTYPE vt, std::int64_t integer) {
  Value value;
  value.vt = vt;
  value.integer = integer;
  return value;
}
constexpr Value Real(VARTYPE vt, double real) {
  Value value;
  value.vt = vt;
  value.real = real;
  return value;
}

constexpr Value Empty() { return Bits(VT_EMPTY, 0); }
constexpr Value Null() { return Bits(VT_NULL, 0); }
constexpr Value I1(int v) { return Bits(VT_I1, v); }
constexpr Value I2(int v) { return Bits(VT_I2, v); }
constexpr Value I4(std::int64_t v) { return Bits(VT_I4, v); }
constexpr Value I8(std::int64_t v) { return Bits(VT_I8, v); }
constexpr Value Int(std::int64_t v) { return Bits(VT_INT, v); }
constexpr Value UI1(int v) { return Bits(VT_UI1, v); }
constexpr Value UI2(int v) { return Bits(VT_UI2, v); }
constexpr Value UI4(std::int64_t v) { return Bits(VT_UI4, v); }
constexpr Value UI8(std::uint64_t v) { return Bits(VT_UI8, static_cast<std::int64_t>(v)); }
constexpr Value UInt(std::int64_t v) { return Bits(VT_UINT, v); }
constexpr Value R4(float v) { return Real(VT_R4, v); }
constexpr Value R8(double v) { return Real(VT_R8, v); }
constexpr Value Bool(int v) { return Bits(VT_BOOL, v); }
constexpr Value Error(std::uint32_t code) {
  return Bits(VT_ERROR, static_cast<std::int32_t>(code));
}
constexpr Value Text(std::u16string_view text) {
  Value value = Bits(VT_BSTR, 0);
  value.text = text;
  return value;
}
constexpr Value NullText() {
  Value value = Bits(VT_BSTR, 0);
  value.textIsNull = true;
  return value;
}
// Only a type tag (the value's bytes 0): for objects and arrays that are
// none, and for tags that no variant should carry.
constexpr Value Tagged(VARTYPE vt) { return Bits(vt, 0); }
constexpr Value ByRef(Value value) {
  value.reference = Value::Reference::kValue;
  return value;
}
constexpr Value ByRefVariant(Value value) {
  value.reference = Value::Reference::kVariant;
  return value;
}

// A variant made from a Value; what it holds (and refers to) goes with it.
class MadeVariant {
 public:
  explicit MadeVariant(const Value& value);
  ~MadeVariant();
  MadeVariant(const MadeVariant&) = delete;
  MadeVariant& operator=(const MadeVariant&) = delete;

  VARIANT* Get() { return &variant_; }

 private:
  VARIANT variant_;
  // What a VT_BYREF variant points at.
  VARIANT referenced_;
};

// "VT_I4 77", "VT_R8 0x1.4p+1" (reals exactly, in hexadecimal), "VT_BSTR
// \"12\"", "VT_BSTR null", "VT_EMPTY", "vt 0x7F"; a reference by its type
// alone ("VT_BYREF VT_I4"), but a referenced variant with its value.
std::string Describe(const VARIANT& variant);
std::string Describe(const Value& value);

// The name of a result code that the automation runtime gives, else its hex.
std::string ResultName(HRESULT hr);

// "S_OK " and the variant's description, or the failure's name.
std::string Outcome(HRESULT hr, const VARIANT& variant);
std::string ExpectedOutcome(HRESULT hr, const Value& value);

}  // namespace kelvaron::fakes
