// Finds a named section of an ELF file (32- or 64-bit, little-endian)
// through the section header table and its table of section names. Every
// offset and size read from the file is checked against the file's size
// before any of its bytes are asked for. The file is read in pieces (its
// header, its section table, its table of names), so that a caller with
// the file on disk reads those and the section, and nothing else of it.
#pragma once

#include <cstdint>
#include <optional>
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
  kUnreadable,          // a piece of the file that lies in it could not be read
};

// The bytes of a file, given piece by piece.
class ElfPieces {
 public:
  virtual ~ElfPieces() = default;
  // The file's size in bytes.
  virtual std::uint64_t Size() const = 0;
  // The size bytes at offset, which lie inside the file; nullopt when they
  // cannot be read. What it gives stays valid while this object lives.
  virtual std::optional<ByteView> Piece(std::uint64_t offset, std::uint64_t size) = 0;
};

// Where a section lies in its file.
struct ElfSectionPlace {
  ElfStatus status;
  std::uint64_t offset;  // when status is kFound, as are the size and
  std::uint64_t size;    // that both lie inside the file
};

// The place of the first section called name in file.
ElfSectionPlace LocateElfSection(ElfPieces& file, std::string_view name);

struct ElfSection {
  ElfStatus status;
  Bytes bytes;  // the section's contents when status is kFound
};

// The first section called name in file.
ElfSection FindElfSection(Bytes file, std::string_view name);

}  // namespace kelvaron::platform::posix
