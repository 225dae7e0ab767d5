// Finds a named section of an ELF file (32- or 64-bit, little-endian)
// through the section header table and its table of section names. Every
// offset and size read from the file is checked against the file's bytes.
#pragma once

#include <string_view>

#include "platform/byte_view.h"

namespace kelvaron::platform::posix {

enum class ElfStatus {
  kFound,
  kNotElf,              // too short for the identification, or no ELF magic
  kUnsupported,         // a class, byte order or version that is not read here
  kTruncated,           // the file header is cut short
  kBadSectionTable,     // the section header table does not lie in the file
  kBadNameTable,        // the table of section names is missing or outside the file
  kNotFound,            // no section of that name
  kSectionOutsideFile,  // the section's bytes do not lie in the file
  kNoFileData,          // the section takes no room in the file (SHT_NOBITS)
};

struct ElfSection {
  ElfStatus status;
  Bytes bytes;  // the section's contents when status is kFound
};

// The first section called name in file.
ElfSection FindElfSection(Bytes file, std::string_view name);

}  // namespace kelvaron::platform::posix
