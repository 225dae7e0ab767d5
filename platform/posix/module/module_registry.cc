/*
 * Guards both maps and the serial counter with one mutex and hands images out as shared
 * references. Removing an entry thus drops only the registry's reference, and a caller still
 * reading keeps its image.
 */
#include "platform/posix/module/module_registry.h"

#include <utility>

namespace kelvaron::platform::posix {

HMODULE ModuleRegistry::AddDataFile(std::shared_ptr<const ResourceImage> image) {
  std::lock_guard lock(mutex_);
  // The shift keeps the mark bit free of the serial: serial 1 gives handle 5, serial 2 gives 9.
  auto handle = reinterpret_cast<HMODULE>((nextSerial_ << 2) | kDataFileMark);
  dataFiles_.emplace(handle, std::move(image));
  ++nextSerial_;
  return handle;
}

std::shared_ptr<const ResourceImage> ModuleRegistry::DataFile(HMODULE handle) const {
  std::lock_guard lock(mutex_);
  auto found = dataFiles_.find(handle);
  return found == dataFiles_.end() ? nullptr : found->second;
}

bool ModuleRegistry::RemoveDataFile(HMODULE handle) {
  std::shared_ptr<const ResourceImage> image;
  {
    std::lock_guard lock(mutex_);
    auto found = dataFiles_.find(handle);
    if (found == dataFiles_.end()) return false;
    image = std::move(found->second);
    dataFiles_.erase(found);
  }
  // The image goes here, outside the lock, unless a caller still uses it.
  return true;
}

std::shared_ptr<const ResourceImage> ModuleRegistry::ModuleImage(HMODULE handle,
                                                                 const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto found = moduleImages_.find(handle);
  // A differing path means the entry belongs to a module since unloaded, so it counts as absent.
  if (found == moduleImages_.end() || found->second->Path() != path) return nullptr;
  return found->second;
}

std::shared_ptr<const ResourceImage> ModuleRegistry::KeepModuleImage(
    HMODULE handle, std::shared_ptr<const ResourceImage> image) {
  // Declared before the lock so that it is destroyed after it: a replaced image is released with
  // the mutex already free.
  std::shared_ptr<const ResourceImage> replaced;
  std::lock_guard lock(mutex_);
  auto [found, added] = moduleImages_.try_emplace(handle, image);
  if (!added) {
    // When two threads read the same file at once, the first image kept wins and both get that
    // one.
    if (found->second->Path() == image->Path()) return found->second;
    replaced = std::exchange(found->second, image);
  }
  return image;
}

void ModuleRegistry::ForgetModuleImage(HMODULE handle) {
  std::shared_ptr<const ResourceImage> image;
  std::lock_guard lock(mutex_);
  auto found = moduleImages_.find(handle);
  if (found == moduleImages_.end()) return;
  image = std::move(found->second);
  moduleImages_.erase(found);
}

std::size_t ModuleRegistry::DataFileCount() const {
  std::lock_guard lock(mutex_);
  return dataFiles_.size();
}

}  // namespace kelvaron::platform::posix
