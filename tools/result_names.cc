/*
 * Gives command-line messages a readable form of an HRESULT and gives the process its exit status.
 * DescribeResult searches a constant table from the top and falls back to the bare hexadecimal
 * number, so a code without an entry still prints. ExitStatusFor works from the code alone and
 * does not consult the table. Neither keeps state, so they can be called in any order.
 */
#include "tools/result_names.h"

#include <cstdio>

#include "platform/constants.h"

namespace kelvaron::tools {

namespace {

struct NamedResult {
  std::uint32_t value;
  const char* name;
};

// The order carries no meaning, but the first match wins: a second entry with the same value would
// never be shown.
constexpr NamedResult kNames[] = {
    {0x00000000, "S_OK"},
    {0x00000001, "S_FALSE"},
    {0x80004001, "E_NOTIMPL"},
    {0x80004002, "E_NOINTERFACE"},
    {0x80004003, "E_POINTER"},
    {0x80004005, "E_FAIL"},
    {0x8000FFFF, "E_UNEXPECTED"},
    {0x80070002, "HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)"},
    {0x80070005, "E_ACCESSDENIED"},
    {0x8007000E, "E_OUTOFMEMORY"},
    {0x80070057, "E_INVALIDARG"},
    {0x80020003, "DISP_E_MEMBERNOTFOUND"},
    {0x80020005, "DISP_E_TYPEMISMATCH"},
    {0x80020006, "DISP_E_UNKNOWNNAME"},
    {0x80020007, "DISP_E_NONAMEDARGS"},
    {0x80020009, "DISP_E_EXCEPTION"},
    {0x8002000A, "DISP_E_OVERFLOW"},
    {0x8002000E, "DISP_E_BADPARAMCOUNT"},
    {0x80040110, "CLASS_E_NOAGGREGATION"},
    {0x80040111, "CLASS_E_CLASSNOTAVAILABLE"},
    {0x80040154, "REGDB_E_CLASSNOTREG"},
    {0x800401F9, "CO_E_ERRORINDLL"},
    {0x800401F8, "CO_E_DLLNOTFOUND"},
    {0x800401F3, "CO_E_CLASSSTRING"},
    {0x800401F0, "CO_E_NOTINITIALIZED"},
    {0x8007007E, "HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND)"},
    {0x8007007A, "HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER)"},
    {0x80028018, "TYPE_E_INVDATAREAD"},
    {0x80028019, "TYPE_E_UNSUPFORMAT"},
    {0x8002802B, "TYPE_E_ELEMENTNOTFOUND"},
    {0x8002801D, "TYPE_E_LIBNOTREGISTERED"},
    {0x80029C4A, "TYPE_E_CANTLOADLIBRARY"},
    {0x80070003, "HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)"},
    {0x800700C1, "HRESULT_FROM_WIN32(ERROR_BAD_EXE_FORMAT)"},
    {0x80070714, "HRESULT_FROM_WIN32(ERROR_RESOURCE_DATA_NOT_FOUND)"},
    {0x80070715, "HRESULT_FROM_WIN32(ERROR_RESOURCE_TYPE_NOT_FOUND)"},
    {0x80070716, "HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND)"},
};

}  // namespace

std::string DescribeResult(platform::HRESULT hr) {
  // The table's values are unsigned because the failure codes have the top bit set, so the
  // comparison is made unsigned too.
  const auto value = static_cast<std::uint32_t>(hr);
  // "0x", eight digits and the NUL take 11 of these bytes.
  char number[16];
  std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(value));
  for (const NamedResult& named : kNames) {
    if (named.value == value) return std::string(named.name) + " (" + number + ")";
  }
  return number;
}

int ExitStatusFor(platform::HRESULT hr) {
  if (hr == platform::S_OK) return 0;
  if (hr == platform::E_FAIL) return 1;
  // Every other code ends here, success codes included: S_FALSE gives 2, not 0.
  return 2;
}

}  // namespace kelvaron::tools
