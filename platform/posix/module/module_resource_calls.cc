// Finding a module's resources and handing out their bytes. The handle of a
// resource is its record in the module's image, which stays in place while
// the module is loaded; its data handle is the first byte of its data.
#include <string>

#include "platform/constants.h"
#include "platform/posix/common/thread_last_error.h"
#include "platform/posix/module/linux_module_services.h"
#include "platform/posix/module/loaded_modules.h"
#include "platform/posix/module/resource_argument.h"

namespace kelvaron::platform::posix {
namespace {

// The error for a loaded module's file that gave no image.
DWORD ModuleImageError(const ImageLoad& load) {
  switch (load.fault) {
    case ImageFault::kFile:
      return load.fileError;
    case ImageFault::kNoResources:
      return ERROR_RESOURCE_DATA_NOT_FOUND;
    // Takes in kNotElf and kBadResources. kNone does not get here, because a load with that fault
    // carries an image.
    default:
      return ERROR_BAD_EXE_FORMAT;
  }
}

}  // namespace

// Gives the image that the three resource calls work on, or null with the reason in error. On
// success error is left as it was, and LoadResource and SizeofResource rely on that.
std::shared_ptr<const ResourceImage> LinuxModuleServices::ImageOf(HMODULE module, DWORD& error) {
  if (ModuleRegistry::IsDataFileHandle(module)) {
    std::shared_ptr<const ResourceImage> image = registry_.DataFile(module);
    if (image == nullptr) error = ERROR_INVALID_HANDLE;
    return image;
  }
  // Null stands for the program itself and is replaced before the loaded check, which then tests a
  // real handle.
  if (module == nullptr) module = ProgramHandle();
  if (!IsLoadedModule(module)) {
    error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  std::string path;
  if (!LoadedModulePath(module, path)) {
    error = ERROR_MOD_NOT_FOUND;
    return nullptr;
  }
  std::shared_ptr<const ResourceImage> image = registry_.ModuleImage(module, path);
  if (image == nullptr) {
    // The program's file is read through the link that always leads to it.
    const char* file = module == ProgramHandle() ? kProgramFile : path.c_str();
    ImageLoad load = ResourceImage::Load(file, path);
    if (load.image == nullptr) {
      error = ModuleImageError(load);
      return nullptr;
    }
    // An image without the section is kept too, since Load returns one for kNoResources. From here
    // on the registry's returned pointer is used, so handles point into the image it gave back.
    image = registry_.KeepModuleImage(module, std::move(load.image));
  }
  // A section that holds only the leading empty record passes this test. Find then reports
  // kTypeNotFound instead.
  if (!image->HasResources()) {
    error = ERROR_RESOURCE_DATA_NOT_FOUND;
    return nullptr;
  }
  return image;
}

HRSRC LinuxModuleServices::FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  try {
    DWORD error = ERROR_SUCCESS;
    std::shared_ptr<const ResourceImage> image = ImageOf(hModule, error);
    if (image == nullptr) {
      SetThreadLastError(error);
      return nullptr;
    }
    // Both arguments must outlive the Find call, because their keys only refer to their text.
    // "#10" and the integer id 10 give the same key.
    ResourceArgument type(lpType);
    ResourceArgument name(lpName);
    const ResourceRecord* found = nullptr;
    switch (image->Find(type.Key(), name.Key(), found)) {
      case ResourceLookup::kFound:
        return const_cast<ResourceRecord*>(found);
      case ResourceLookup::kTypeNotFound:
        SetThreadLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
      case ResourceLookup::kNameNotFound:
        break;
    }
    SetThreadLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  } catch (const std::bad_alloc&) {
    SetThreadLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

HGLOBAL LinuxModuleServices::LoadResource(HMODULE hModule, HRSRC hResInfo) {
  try {
    // Preset for the case where ImageOf succeeds but hResInfo is not one of the image's records:
    // nothing else would set an error then. If ImageOf fails, it overwrites this value.
    DWORD error = ERROR_INVALID_HANDLE;
    std::shared_ptr<const ResourceImage> image = ImageOf(hModule, error);
    // Holds compares addresses only, so a stale or foreign handle is refused before the cast below
    // reads through it.
    if (image == nullptr || !image->Holds(hResInfo)) {
      SetThreadLastError(error);
      return nullptr;
    }
    const auto* record = static_cast<const ResourceRecord*>(hResInfo);
    return const_cast<std::uint8_t*>(record->data.data());
  } catch (const std::bad_alloc&) {
    SetThreadLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

// The data handle is already the address of the bytes, so there is nothing to lock or count, and
// null comes back as null.
void* LinuxModuleServices::LockResource(HGLOBAL hResData) { return hResData; }

DWORD LinuxModuleServices::SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  try {
    DWORD error = ERROR_INVALID_HANDLE;
    std::shared_ptr<const ResourceImage> image = ImageOf(hModule, error);
    if (image == nullptr || !image->Holds(hResInfo)) {
      SetThreadLastError(error);
      return 0;
    }
    // The cast loses nothing, since the record's size was read from a 32-bit field. An empty
    // resource also gives 0, but without setting the last error.
    return static_cast<DWORD>(static_cast<const ResourceRecord*>(hResInfo)->data.size());
  } catch (const std::bad_alloc&) {
    SetThreadLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
}

}  // namespace kelvaron::platform::posix
