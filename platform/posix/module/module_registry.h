// The module images that the module services hold: those of files read as
// data, each behind a handle of its own until FreeLibrary, and those read
// from the files of loaded modules, kept by module handle so that the
// resources found in a module stay in place while it is loaded. Safe to use
// from several threads.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/module_services.h"
#include "platform/posix/module/resource_image.h"

namespace kelvaron::platform::posix {

class ModuleRegistry {
 public:
  // A new handle for image: odd, so never a handle that dlopen gives (an
  // aligned address), never nullptr and never one given before. Throws
  // std::bad_alloc when memory is short.
  HMODULE AddDataFile(std::shared_ptr<const ResourceImage> image);
  // The image behind a handle that AddDataFile gave, or nullptr.
  std::shared_ptr<const ResourceImage> DataFile(HMODULE handle) const;
  // False when handle names no image.
  bool RemoveDataFile(HMODULE handle);
  static bool IsDataFileHandle(HMODULE handle) {
    return (reinterpret_cast<std::uintptr_t>(handle) & kDataFileMark) != 0;
  }

  // The image kept for the loaded module handle when it was read from path,
  // else nullptr (a module loaded at the address of one since unloaded has
  // another path).
  std::shared_ptr<const ResourceImage> ModuleImage(HMODULE handle, const std::string& path) const;
  // Keeps image for handle, unless one of the same path is kept already, and
  // gives the one kept. Throws std::bad_alloc when memory is short.
  std::shared_ptr<const ResourceImage> KeepModuleImage(HMODULE handle,
                                                       std::shared_ptr<const ResourceImage> image);
  void ForgetModuleImage(HMODULE handle);

  std::size_t DataFileCount() const;

 private:
  static constexpr std::uintptr_t kDataFileMark = 1;

  mutable std::mutex mutex_;
  std::unordered_map<HMODULE, std::shared_ptr<const ResourceImage>> dataFiles_;
  std::unordered_map<HMODULE, std::shared_ptr<const ResourceImage>> moduleImages_;
  std::uintptr_t nextSerial_ = 1;
};

}  // namespace kelvaron::platform::posix
