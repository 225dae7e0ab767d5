// The type libraries that this process has read from files, kept by the
// identity of the file each came from, so that loading the same file again
// reads none of it. A file is known by its device, its inode, its size and
// the times of its last write and last change: any write to it, any change
// of its size, and any file put in its place changes one of those. A change
// can leave the times as they were only within the tick of the file
// system's clock, so a library is kept only when its file's last change
// lies well before the read began; a library read from a file changed just
// before is read again the next time.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <mutex>
#include <vector>

#include "platform/types.h"

namespace kelvaron::runtime {

struct LibraryFileIdentity {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec written;
  timespec changed;
};

LibraryFileIdentity IdentityOf(const struct stat& status);

class LibraryCache {
 public:
  // Copies the bytes kept for the file identity into bytes; false, with
  // bytes empty, when none are kept.
  bool Find(const LibraryFileIdentity& identity, std::vector<platform::BYTE>* bytes) const noexcept;

  // Keeps bytes, read from the file identity from readStart on, when that
  // file's last change lies far enough before readStart. The oldest kept
  // library makes room when the cache is full; a library too large to keep
  // is not kept.
  void Keep(const LibraryFileIdentity& identity, const timespec& readStart,
            const std::vector<platform::BYTE>& bytes) noexcept;

 private:
  struct Kept {
    LibraryFileIdentity identity;
    std::vector<platform::BYTE> bytes;
  };

  mutable std::mutex lock_;
  std::vector<Kept> kept_;  // the oldest first
};

// The process's one cache, which lasts until the process ends.
LibraryCache& ProcessLibraryCache();

}  // namespace kelvaron::runtime
