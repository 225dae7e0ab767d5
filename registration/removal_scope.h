// The part of the registry that a script's unregistration may change: the
// key root\path and everything below it. The script's other entries are
// read over and stay; the keys on the way down to root\path stay too, with
// their values.
#pragma once

#include "platform/registry_services.h"

namespace kelvaron::registration {

struct RemovalScope {
  platform::HKEY root;
  // Sub-key names joined by backslashes; empty: the whole root.
  platform::LPCSTR path;
};

}  // namespace kelvaron::registration
