/*
 * Keeps one cursor per handle and kind of listing, so listing sub-keys and values through the same
 * handle do not disturb each other. Before gives the name to continue after, and Remember replaces
 * the cursor once the next entry is known.
 */
#include "platform/posix/registry/listing_cursors.h"

namespace kelvaron::platform::posix::registry {

const std::string* ListingCursors::Before(void* handle, Listing listing, KeyId key,
                                          std::int64_t index,
                                          const Database::ChangeStamp& stamp) const {
  const auto found = cursors_.find({handle, listing});
  if (found == cursors_.end()) return nullptr;
  const Cursor& cursor = found->second;
  // After index 4 was remembered only 5 matches; asking for 4 again does not.
  if (cursor.key != key || cursor.index + 1 != index || !(cursor.stamp == stamp)) return nullptr;
  // Points into the map, so a Remember or Forget for this handle may change or free the text.
  return &cursor.folded;
}

void ListingCursors::Remember(void* handle, Listing listing, KeyId key, std::int64_t index,
                              std::string folded, const Database::ChangeStamp& stamp) {
  cursors_.insert_or_assign({handle, listing}, Cursor{key, index, std::move(folded), stamp});
}

void ListingCursors::Forget(void* handle) {
  cursors_.erase({handle, Listing::kSubKeys});
  cursors_.erase({handle, Listing::kValues});
}

}  // namespace kelvaron::platform::posix::registry
