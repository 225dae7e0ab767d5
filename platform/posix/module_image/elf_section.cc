#include "platform/posix/module_image/elf_section.h"

#include <cstdint>

namespace kelvaron::platform::posix {
namespace {

// Identification bytes at the start of every ELF file.
constexpr std::uint8_t kMagic[] = {0x7F, 'E', 'L', 'F'};
constexpr std::uint64_t kIdentSize = 16;
constexpr std::uint64_t kClassByte = 4;
constexpr std::uint64_t kDataByte = 5;
constexpr std::uint64_t kVersionByte = 6;
constexpr std::uint8_t kClass32 = 1;
constexpr std::uint8_t kClass64 = 2;
constexpr std::uint8_t kLittleEndian = 1;
constexpr std::uint8_t kCurrentVersion = 1;

// Section header values with a meaning of their own.
constexpr std::uint32_t kTypeNoBits = 8;
constexpr std::uint32_t kIndexUndefined = 0;
constexpr std::uint32_t kIndexEscape = 0xFFFF;  // the real index is in section 0

// Where the fields that matter here lie, in the file header and in one
// section header, for one ELF class. Addresses and offsets are 4 bytes wide
// in 32-bit files and 8 bytes in 64-bit ones.
struct Layout {
  std::uint64_t fileHeaderSize;
  std::uint64_t sectionTableOffsetAt;  // e_shoff
  std::uint64_t sectionEntrySizeAt;    // e_shentsize
  std::uint64_t sectionCountAt;        // e_shnum
  std::uint64_t nameSectionIndexAt;    // e_shstrndx
  std::uint64_t sectionHeaderSize;
  std::uint64_t nameAt;    // sh_name
  std::uint64_t typeAt;    // sh_type
  std::uint64_t offsetAt;  // sh_offset
  std::uint64_t sizeAt;    // sh_size
  std::uint64_t linkAt;    // sh_link
  bool wide;
};

constexpr Layout kLayout32{52, 32, 46, 48, 50, 40, 0, 4, 16, 20, 24, false};
constexpr Layout kLayout64{64, 40, 58, 60, 62, 64, 0, 4, 24, 32, 40, true};

class ElfFile {
 public:
  ElfFile(ByteView file, const Layout& layout) : file_(file), layout_(layout) {}

  // An address-sized field.
  bool Word(std::uint64_t offset, std::uint64_t& value) const {
    if (layout_.wide) return file_.Read(offset, value);
    std::uint32_t narrow = 0;
    if (!file_.Read(offset, narrow)) return false;
    value = narrow;
    return true;
  }

  struct SectionHeader {
    std::uint32_t name;
    std::uint32_t type;
    std::uint64_t offset;
    std::uint64_t size;
    std::uint32_t link;
  };

  // The header at offset, read whole; false when any of it is outside.
  bool Header(std::uint64_t offset, SectionHeader& header) const {
    return file_.Contains(offset, layout_.sectionHeaderSize) &&
           file_.Read(offset + layout_.nameAt, header.name) &&
           file_.Read(offset + layout_.typeAt, header.type) &&
           Word(offset + layout_.offsetAt, header.offset) &&
           Word(offset + layout_.sizeAt, header.size) &&
           file_.Read(offset + layout_.linkAt, header.link);
  }

  // The bytes a section holds in the file.
  bool Contents(const SectionHeader& header, Bytes& bytes) const {
    const auto contents = file_.Slice(header.offset, header.size);
    if (contents) bytes = contents->Whole();
    return contents.has_value();
  }

 private:
  ByteView file_;
  const Layout& layout_;
};

// True when the NUL-terminated name at offset in names is exactly wanted.
bool NameIs(Bytes names, std::uint32_t offset, std::string_view wanted) {
  if (offset >= names.size() || wanted.size() >= names.size() - offset) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (names[offset + i] != static_cast<std::uint8_t>(wanted[i])) return false;
  }
  return names[offset + wanted.size()] == 0;
}

}  // namespace

ElfSection FindElfSection(Bytes bytes, std::string_view name) {
  ByteView file(bytes);
  const auto identBytes = file.Slice(0, kIdentSize);
  if (!identBytes) return {ElfStatus::kNotElf, {}};
  const Bytes ident = identBytes->Whole();
  for (std::size_t i = 0; i < sizeof kMagic; ++i) {
    if (ident[i] != kMagic[i]) return {ElfStatus::kNotElf, {}};
  }
  if (ident[kDataByte] != kLittleEndian || ident[kVersionByte] != kCurrentVersion) {
    return {ElfStatus::kUnsupported, {}};
  }
  const Layout* layout = nullptr;
  if (ident[kClassByte] == kClass32) layout = &kLayout32;
  if (ident[kClassByte] == kClass64) layout = &kLayout64;
  if (layout == nullptr) return {ElfStatus::kUnsupported, {}};
  if (!file.Contains(0, layout->fileHeaderSize)) return {ElfStatus::kTruncated, {}};

  ElfFile elf(file, *layout);
  std::uint64_t tableOffset = 0;
  std::uint16_t entrySize = 0;
  std::uint16_t shortCount = 0;
  std::uint16_t shortNameIndex = 0;
  elf.Word(layout->sectionTableOffsetAt, tableOffset);
  file.Read(layout->sectionEntrySizeAt, entrySize);
  file.Read(layout->sectionCountAt, shortCount);
  file.Read(layout->nameSectionIndexAt, shortNameIndex);
  // A file without a section table has no sections to find.
  if (tableOffset == 0) return {ElfStatus::kNotFound, {}};
  if (entrySize < layout->sectionHeaderSize) return {ElfStatus::kBadSectionTable, {}};

  // Section 0 is always there; where the counts do not fit the file header,
  // it holds them (the count in its size, the name index in its link).
  ElfFile::SectionHeader first{};
  if (!elf.Header(tableOffset, first)) return {ElfStatus::kBadSectionTable, {}};
  std::uint64_t count = shortCount != 0 ? shortCount : first.size;
  std::uint64_t nameIndex = shortNameIndex != kIndexEscape ? shortNameIndex : first.link;
  // The whole table lies in the file; dividing keeps the check from
  // overflowing whatever the count says.
  if (count == 0 || count > (file.Size() - tableOffset) / entrySize) {
    return {ElfStatus::kBadSectionTable, {}};
  }

  ElfFile::SectionHeader nameHeader{};
  Bytes names;
  if (nameIndex == kIndexUndefined || nameIndex >= count ||
      !elf.Header(tableOffset + nameIndex * entrySize, nameHeader) ||
      nameHeader.type == kTypeNoBits || !elf.Contents(nameHeader, names)) {
    return {ElfStatus::kBadNameTable, {}};
  }

  for (std::uint64_t index = 0; index < count; ++index) {
    ElfFile::SectionHeader header{};
    if (!elf.Header(tableOffset + index * entrySize, header)) {
      return {ElfStatus::kBadSectionTable, {}};
    }
    if (!NameIs(names, header.name, name)) continue;
    if (header.type == kTypeNoBits) return {ElfStatus::kNoFileData, {}};
    Bytes contents;
    if (!elf.Contents(header, contents)) return {ElfStatus::kSectionOutsideFile, {}};
    return {ElfStatus::kFound, contents};
  }
  return {ElfStatus::kNotFound, {}};
}

}  // namespace kelvaron::platform::posix
