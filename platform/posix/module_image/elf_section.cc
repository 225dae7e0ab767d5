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

// Reads the fields of one ELF class from the pieces of a file: its header
// and section headers, each from the piece that holds it.
class ElfFields {
 public:
  explicit ElfFields(const Layout& layout) : layout_(layout) {}

  // An address-sized field at offset in piece.
  bool Word(ByteView piece, std::uint64_t offset, std::uint64_t& value) const {
    if (layout_.wide) return piece.Read(offset, value);
    std::uint32_t narrow = 0;
    if (!piece.Read(offset, narrow)) return false;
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

  // The header at offset in piece, read whole; false when any of it is
  // outside.
  bool Header(ByteView piece, std::uint64_t offset, SectionHeader& header) const {
    return piece.Contains(offset, layout_.sectionHeaderSize) &&
           piece.Read(offset + layout_.nameAt, header.name) &&
           piece.Read(offset + layout_.typeAt, header.type) &&
           Word(piece, offset + layout_.offsetAt, header.offset) &&
           Word(piece, offset + layout_.sizeAt, header.size) &&
           piece.Read(offset + layout_.linkAt, header.link);
  }

 private:
  const Layout& layout_;
};

// Whether [offset, offset + size) lies in a file of fileSize bytes.
bool InFile(std::uint64_t fileSize, std::uint64_t offset, std::uint64_t size) {
  return offset <= fileSize && size <= fileSize - offset;
}

// A file held whole in memory.
class MemoryPieces final : public ElfPieces {
 public:
  explicit MemoryPieces(Bytes file) : file_(file) {}
  std::uint64_t Size() const override { return file_.Size(); }
  std::optional<ByteView> Piece(std::uint64_t offset, std::uint64_t size) override {
    return file_.Slice(offset, size);
  }

 private:
  ByteView file_;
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

ElfSectionPlace LocateElfSection(ElfPieces& file, std::string_view name) {
  const std::uint64_t fileSize = file.Size();
  if (fileSize < kIdentSize) return {ElfStatus::kNotElf, 0, 0};
  // The identification and the file header of either class, in one piece.
  const std::optional<ByteView> head =
      file.Piece(0, fileSize < kLayout64.fileHeaderSize ? fileSize : kLayout64.fileHeaderSize);
  if (!head) return {ElfStatus::kUnreadable, 0, 0};
  const Bytes ident = head->Whole();
  for (std::size_t i = 0; i < sizeof kMagic; ++i) {
    if (ident[i] != kMagic[i]) return {ElfStatus::kNotElf, 0, 0};
  }
  if (ident[kDataByte] != kLittleEndian || ident[kVersionByte] != kCurrentVersion) {
    return {ElfStatus::kUnsupported, 0, 0};
  }
  const Layout* layout = nullptr;
  if (ident[kClassByte] == kClass32) layout = &kLayout32;
  if (ident[kClassByte] == kClass64) layout = &kLayout64;
  if (layout == nullptr) return {ElfStatus::kUnsupported, 0, 0};
  if (!head->Contains(0, layout->fileHeaderSize)) return {ElfStatus::kTruncated, 0, 0};

  const ElfFields elf(*layout);
  std::uint64_t tableOffset = 0;
  std::uint16_t entrySize = 0;
  std::uint16_t shortCount = 0;
  std::uint16_t shortNameIndex = 0;
  elf.Word(*head, layout->sectionTableOffsetAt, tableOffset);
  head->Read(layout->sectionEntrySizeAt, entrySize);
  head->Read(layout->sectionCountAt, shortCount);
  head->Read(layout->nameSectionIndexAt, shortNameIndex);
  // A file without a section table has no sections to find.
  if (tableOffset == 0) return {ElfStatus::kNotFound, 0, 0};
  if (entrySize < layout->sectionHeaderSize) return {ElfStatus::kBadSectionTable, 0, 0};

  // Section 0 is always there; where the counts do not fit the file header,
  // it holds them (the count in its size, the name index in its link).
  if (!InFile(fileSize, tableOffset, layout->sectionHeaderSize)) {
    return {ElfStatus::kBadSectionTable, 0, 0};
  }
  std::uint64_t count = shortCount;
  std::uint64_t nameIndex = shortNameIndex;
  if (shortCount == 0 || shortNameIndex == kIndexEscape) {
    const std::optional<ByteView> zero = file.Piece(tableOffset, layout->sectionHeaderSize);
    if (!zero) return {ElfStatus::kUnreadable, 0, 0};
    ElfFields::SectionHeader first{};
    if (!elf.Header(*zero, 0, first)) return {ElfStatus::kBadSectionTable, 0, 0};
    if (shortCount == 0) count = first.size;
    if (shortNameIndex == kIndexEscape) nameIndex = first.link;
  }
  // The whole table lies in the file; dividing keeps the check from
  // overflowing whatever the count says.
  if (count == 0 || count > (fileSize - tableOffset) / entrySize) {
    return {ElfStatus::kBadSectionTable, 0, 0};
  }
  const std::optional<ByteView> table = file.Piece(tableOffset, count * entrySize);
  if (!table) return {ElfStatus::kUnreadable, 0, 0};

  ElfFields::SectionHeader nameHeader{};
  if (nameIndex == kIndexUndefined || nameIndex >= count ||
      !elf.Header(*table, nameIndex * entrySize, nameHeader) || nameHeader.type == kTypeNoBits ||
      !InFile(fileSize, nameHeader.offset, nameHeader.size)) {
    return {ElfStatus::kBadNameTable, 0, 0};
  }
  const std::optional<ByteView> names = file.Piece(nameHeader.offset, nameHeader.size);
  if (!names) return {ElfStatus::kUnreadable, 0, 0};

  for (std::uint64_t index = 0; index < count; ++index) {
    ElfFields::SectionHeader header{};
    if (!elf.Header(*table, index * entrySize, header)) return {ElfStatus::kBadSectionTable, 0, 0};
    if (!NameIs(names->Whole(), header.name, name)) continue;
    if (header.type == kTypeNoBits) return {ElfStatus::kNoFileData, 0, 0};
    if (!InFile(fileSize, header.offset, header.size)) {
      return {ElfStatus::kSectionOutsideFile, 0, 0};
    }
    return {ElfStatus::kFound, header.offset, header.size};
  }
  return {ElfStatus::kNotFound, 0, 0};
}

ElfSection FindElfSection(Bytes bytes, std::string_view name) {
  MemoryPieces file(bytes);
  const ElfSectionPlace place = LocateElfSection(file, name);
  if (place.status != ElfStatus::kFound) return {place.status, {}};
  return {ElfStatus::kFound,
          ByteView(bytes).Slice(place.offset, place.size).value_or(ByteView()).Whole()};
}

}  // namespace kelvaron::platform::posix
