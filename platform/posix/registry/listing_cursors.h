// Where each handle's last listing stopped, so that listing a key's n
// sub-keys (or values) index by index, as callers do, costs n lookups rather
// than n skips over ever more rows. A cursor serves only the next index of
// the same key while the store is unchanged; any other call lists afresh.
// Not thread-safe: the registry services hold their lock around its use.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/posix/registry/database.h"
#include "platform/posix/registry/schema.h"

namespace kelvaron::platform::posix::registry {

enum class Listing { kSubKeys, kValues };

class ListingCursors {
 public:
  // The folded name of entry index - 1, when the last listing of this kind
  // through handle gave it for key and the store has not changed since;
  // nullptr otherwise.
  const std::string* Before(void* handle, Listing listing, KeyId key, std::int64_t index,
                            const Database::ChangeStamp& stamp) const;
  void Remember(void* handle, Listing listing, KeyId key, std::int64_t index, std::string folded,
                const Database::ChangeStamp& stamp);
  // When the handle is closed.
  void Forget(void* handle);

 private:
  struct Cursor {
    KeyId key;
    std::int64_t index;
    std::string folded;
    Database::ChangeStamp stamp;
  };
  std::map<std::pair<void*, Listing>, Cursor> cursors_;
};

}  // namespace kelvaron::platform::posix::registry
