/*
 * Builds a small ELF image in memory and gives back the offsets a test needs to damage it.
 * BuildElf completes the name table, writes the file header, the contents and the section headers
 * in turn, and last points the file header at the table. FieldPlaces gives the field offsets for
 * either width, and HeaderField turns them into positions in the finished bytes.
 */
#include "elf_builder.h"

#include "res_builder.h"

namespace kelvaron::platform::posix::test_support {

const ElfFieldPlaces& FieldPlaces(bool wide) {
  static const ElfFieldPlaces narrow{false, 32, 46, 48, 50, 40, 0, 4, 16, 20, 24};
  static const ElfFieldPlaces broad{true, 40, 58, 60, 62, 64, 0, 4, 24, 32, 40};
  return wide ? broad : narrow;
}

// The size field of section 4 in a 64-bit file, for example, lies at sectionTable + 4 * 64 + 32,
// which is 288 bytes into the table. The index is not checked against the number of sections.
std::size_t BuiltElf::HeaderField(std::size_t index, std::size_t fieldInHeader, bool wide) const {
  return sectionTable + index * FieldPlaces(wide).headerSize + fieldInHeader;
}

// In a 32-bit file the upper half of value is dropped, so an all-ones value is stored as
// 0xFFFFFFFF.
void PokeWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, bool wide) {
  if (wide) {
    Poke64(bytes, at, value);
  } else {
    Poke32(bytes, at, static_cast<std::uint32_t>(value));
  }
}

BuiltElf BuildElf(bool wide, const std::vector<ElfSectionPlan>& sections, bool tableFirst) {
  const ElfFieldPlaces& places = FieldPlaces(wide);
  std::vector<ElfSectionPlan> all;
  all.push_back({"", 0, {}});
  ElfSectionPlan names{".shstrtab", kSectionStrTab, {0}};
  all.push_back(names);
  all.insert(all.end(), sections.begin(), sections.end());
  // Offset 0 is the zero byte that opens the name table and serves as the empty name. ".shstrtab"
  // lands at 1 and, after its 9 characters and NUL, the next name at 11. All names must be in
  // before the contents are copied, because the table is itself one of the sections.
  std::vector<std::uint32_t> nameOffsets;
  for (const ElfSectionPlan& section : all) {
    if (section.name.empty()) {
      nameOffsets.push_back(0);
      continue;
    }
    nameOffsets.push_back(static_cast<std::uint32_t>(all[1].bytes.size()));
    all[1].bytes.insert(all[1].bytes.end(), section.name.begin(), section.name.end());
    all[1].bytes.push_back(0);
  }

  BuiltElf built;
  std::vector<std::uint8_t>& file = built.bytes;
  file.assign(wide ? 64 : 52, 0);
  const std::uint8_t ident[] = {0x7F, 'E', 'L', 'F', static_cast<std::uint8_t>(wide ? 2 : 1), 1, 1};
  for (std::size_t i = 0; i < sizeof ident; ++i) file[i] = ident[i];
  Poke16(file, 16, 3);              // e_type: a shared object
  Poke16(file, 18, wide ? 62 : 3);  // e_machine: x86-64 or i386
  Poke32(file, 20, 1);              // e_version
  Poke16(file, wide ? 52 : 40, static_cast<std::uint16_t>(file.size()));  // e_ehsize

  const std::size_t tableSize = all.size() * places.headerSize;
  if (tableFirst) {
    built.sectionTable = file.size();
    file.resize(file.size() + tableSize, 0);
  }
  for (const ElfSectionPlan& section : all) {
    built.contentOffsets.push_back(file.size());
    file.insert(file.end(), section.bytes.begin(), section.bytes.end());
  }
  if (!tableFirst) {
    while (file.size() % 8 != 0) file.push_back(0);
    built.sectionTable = file.size();
    file.resize(file.size() + tableSize, 0);
  }
  for (std::size_t index = 0; index < all.size(); ++index) {
    const ElfSectionPlan& section = all[index];
    Poke32(file, built.HeaderField(index, places.nameInHeader, wide), nameOffsets[index]);
    Poke32(file, built.HeaderField(index, places.typeInHeader, wide), section.type);
    // The null section's offset and size stay zero, though contentOffsets has an entry for it so
    // that both lists share their indexes.
    if (index == 0) continue;
    PokeWord(file, built.HeaderField(index, places.offsetInHeader, wide),
             built.contentOffsets[index], wide);
    PokeWord(file, built.HeaderField(index, places.sizeInHeader, wide), section.bytes.size(), wide);
  }
  PokeWord(file, places.sectionTableOffset, built.sectionTable, wide);
  Poke16(file, places.sectionEntrySize, static_cast<std::uint16_t>(places.headerSize));
  Poke16(file, places.sectionCount, static_cast<std::uint16_t>(all.size()));
  Poke16(file, places.nameSectionIndex, 1);
  return built;
}

}  // namespace kelvaron::platform::posix::test_support
