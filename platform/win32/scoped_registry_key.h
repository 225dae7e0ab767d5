// An open key of the system's registry, closed on every path.
#pragma once

#include <windows.h>

#include "platform/unique_resource.h"

namespace kelvaron::platform {

struct CloseSystemKey {
  // Closing a key that we opened fails only for a fault of ours.
  void operator()(::HKEY key) const { static_cast<void>(::RegCloseKey(key)); }
};

using SystemKey = UniqueResource<::HKEY, CloseSystemKey>;

}  // namespace kelvaron::platform
