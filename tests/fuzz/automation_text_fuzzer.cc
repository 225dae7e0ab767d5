// Fuzz target for the runtime's reading of text: any bytes, taken as UTF-16
// units, read as a number (VarUI4FromStr, and VariantChangeType from a
// string to every numeric type and to VT_BOOL), and as a GUID; each number
// read is written back as text and read again.
//
// `make fuzz` builds it in build/fuzz (tests/fuzz/CMakeLists.txt) and runs it
// with its seeds; by hand, once it is built:
//   build/fuzz/bin/automation_text_fuzzer -max_total_time=60 CORPUS_FOLDER
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/automation/runtime_services.h"
#include "platform/constants.h"

namespace kelvaron::platform {
namespace {

constexpr VARTYPE kNumericTypes[] = {VT_I1,  VT_I2,  VT_I4,   VT_I8, VT_UI1, VT_UI2, VT_UI4,
                                     VT_UI8, VT_INT, VT_UINT, VT_R4, VT_R8,  VT_BOOL};

// A number as text and back: the text that the runtime writes it reads.
void CheckWrittenBack(const VARIANT& number) {
  VARIANT text;
  VariantInit(&text);
  if (VariantChangeType(&text, &number, 0, VT_BSTR) != S_OK) std::abort();
  VARIANT again;
  VariantInit(&again);
  const HRESULT hr = VariantChangeType(&again, &text, 0, number.vt);
  // A float or double written with fewer digits may round past its range.
  if (hr != S_OK && !(hr == DISP_E_OVERFLOW && (number.vt == VT_R4 || number.vt == VT_R8))) {
    std::abort();
  }
  VariantClear(&again);
  VariantClear(&text);
}

}  // namespace
}  // namespace kelvaron::platform

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvaron::platform;
  std::u16string units(size / 2, u'\0');
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);

  BSTR text = SysAllocStringLen(units.data(), static_cast<UINT>(units.size()));
  if (text == nullptr) return 0;
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = text;
  for (VARTYPE vt : kNumericTypes) {
    VARIANT number;
    VariantInit(&number);
    if (VariantChangeType(&number, &source, 0, vt) == S_OK) {
      if (number.vt != vt) std::abort();
      CheckWrittenBack(number);
    }
    VariantClear(&number);
  }
  // The text up to its first NUL, as the functions of plain text read it.
  ULONG value = 0;
  static_cast<void>(VarUI4FromStr(text, 0, 0, &value));
  CLSID clsid;
  if (CLSIDFromString(text, &clsid) == S_OK) {
    OLECHAR written[39];
    if (StringFromGUID2(clsid, written, 39) != 39) std::abort();
  }
  VariantClear(&source);
  return 0;
}
