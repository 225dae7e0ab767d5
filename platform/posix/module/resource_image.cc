/*
 * Turns a module's file into a list of resource records and answers lookups on it. Load reads the
 * file, copies out the resource section and walks it once; after that the image is handed out as
 * const. Find and Holds then work on the records alone, and a record's address serves as its
 * handle, so the records must not move.
 */
#include "platform/posix/module/resource_image.h"

#include <cstdint>
#include <utility>

#include "platform/constants.h"
#include "platform/posix/common/whole_file.h"
#include "platform/posix/module_image/elf_section.h"

namespace kelvaron::platform::posix {

ImageLoad ResourceImage::Load(const char* readPath, std::string path) {
  std::vector<std::uint8_t> file;
  DWORD error = ReadWholeFile(readPath, file);
  if (error != ERROR_SUCCESS) return {ImageFault::kFile, error, nullptr};

  ElfSection section = FindElfSection(file, kResourceSectionName);
  auto image = std::make_shared<ResourceImage>(Made{}, std::move(path));
  switch (section.status) {
    case ElfStatus::kFound:
      break;
    case ElfStatus::kNotFound:
      return {ImageFault::kNoResources, 0, image};
    case ElfStatus::kSectionOutsideFile:
    case ElfStatus::kNoFileData:
      return {ImageFault::kBadResources, 0, nullptr};
    default:
      return {ImageFault::kNotElf, 0, nullptr};
  }

  // Only the section is kept, not the whole file.
  image->section_.assign(section.bytes.begin(), section.bytes.end());
  // The reader must walk the image's own copy: the records keep spans into the bytes they were
  // read from, and file is gone when Load returns.
  ResRecordReader reader(image->section_);
  ResourceRecord record{};
  while (reader.Next(record)) image->records_.push_back(record);
  // One bad record rejects the whole file, including the good records before it.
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
