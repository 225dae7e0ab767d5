/*
 * Turns the values written in test tables into real variants, and variants into text that tests
 * can compare. MadeVariant fills one variant directly, or fills a second one and points the first
 * at it when the case asks for a reference. Describe joins a type's name to its printed value, and
 * Outcome and ExpectedOutcome put the result code in front. An expected Value is made into a
 * variant and described by the same code as the actual one, so the two texts differ only where the
 * variants do.
 */
#include "tests/fakes/variant_values.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/constants.h"

namespace kelvaron::fakes {
namespace {

// Overwrites the variant without clearing it, so it must not own anything yet; the constructor of
// MadeVariant calls it only on such variants.
void Fill(const Value& value, VARIANT* variant) {
  // Every byte 0 first, a record's two pointers included.
  std::memset(variant, 0, sizeof *variant);
  variant->vt = value.vt;
  switch (value.vt) {
    case VT_R4:
      variant->fltVal = static_cast<float>(value.real);
      break;
    case VT_R8:
      variant->dblVal = value.real;
      break;
    case VT_BSTR:
      // The length is passed explicitly, so a NUL inside the text is kept: u"a\0b" stays three
      // units long. An empty text that is not marked null becomes an allocated empty string.
      variant->bstrVal = value.textIsNull ? nullptr
                                          : SysAllocStringLen(value.text.data(),
                                                              static_cast<UINT>(value.text.size()));
      break;
    // Empty variants and bare tags come here as well, with an integer of 0. All eight bytes are
    // copied, and on a little-endian machine the low ones land in the narrower members: I2(5)
    // reads as 5 in iVal.
    default:
      // Integers, booleans and codes as their low bits, in the value's place.
      std::memcpy(&variant->llVal, &value.integer, sizeof value.integer);
      break;
  }
}

struct TypeName {
  VARTYPE vt;
  const char* name;
};
// A type not listed here still gets a description, by its number: VT_DATE shows as "vt 0x7".
constexpr TypeName kTypeNames[] = {
    {VT_EMPTY, "VT_EMPTY"},     {VT_NULL, "VT_NULL"},       {VT_I1, "VT_I1"},
    {VT_I2, "VT_I2"},           {VT_I4, "VT_I4"},           {VT_I8, "VT_I8"},
    {VT_INT, "VT_INT"},         {VT_UI1, "VT_UI1"},         {VT_UI2, "VT_UI2"},
    {VT_UI4, "VT_UI4"},         {VT_UI8, "VT_UI8"},         {VT_UINT, "VT_UINT"},
    {VT_R4, "VT_R4"},           {VT_R8, "VT_R8"},           {VT_BOOL, "VT_BOOL"},
    {VT_BSTR, "VT_BSTR"},       {VT_ERROR, "VT_ERROR"},     {VT_DISPATCH, "VT_DISPATCH"},
    {VT_UNKNOWN, "VT_UNKNOWN"}, {VT_VARIANT, "VT_VARIANT"},
};

const char* NameOf(VARTYPE vt) {
  for (const TypeName& entry : kTypeNames) {
    if (entry.vt == vt) return entry.name;
  }
  return nullptr;
}

// Declared apart from its definition to carry the attribute, by which the compiler checks the
// arguments against the format.
std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printed(const char* format, ...) {
  char buffer[128];
  va_list arguments;
  va_start(arguments, format);
  // Cuts off what does not fit in the buffer; the callers here print one number at a time, which
  // stays well below 128 characters.
  std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  return buffer;
}

std::string TextOf(BSTR text) {
  if (text == nullptr) return "null";
  std::string narrow = "\"";
  for (UINT i = 0; i < SysStringLen(text); ++i) {
    const char16_t c = text[i];
    narrow += c >= 0x20 && c < 0x7F ? std::string(1, static_cast<char>(c))
                                    : Printed("\\u%04X", static_cast<unsigned>(c));
  }
  return narrow + "\"";
}

std::string ValueOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I1:
      // Plain char may be unsigned on some platforms, so the cast makes -1 print as -1 and not as
      // 255.
      return Printed("%d", static_cast<int>(static_cast<signed char>(v.cVal)));
    case VT_I2:
      return Printed("%d", v.iVal);
    case VT_BOOL:
      return Printed("%d", v.boolVal);
    case VT_I4:
      return Printed("%ld", static_cast<long>(v.lVal));
    case VT_INT:
      return Printed("%d", v.intVal);
    case VT_I8:
      return Printed("%lld", static_cast<long long>(v.llVal));
    case VT_UI1:
      return Printed("%u", v.bVal);
    case VT_UI2:
      return Printed("%u", v.uiVal);
    case VT_UI4:
      return Printed("%lu", static_cast<unsigned long>(v.ulVal));
    case VT_UINT:
      return Printed("%u", v.uintVal);
    case VT_UI8:
      return Printed("%llu", static_cast<unsigned long long>(v.ullVal));
    case VT_R4:
      // Hexadecimal digits give the exact value, so two reals that differ only in their last bit
      // also differ as text.
      return Printed("%a", static_cast<double>(v.fltVal));
    case VT_R8:
      return Printed("%a", v.dblVal);
    case VT_ERROR:
      return Printed("0x%08lX", static_cast<unsigned long>(v.scode));
    case VT_BSTR:
      return TextOf(v.bstrVal);
    case VT_DISPATCH:
    case VT_UNKNOWN:
      // The address is left out, as it would change from run to run; tests that care compare the
      // pointers themselves.
      return v.punkVal == nullptr ? "null" : "object";
    default:
      return "";
  }
}

}  // namespace

