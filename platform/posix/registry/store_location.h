// Where the registry's database is: the file named by KELVARON_REGISTRY
// (":memory:" for a private store in memory), else
// $XDG_DATA_HOME/kelvaron/registry.db, else
// ~/.local/share/kelvaron/registry.db.
#pragma once

#include <string>

#include "platform/types.h"

namespace kelvaron::platform::posix::registry {

inline constexpr char kStoreVariable[] = "KELVARON_REGISTRY";

// The path of the store into path. For the default place, the kelvaron
// folder is made (mode 0700, for this user alone) when missing and
// makeFolder is set; a folder named by KELVARON_REGISTRY must be there
// already. Gives the registry's
// error number: ERROR_ACCESS_DENIED or ERROR_PATH_NOT_FOUND when the folder
// cannot be made (path then names where the store would be),
// ERROR_REGISTRY_IO_FAILED when there is no home (path then empty),
// ERROR_BAD_PATHNAME when KELVARON_REGISTRY is set but empty (path empty).
LONG FindStorePath(std::string& path, bool makeFolder = true);

}  // namespace kelvaron::platform::posix::registry
