// The resources of one module file: its .kelvaron_res section (the compiled
// .res file that the build puts there) read into memory and walked once, so
// that the handles given for its resources point at records that stay put
// until the image goes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/module_image/resource_key.h"
#include "platform/types.h"

namespace kelvaron::platform::posix {

// The section of a module file that holds its resources.
constexpr char kResourceSectionName[] = ".kelvaron_res";

class ResourceImage;

enum class ImageFault {
  kNone,
  kFile,          // the file could not be read; fileError tells why
  kNotElf,        // not an ELF file, or one whose headers do not add up
  kNoResources,   // an ELF file without the section
  kBadResources,  // the section is there but holds no well-formed .res file
};

struct ImageLoad {
  ImageFault fault;
  DWORD fileError;  // when fault is kFile
  // The image when fault is kNone, and also, empty, when it is kNoResources.
  std::shared_ptr<const ResourceImage> image;
};

class ResourceImage {
 public:
  // Reads the file at readPath; the image goes by the name path. Throws
  // std::bad_alloc when memory is short.
  static ImageLoad Load(const char* readPath, std::string path);

  const std::string& Path() const { return path_; }
  bool HasResources() const { return hasResources_; }

  // The record of type and name, when lookup gives kFound.
  ResourceLookup Find(const ResourceKey& type, const ResourceKey& name,
                      const ResourceRecord*& found) const;

  // True when resource is one of this image's records.
  bool Holds(const void* resource) const;

  // For make_shared only; Load makes images.
  struct Made {};
  ResourceImage(Made, std::string path) : path_(std::move(path)) {}

 private:
  std::string path_;
  bool hasResources_ = false;
  std::vector<std::uint8_t> section_;
  // Spans into section_, which is never resized once they are made.
  std::vector<ResourceRecord> records_;
};

}  // namespace kelvaron::platform::posix
