#include "platform/posix/runtime/type_objects/module_type_library.h"

#include "platform/automation/automation_results.h"
#include "platform/posix/module_image/elf_section.h"
#include "platform/posix/module_image/resource_key.h"
#include "platform/posix/runtime/type_objects/library_file.h"

namespace kelvaron::runtime {

namespace {

// The section of a module that holds its compiled resources.
constexpr char kResourceSection[] = ".kelvaron_res";
constexpr char16_t kTypeLibraryType[] = u"TYPELIB";
constexpr platform::WORD kTypeLibraryId = 1;

}  // namespace

platform::HRESULT ReadModuleTypeLibrary(const char* path, std::vector<platform::BYTE>* bytes) {
  bytes->clear();
  std::vector<platform::BYTE> image;
  const platform::HRESULT read = ReadLibraryFile(path, &image);
  if (read != 0) return read;
  const platform::posix::ElfSection section =
      platform::posix::FindElfSection(platform::Bytes(image), kResourceSection);
  if (section.status != platform::posix::ElfStatus::kFound) return platform::TYPE_E_CANTLOADLIBRARY;
  const platform::posix::ResourceSearch found = platform::posix::FindResourceRecord(
      section.bytes, platform::posix::ResourceKey::Named(kTypeLibraryType),
      platform::posix::ResourceKey::Id(kTypeLibraryId));
  if (found.status != platform::posix::ResStatus::kOk ||
      found.lookup != platform::posix::ResourceLookup::kFound) {
    return platform::TYPE_E_CANTLOADLIBRARY;
  }
  bytes->assign(found.record.data.begin(), found.record.data.end());
  return 0;  // S_OK
}

}  // namespace kelvaron::runtime
