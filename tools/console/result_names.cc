#include "tools/console/result_names.h"

#include <cstdio>

#include "platform/constants.h"

namespace kelvaron::tools {

namespace {

struct NamedResult {
  std::uint32_t value;
  const char* name;
};

constexpr NamedResult kNames[] = {
    {0x00000000, "S_OK"},
    {0x00000001, "S_FALSE"},
    {0x80004001, "E_NOTIMPL"},
    {0x80004002, "E_NOINTERFACE"},
    {0x80004003, "E_POINTER"},
    {0x80004005, "E_FAIL"},
    {0x8000FFFF, "E_UNEXPECTED"},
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
    {0x80028018, "TYPE_E_INVDATAREAD"},
    {0x80028019, "TYPE_E_UNSUPFORMAT"},
    {0x8002802B, "TYPE_E_ELEMENTNOTFOUND"},
    {0x8002801D, "TYPE_E_LIBNOTREGISTERED"},
    {0x80029C4A, "TYPE_E_CANTLOADLIBRARY"},
    {0x8002801C, "TYPE_E_REGISTRYACCESS"},
    {0x80040150, "REGDB_E_READREGDB"},
};

// The system's error numbers that the registry (our store among them), the
// module loader and the resource calls give; in a result code each is
// HRESULT_FROM_WIN32 of it, unless that has a name of its own above.
constexpr NamedResult kErrorNames[] = {
    {0, "ERROR_SUCCESS"},
    {2, "ERROR_FILE_NOT_FOUND"},
    {3, "ERROR_PATH_NOT_FOUND"},
    {4, "ERROR_TOO_MANY_OPEN_FILES"},
    {5, "ERROR_ACCESS_DENIED"},
    {6, "ERROR_INVALID_HANDLE"},
    {8, "ERROR_NOT_ENOUGH_MEMORY"},
    {13, "ERROR_INVALID_DATA"},
    {14, "ERROR_OUTOFMEMORY"},
    {30, "ERROR_READ_FAULT"},
    {87, "ERROR_INVALID_PARAMETER"},
    {110, "ERROR_OPEN_FAILED"},
    {112, "ERROR_DISK_FULL"},
    {120, "ERROR_CALL_NOT_IMPLEMENTED"},
    {122, "ERROR_INSUFFICIENT_BUFFER"},
    {126, "ERROR_MOD_NOT_FOUND"},
    {127, "ERROR_PROC_NOT_FOUND"},
    {161, "ERROR_BAD_PATHNAME"},
    {170, "ERROR_BUSY"},
    {193, "ERROR_BAD_EXE_FORMAT"},
    {234, "ERROR_MORE_DATA"},
    {259, "ERROR_NO_MORE_ITEMS"},
    {998, "ERROR_NOACCESS"},
    {1010, "ERROR_BADKEY"},
    {1011, "ERROR_CANTOPEN"},
    {1012, "ERROR_CANTREAD"},
    {1013, "ERROR_CANTWRITE"},
    {1015, "ERROR_REGISTRY_CORRUPT"},
    {1016, "ERROR_REGISTRY_IO_FAILED"},
    {1018, "ERROR_KEY_DELETED"},
    {1021, "ERROR_CHILD_MUST_BE_VOLATILE"},
    {1113, "ERROR_NO_UNICODE_TRANSLATION"},
    {1305, "ERROR_UNKNOWN_REVISION"},
    {1629, "ERROR_DATATYPE_MISMATCH"},
    {1630, "ERROR_UNSUPPORTED_TYPE"},
    {1812, "ERROR_RESOURCE_DATA_NOT_FOUND"},
    {1813, "ERROR_RESOURCE_TYPE_NOT_FOUND"},
    {1814, "ERROR_RESOURCE_NAME_NOT_FOUND"},
};

template <std::size_t N>
const char* NameIn(const NamedResult (&names)[N], std::uint32_t value) {
  for (const NamedResult& named : names) {
    if (named.value == value) return named.name;
  }
  return nullptr;
}

}  // namespace

std::string DescribeResult(platform::HRESULT hr) {
  const auto value = static_cast<std::uint32_t>(hr);
  char number[16];
  std::snprintf(number, sizeof number, "0x%08X", static_cast<unsigned>(value));
  if (const char* name = NameIn(kNames, value)) return std::string(name) + " (" + number + ")";
  // HRESULT_FROM_WIN32: severity, FACILITY_WIN32, the error in the low word.
  if ((value & 0xFFFF0000u) == 0x80070000u) {
    if (const char* name = NameIn(kErrorNames, value & 0xFFFFu)) {
      return "HRESULT_FROM_WIN32(" + std::string(name) + ") (" + number + ")";
    }
  }
  return number;
}

std::string DescribeError(platform::LONG error) {
  const std::string number = std::to_string(error);
  if (const char* name = NameIn(kErrorNames, static_cast<std::uint32_t>(error))) {
    return std::string(name) + " (" + number + ")";
  }
  return "error " + number;
}

int ExitStatusFor(platform::HRESULT hr) {
  if (hr == platform::S_OK) return 0;
  if (hr == platform::E_FAIL) return 1;
  return 2;
}

}  // namespace kelvaron::tools
