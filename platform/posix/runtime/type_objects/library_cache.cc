#include "platform/posix/runtime/type_objects/library_cache.h"

#include <new>
#include <utility>

namespace kelvaron::runtime {
namespace {

// How long before its read a file must have last changed for its library to
// be kept: longer than the tick of any file system's clock (two seconds on
// the coarsest), so that a change after the read shows in the change time.
constexpr time_t kSettledSeconds = 2;
constexpr std::size_t kKeptLibraries = 8;
// Far more than the module's own library; a larger one is read each time.
constexpr std::size_t kLargestKept = std::size_t{1} << 20;

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool SameFile(const LibraryFileIdentity& a, const LibraryFileIdentity& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         SameTime(a.written, b.written) && SameTime(a.changed, b.changed);
}

// True when changed lies at least kSettledSeconds before readStart.
bool SettledBefore(const timespec& changed, const timespec& readStart) {
  if (readStart.tv_sec - changed.tv_sec != kSettledSeconds) {
    return readStart.tv_sec - changed.tv_sec > kSettledSeconds;
  }
  return changed.tv_nsec <= readStart.tv_nsec;
}

}  // namespace

LibraryFileIdentity IdentityOf(const struct stat& status) {
  return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

bool LibraryCache::Find(const LibraryFileIdentity& identity,
                        std::vector<platform::BYTE>* bytes) const noexcept {
  bytes->clear();
  std::lock_guard<std::mutex> hold(lock_);
  for (const Kept& kept : kept_) {
    if (!SameFile(kept.identity, identity)) continue;
    try {
      *bytes = kept.bytes;
      return true;
    } catch (const std::bad_alloc&) {
      // Without memory for the copy, the file is read as if nothing were kept.
      bytes->clear();
      return false;
    }
  }
  return false;
}

void LibraryCache::Keep(const LibraryFileIdentity& identity, const timespec& readStart,
                        const std::vector<platform::BYTE>& bytes) noexcept {
  if (bytes.size() > kLargestKept || !SettledBefore(identity.changed, readStart)) return;
  std::lock_guard<std::mutex> hold(lock_);
  try {
    Kept made{identity, bytes};
    // One entry per file: a library of the same inode read before it changed
    // goes, as does the oldest when the cache is full.
    for (auto at = kept_.begin(); at != kept_.end(); ++at) {
      if (at->identity.device == identity.device && at->identity.inode == identity.inode) {
        kept_.erase(at);
        break;
      }
    }
    if (kept_.size() == kKeptLibraries) kept_.erase(kept_.begin());
    kept_.push_back(std::move(made));
  } catch (const std::bad_alloc&) {
    // Not kept: the next load reads the file again.
  }
}

LibraryCache& ProcessLibraryCache() {
  // Never destroyed, so that a load while the process ends still finds it.
  static LibraryCache* const cache = new LibraryCache();
  return *cache;
}

}  // namespace kelvaron::runtime
