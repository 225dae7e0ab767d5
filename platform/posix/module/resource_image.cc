#include "platform/posix/module/resource_image.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <utility>

#include "platform/constants.h"
#include "platform/posix/common/module_file_open.h"
#include "platform/posix/module_file/elf_file_section.h"

namespace kelvaron::platform::posix {

ImageLoad ResourceImage::Load(const char* readPath, std::string path) {
  UniqueFd file;
  std::uint64_t size = 0;
  const DWORD error = OpenModuleFile(readPath, file, size);
  if (error != ERROR_SUCCESS) return {ImageFault::kFile, error, nullptr};

  auto image = std::make_shared<ResourceImage>(Made{}, std::move(path));
  // Only the headers and the section are read, into the image.
  const ElfFileSection section =
      ReadElfFileSection(file.Get(), size, kResourceSectionName, image->section_);
  switch (section.status) {
    case ElfStatus::kFound:
      break;
    case ElfStatus::kUnreadable:
      if (section.error == ENOMEM) throw std::bad_alloc();
      // A file that ended before a part its size held has changed under
      // the read; it is read as the faulty image it then is.
      if (section.error == 0) return {ImageFault::kNotElf, 0, nullptr};
      return {ImageFault::kFile, ERROR_READ_FAULT, nullptr};
    case ElfStatus::kNotFound:
      return {ImageFault::kNoResources, 0, image};
    case ElfStatus::kSectionOutsideFile:
    case ElfStatus::kNoFileData:
      return {ImageFault::kBadResources, 0, nullptr};
    default:
      return {ImageFault::kNotElf, 0, nullptr};
  }

  ResRecordReader reader(image->section_);
  ResourceRecord record{};
  while (reader.Next(record)) image->records_.push_back(record);
  if (reader.Status() != ResStatus::kOk) return {ImageFault::kBadResources, 0, nullptr};
  image->hasResources_ = true;
  return {ImageFault::kNone, 0, image};
}

ResourceLookup ResourceImage::Find(const ResourceKey& type, const ResourceKey& name,
                                   const ResourceRecord*& found) const {
  ResourceSelector selector(type, name);
  // No early exit at the first match, because a later record in the preferred language replaces
  // it.
  for (std::size_t index = 0; index < records_.size(); ++index) {
    selector.Offer(records_[index], index);
  }
  ResourceLookup lookup = selector.Lookup();
  if (lookup == ResourceLookup::kFound) found = &records_[selector.Index()];
  return lookup;
}

bool ResourceImage::Holds(const void* resource) const {
  // Compared as integers, because ordering pointers from unrelated objects has no specified
  // result.
  auto at = reinterpret_cast<std::uintptr_t>(resource);
  auto first = reinterpret_cast<std::uintptr_t>(records_.data());
  if (records_.empty() || at < first) return false;
  std::uintptr_t offset = at - first;
  // The remainder turns away addresses inside a record. With three records, an offset of two
  // record sizes is index 2 and passes; three record sizes is one past the end and fails.
  return offset % sizeof(ResourceRecord) == 0 && offset / sizeof(ResourceRecord) < records_.size();
}

}  // namespace kelvaron::platform::posix
