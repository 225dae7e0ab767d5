#include "platform/posix/runtime/type_objects/module_type_library.h"

#include <new>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/posix/module_file/elf_file_section.h"
#include "platform/posix/module_image/resource_key.h"
#include "platform/posix/runtime/type_objects/library_file.h"

namespace kelvaron::runtime {

namespace {

// The section of a module that holds its compiled resources.
constexpr char kResourceSection[] = ".kelvaron_res";
constexpr char16_t kTypeLibraryType[] = u"TYPELIB";
constexpr platform::WORD kTypeLibraryId = 1;

}  // namespace

platform::HRESULT ReadModuleTypeLibrary(int fd, std::uint64_t fileSize,
                                        std::vector<platform::BYTE>* bytes) noexcept {
  bytes->clear();
  std::vector<platform::BYTE> resources;
  const platform::posix::ElfFileSection section =
      platform::posix::ReadElfFileSection(fd, fileSize, kResourceSection, resources);
  if (section.status == platform::posix::ElfStatus::kUnreadable && section.error != 0) {
    return LibraryReadError(section.error);
  }
  if (section.status != platform::posix::ElfStatus::kFound) return platform::TYPE_E_CANTLOADLIBRARY;
  const platform::posix::ResourceSearch found = platform::posix::FindResourceRecord(
      resources, platform::posix::ResourceKey::Named(kTypeLibraryType),
      platform::posix::ResourceKey::Id(kTypeLibraryId));
  if (found.status != platform::posix::ResStatus::kOk ||
      found.lookup != platform::posix::ResourceLookup::kFound) {
    return platform::TYPE_E_CANTLOADLIBRARY;
  }
  try {
    bytes->assign(found.record.data.begin(), found.record.data.end());
  } catch (const std::bad_alloc&) {
    return platform::E_OUTOFMEMORY;
  }
  return platform::S_OK;
}

}  // namespace kelvaron::runtime