MadeVariant::MadeVariant(const Value& value) {
  // Made empty even when no reference is asked for, because the destructor clears both variants.
  VariantInit(&referenced_);
  if (value.reference == Value::Reference::kNone) {
    Fill(value, &variant_);
    return;
  }
  Fill(value, &referenced_);
  VariantInit(&variant_);
  if (value.reference == Value::Reference::kVariant) {
    variant_.vt = VT_BYREF | VT_VARIANT;
    variant_.pvarVal = &referenced_;
  } else {
    // The reference points into this same object, so a copy would still point at the original's
    // member; the class therefore cannot be copied.
    variant_.vt = VT_BYREF | value.vt;
    // Every value of a variant starts at the same place, that of llVal.
    variant_.byref = &referenced_.llVal;
  }
}

MadeVariant::~MadeVariant() {
  // Clearing a reference does not free what it refers to, so a referenced string is freed by the
  // second call.
  VariantClear(&variant_);
  VariantClear(&referenced_);
}

std::string Describe(const VARIANT& variant) {
  if (variant.vt == (VT_BYREF | VT_VARIANT) && variant.pvarVal != nullptr) {
    return "VT_BYREF VT_VARIANT " + Describe(*variant.pvarVal);
  }
  // A reference by its type alone.
  const bool reference = (variant.vt & VT_BYREF) != 0;
  // The flag is taken off before the lookup, since the table lists plain types only.
  const VARTYPE vt = variant.vt & ~VT_BYREF;
  const char* name = NameOf(vt);
  std::string text = name == nullptr ? Printed("vt 0x%X", vt) : name;
  if (reference) return "VT_BYREF " + text;
  const std::string value = ValueOf(variant);
  // Types without a printed value, such as VT_EMPTY, end after their name, with no trailing space.
  return value.empty() ? text : text + " " + value;
}

std::string Describe(const Value& value) {
  MadeVariant made(value);
  return Describe(*made.Get());
}

std::string ResultName(HRESULT hr) {
  switch (hr) {
    case S_OK:
      return "S_OK";
    case DISP_E_TYPEMISMATCH:
      return "DISP_E_TYPEMISMATCH";
    case DISP_E_OVERFLOW:
      return "DISP_E_OVERFLOW";
    case DISP_E_BADVARTYPE:
      return "DISP_E_BADVARTYPE";
    case CO_E_CLASSSTRING:
      return "CO_E_CLASSSTRING";
    case E_INVALIDARG:
      return "E_INVALIDARG";
    case E_OUTOFMEMORY:
      return "E_OUTOFMEMORY";
    case E_NOINTERFACE:
      return "E_NOINTERFACE";
    default:
      // Going through 32 unsigned bits keeps a negative code from being sign-extended where long
      // has 64 bits, so it prints as eight digits.
      return Printed("0x%08lX", static_cast<unsigned long>(static_cast<std::uint32_t>(hr)));
  }
}

std::string Outcome(HRESULT hr, const VARIANT& variant) {
  // On failure the variant is not described, so a test that needs it unchanged must check that
  // separately.
  return hr == S_OK ? "S_OK " + Describe(variant) : ResultName(hr);
}

// The value counts only with S_OK, so a failing case can leave it at its default.
std::string ExpectedOutcome(HRESULT hr, const Value& value) {
  return hr == S_OK ? "S_OK " + Describe(value) : ResultName(hr);
}

}  // namespace kelvaron::fakes
