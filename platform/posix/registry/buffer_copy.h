// Giving data and names into callers' buffers as the registry's calls do.
#pragma once

#include <cstring>
#include <string>

#include "platform/constants.h"

namespace kelvaron::platform::posix::registry {

// data into buffer (which may be nullptr, to ask for the size), *size from
// the buffer's size to the data's. ERROR_MORE_DATA, with the size needed in
// *size and the buffer untouched, when it does not fit.
inline LONG CopyData(const std::string& data, void* buffer, DWORD* size) {
  if (size == nullptr) return buffer == nullptr ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
  const auto needed = static_cast<DWORD>(data.size());
  if (buffer != nullptr && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (buffer != nullptr && needed > 0) std::memcpy(buffer, data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

// Whether name and its NUL fit in a buffer of *chars characters.
inline bool NameFits(const std::string& name, const DWORD* chars) { return name.size() < *chars; }

// name and its NUL into buffer; *chars gets its length without the NUL.
inline void CopyName(const std::string& name, char* buffer, DWORD* chars) {
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *chars = static_cast<DWORD>(name.size());
}

}  // namespace kelvaron::platform::posix::registry
