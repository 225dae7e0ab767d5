// Small ELF files made byte by byte for the tests: a file header, the
// sections' contents and the section header table, with the null section
// first and the table of section names second.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvaron::platform::posix::test_support {

constexpr std::uint32_t kSectionProgBits = 1;
constexpr std::uint32_t kSectionStrTab = 3;
constexpr std::uint32_t kSectionNoBits = 8;

struct ElfSectionPlan {
  std::string name;
  std::uint32_t type;
  std::vector<std::uint8_t> bytes;
};

// Where the fields that the tests corrupt lie, for one class of file.
struct ElfFieldPlaces {
  bool wide;
  std::size_t sectionTableOffset;  // e_shoff
  std::size_t sectionEntrySize;    // e_shentsize
  std::size_t sectionCount;        // e_shnum
  std::size_t nameSectionIndex;    // e_shstrndx
  std::size_t headerSize;          // of one section header
  std::size_t nameInHeader;
  std::size_t typeInHeader;
  std::size_t offsetInHeader;
  std::size_t sizeInHeader;
  std::size_t linkInHeader;
};

const ElfFieldPlaces& FieldPlaces(bool wide);

struct BuiltElf {
  std::vector<std::uint8_t> bytes;
  std::size_t sectionTable;                 // where the section headers start
  std::vector<std::size_t> contentOffsets;  // of each section, 0 = the null one
  // Where section index's header field lies.
  std::size_t HeaderField(std::size_t index, std::size_t fieldInHeader, bool wide) const;
};

// A 64-bit (wide) or 32-bit little-endian file with sections: index 0 is the
// null section, 1 the names, then those given. The section header table
// comes last, as linkers place it, or with tableFirst straight after the
// file header.
BuiltElf BuildElf(bool wide, const std::vector<ElfSectionPlan>& sections, bool tableFirst = false);

// A word of the file's class at at: 8 bytes in 64-bit files, 4 in 32-bit.
void PokeWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, bool wide);

}  // namespace kelvaron::platform::posix::test_support
