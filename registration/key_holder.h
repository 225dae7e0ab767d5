// Holds at most one open registry key, closed when another takes its place
// and when the holder goes.
#pragma once

#include "platform/registry_services.h"

namespace kelvaron::registration {

using platform::HKEY;
using platform::LONG;
using platform::LPCSTR;
using platform::REGSAM;

class KeyHolder {
 public:
  KeyHolder() = default;
  ~KeyHolder();
  KeyHolder(const KeyHolder&) = delete;
  KeyHolder& operator=(const KeyHolder&) = delete;

  // Opens parent\name with access. 0 with the new key held and the earlier
  // one closed (then the result of that close); the registry's error with
  // the held key unchanged.
  LONG Acquire(HKEY parent, LPCSTR name, REGSAM access);
  // Holds key, an open key now owned, in place of the held one. The result
  // of closing that one (0 when none was held).
  LONG Take(HKEY key);
  // Closes the held key, if any: 0, or the registry's error.
  LONG Close();

  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace kelvaron::registration
