/*
 * Decides how a stored value is handed out under the caller's RRF_ flags. One function judges the
 * flags alone; the other first completes or expands the data and only then tests the type, so an
 * expanded REG_EXPAND_SZ is judged as REG_SZ. When it gives an error, type and data may already
 * have been changed.
 */
#include "platform/posix/registry/get_value_rules.h"

#include "platform/constants.h"

namespace kelvaron::platform::posix::registry {
namespace {

// The RRF_RT_* flag of a type, or 0 for a type that only RRF_RT_ANY takes.
DWORD FlagOfType(DWORD type) {
  switch (type) {
    case REG_NONE:
      return RRF_RT_REG_NONE;
    case REG_SZ:
      return RRF_RT_REG_SZ;
    case REG_EXPAND_SZ:
      return RRF_RT_REG_EXPAND_SZ;
    case REG_BINARY:
      return RRF_RT_REG_BINARY;
    case REG_DWORD:
      return RRF_RT_REG_DWORD;
    case REG_MULTI_SZ:
      return RRF_RT_REG_MULTI_SZ;
    case REG_QWORD:
      return RRF_RT_REG_QWORD;
    default:
      return 0;
  }
}

void EndWithNul(std::string& data) {
  if (data.empty() || data.back() != '\0') data.push_back('\0');
}

}  // namespace

LONG CheckGetValueFlags(DWORD flags) {
  const DWORD types = flags & RRF_RT_ANY;
  if (types != RRF_RT_ANY && (types & RRF_RT_REG_EXPAND_SZ) != 0 && (flags & RRF_NOEXPAND) == 0) {
    return ERROR_INVALID_PARAMETER;
  }
  return ERROR_SUCCESS;
}

LONG ShapeGottenValue(DWORD flags, DWORD& type, std::string& data, VariableLookup lookup) {
  if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) EndWithNul(data);
  // EndWithNul has left at least one NUL: "a\0" grows to "a\0\0", and empty data, now a single
  // NUL, gets its second.
  if (type == REG_MULTI_SZ && (data.size() < 2 || data[data.size() - 2] != '\0')) {
    data.push_back('\0');
  }
  if (type == REG_EXPAND_SZ && (flags & RRF_NOEXPAND) == 0) {
    // The text ends at its first NUL.
    data.erase(data.find('\0'));
    data = ExpandEnvironmentText(data, lookup);
    data.push_back('\0');
    type = REG_SZ;
  }
  const DWORD types = flags & RRF_RT_ANY;
  if (types == RRF_RT_ANY) return ERROR_SUCCESS;
  if ((FlagOfType(type) & types) == 0) return ERROR_UNSUPPORTED_TYPE;
  // RRF_RT_DWORD is the REG_BINARY and REG_DWORD bits together, so binary data has passed the type
  // test and only its size is left to check. With further type bits set, the size is not looked
  // at.
  if (type == REG_BINARY && types == RRF_RT_DWORD && data.size() != 4) {
    return ERROR_DATATYPE_MISMATCH;
  }
  if (type == REG_BINARY && types == RRF_RT_QWORD && data.size() != 8) {
    return ERROR_DATATYPE_MISMATCH;
  }
  return ERROR_SUCCESS;
}

}  // namespace kelvaron::platform::posix::registry
