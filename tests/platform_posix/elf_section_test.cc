// The finder of a named ELF section: in files of either class, made here
// byte by byte or by the system's own tools, and in every kind of broken
// file, where it gives a fault and reads nothing outside the file.
#include "platform/posix/module_image/elf_section.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <string>
#include <vector>

#include "elf_builder.h"
#include "module_test_files.h"
#include "platform/posix/module_file/elf_file_section.h"
#include "res_builder.h"

namespace kelvaron::platform::posix {
namespace {

using test_support::BuildElf;
using test_support::BuiltElf;
using test_support::FieldPlaces;
using test_support::kSectionNoBits;
using test_support::kSectionProgBits;
using test_support::Poke16;
using test_support::Poke32;
using test_support::PokeWord;

// The zero in the middle would cut the contents short if they were handled as a C string anywhere
// on the way.
const std::vector<std::uint8_t> kContents = {'K', 'e', 'l', 'v', 0, 1, 2, 3, 4};

// Sections before and after the one sought, one of whose names ends with
// the name sought.
BuiltElf SampleFile(bool wide, bool tableFirst = false) {
  return BuildElf(wide,
                  {{".text", kSectionProgBits, {0xC3}},
                   {".x.kelvaron_res", kSectionProgBits, {9, 9}},
                   {".kelvaron_res", kSectionProgBits, kContents},
                   {".bss", kSectionNoBits, {}}},
                  tableFirst);
}
constexpr std::size_t kSoughtIndex = 4;  // null, names, .text, .x.kelvaron_res, then it

// Turns the view into a vector, so that a comparison covers the bytes and not the place they lie
// at.
std::vector<std::uint8_t> Copy(Bytes bytes) { return {bytes.begin(), bytes.end()}; }

class ElfSectionTest : public ::testing::TestWithParam<bool> {
 protected:
  // True stands for the 64-bit class, false for the 32-bit one.
  bool Wide() const { return GetParam(); }
};

TEST_P(ElfSectionTest, FindsTheSectionByItsWholeName) {
  BuiltElf elf = SampleFile(Wide());
  ElfSection found = FindElfSection(elf.bytes, ".kelvaron_res");
  ASSERT_EQ(found.status, ElfStatus::kFound);
  EXPECT_EQ(Copy(found.bytes), kContents);
  // The result must point into the caller's own buffer, so it is a view that lives only as long as
  // that buffer.
  EXPECT_EQ(found.bytes.data(), elf.bytes.data() + elf.contentOffsets[kSoughtIndex]);
  // A shorter and a longer name must both miss. The section at index 3, whose name merely ends
  // with the one sought, comes earlier in the table, so a match on the ending would have given the
  // wrong contents above.
  EXPECT_EQ(FindElfSection(elf.bytes, ".kelvaron").status, ElfStatus::kNotFound);
  EXPECT_EQ(FindElfSection(elf.bytes, ".kelvaron_resx").status, ElfStatus::kNotFound);
  EXPECT_EQ(FindElfSection(elf.bytes, ".bss").status, ElfStatus::kNoFileData);
}

TEST_P(ElfSectionTest, ReadsCountsKeptInSectionZero) {
  // Files with very many sections keep the count in section 0's size and
  // the name table's index in its link.
  BuiltElf elf = SampleFile(Wide());
  const auto& places = FieldPlaces(Wide());
  // A count of 0 and a name index of 0xFFFF are the ELF marks for "look in section 0". The values
  // put there are the true ones, 6 sections and names at index 1, so the search must end as it
  // does for the plain sample.
  Poke16(elf.bytes, places.sectionCount, 0);
  Poke16(elf.bytes, places.nameSectionIndex, 0xFFFF);
  PokeWord(elf.bytes, elf.HeaderField(0, places.sizeInHeader, Wide()), 6, Wide());
  // The link field is 4 bytes wide in both classes, unlike the size field, so it takes Poke32 and
  // not PokeWord.
  Poke32(elf.bytes, elf.HeaderField(0, places.linkInHeader, Wide()), 1);
  ElfSection found = FindElfSection(elf.bytes, ".kelvaron_res");
  ASSERT_EQ(found.status, ElfStatus::kFound);
  EXPECT_EQ(Copy(found.bytes), kContents);
}

// One way to damage the sample and the status that must come of it. The lambdas in the table
// capture nothing, which lets them convert to the plain function pointer.
struct Corruption {
  const char* fault;
  // Changes the sample file.
  void (*apply)(BuiltElf& elf, bool wide);
  ElfStatus expected;
};

std::size_t Field(const BuiltElf& elf, std::size_t index, std::size_t fieldInHeader, bool wide) {
  return elf.HeaderField(index, fieldInHeader, wide);
}

// Each entry is applied to a sample with six sections, indexes 0 to 5, and its section table at
// the very end. That is why a count of 7 already runs past the file, and why 6 is the first name
// table index out of range.
const Corruption kCorruptions[] = {
    {"no magic", [](BuiltElf& elf, bool) { elf.bytes[1] = 'e'; }, ElfStatus::kNotElf},
    {"big-endian", [](BuiltElf& elf, bool) { elf.bytes[5] = 2; }, ElfStatus::kUnsupported},
    {"class of neither width", [](BuiltElf& elf, bool) { elf.bytes[4] = 3; },
     ElfStatus::kUnsupported},
    {"another version", [](BuiltElf& elf, bool) { elf.bytes[6] = 2; }, ElfStatus::kUnsupported},
    {"no section table",
     [](BuiltElf& elf, bool wide) {
       PokeWord(elf.bytes, FieldPlaces(wide).sectionTableOffset, 0, wide);
     },
     ElfStatus::kNotFound},
    {"table past the end",
     [](BuiltElf& elf, bool wide) {
       // The table starts inside the file, but the 8 bytes left there cannot hold even one header.
       PokeWord(elf.bytes, FieldPlaces(wide).sectionTableOffset, elf.bytes.size() - 8, wide);
     },
     ElfStatus::kBadSectionTable},
    {"table offset that wraps",
     [](BuiltElf& elf, bool wide) {
       // With an all-ones offset in a 64-bit file, adding the table's size wraps round to a small
       // number, so a check of the sum alone would pass.
       PokeWord(elf.bytes, FieldPlaces(wide).sectionTableOffset, ~std::uint64_t{0}, wide);
     },
     ElfStatus::kBadSectionTable},
    {"more sections than the file holds",
     [](BuiltElf& elf, bool wide) { Poke16(elf.bytes, FieldPlaces(wide).sectionCount, 7); },
     ElfStatus::kBadSectionTable},
    {"a count in section 0 that overflows",
     [](BuiltElf& elf, bool wide) {
       // The zero count sends the finder to section 0's size. In a 64-bit file that is
       // 0x7FFFFFFFFFFFFFFF, and times 64 it wraps in 64 bits. In a 32-bit file the stored value
       // is 0xFFFFFFFF, and times 40 it is far larger than the file.
       Poke16(elf.bytes, FieldPlaces(wide).sectionCount, 0);
       PokeWord(elf.bytes, Field(elf, 0, FieldPlaces(wide).sizeInHeader, wide),
                ~std::uint64_t{0} / 2, wide);
     },
     ElfStatus::kBadSectionTable},
    {"headers smaller than a header",
     [](BuiltElf& elf, bool wide) {
       const auto& places = FieldPlaces(wide);
       // Gives 60 instead of 64, or 36 instead of 40, too little for the fields of a header.
       Poke16(elf.bytes, places.sectionEntrySize,
              static_cast<std::uint16_t>(places.headerSize - 4));
     },
     ElfStatus::kBadSectionTable},
    {"name table index past the table",
     [](BuiltElf& elf, bool wide) { Poke16(elf.bytes, FieldPlaces(wide).nameSectionIndex, 6); },
     ElfStatus::kBadNameTable},
    {"no name table",
     [](BuiltElf& elf, bool wide) { Poke16(elf.bytes, FieldPlaces(wide).nameSectionIndex, 0); },
     ElfStatus::kBadNameTable},
    {"name table past the end",
     [](BuiltElf& elf, bool wide) {
       // One mebibyte is far more than the whole sample, while the table's offset stays valid.
       PokeWord(elf.bytes, Field(elf, 1, FieldPlaces(wide).sizeInHeader, wide), 1 << 20, wide);
     },
     ElfStatus::kBadNameTable},
    {"name table that takes no room",
     [](BuiltElf& elf, bool wide) {
       // Offset and size still describe real bytes, so only the type tells that the section has no
       // data in the file.
       Poke32(elf.bytes, Field(elf, 1, FieldPlaces(wide).typeInHeader, wide), kSectionNoBits);
     },
     ElfStatus::kBadNameTable},
    {"section past the end",
     [](BuiltElf& elf, bool wide) {
       // Only 4 bytes remain after this offset, while the section claims 9.
       PokeWord(elf.bytes, Field(elf, kSoughtIndex, FieldPlaces(wide).offsetInHeader, wide),
                elf.bytes.size() - 4, wide);
     },
     ElfStatus::kSectionOutsideFile},
    {"section size that wraps",
     [](BuiltElf& elf, bool wide) {
       // In a 64-bit file offset plus size wraps to one less than the offset, which looks like an
       // end inside the file.
       PokeWord(elf.bytes, Field(elf, kSoughtIndex, FieldPlaces(wide).sizeInHeader, wide),
                wide ? ~std::uint64_t{0} : 0xFFFFFFFFu, wide);
     },
     ElfStatus::kSectionOutsideFile},
    {"names past the name table",
     [](BuiltElf& elf, bool wide) {
       // Every section but the null one gets a name offset far outside the table. The table itself
       // is sound, so such names simply match nothing and the outcome is kNotFound, not a fault.
       for (std::size_t index = 1; index < 6; ++index) {
         Poke32(elf.bytes, Field(elf, index, FieldPlaces(wide).nameInHeader, wide), 0x7FFFFFFF);
       }
     },
     ElfStatus::kNotFound},
    {"a name without its NUL at the table's end",
     [](BuiltElf& elf, bool wide) {
       // The name table holds ".shstrtab\0...\0.kelvaron_res\0.bss\0": cut it
       // just before the sought name's NUL.
       const auto& places = FieldPlaces(wide);
       std::uint32_t nameAt = 0;
       std::size_t nameField = Field(elf, kSoughtIndex, places.nameInHeader, wide);
       // Reads the name's offset back as a little-endian number, lowest byte first. In this sample
       // it is 33.
       for (int i = 0; i < 4; ++i) nameAt |= std::uint32_t{elf.bytes[nameField + i]} << (8 * i);
       // The new size is 33 + 13 = 46, and the NUL lies at offset 46, just outside. All 13
       // characters still agree, so a comparison that skips the check for the NUL would wrongly
       // succeed.
       PokeWord(elf.bytes, Field(elf, 1, places.sizeInHeader, wide),
                nameAt + std::string(".kelvaron_res").size(), wide);
     },
     ElfStatus::kNotFound},
};

TEST_P(ElfSectionTest, TurnsAwayEveryCorruption) {
  for (const Corruption& corruption : kCorruptions) {
    SCOPED_TRACE(corruption.fault);
    // A fresh sample for each entry, since the damage is done in place and would otherwise add up.
    BuiltElf elf = SampleFile(Wide());
    corruption.apply(elf, Wide());
    ElfSection found = FindElfSection(elf.bytes, ".kelvaron_res");
    EXPECT_EQ(found.status, corruption.expected);
    EXPECT_TRUE(found.bytes.empty());
  }
}

// Cut short anywhere, the file gives the section only while it still holds
// the section and every header and name up to it, and otherwise a fault.
TEST_P(ElfSectionTest, EveryPrefixIsReadOrTurnedAway) {
  const std::size_t fileHeader = Wide() ? 64 : 52;
  // With the table at the end, as linkers place it, any cut loses some of it.
  BuiltElf tableLast = SampleFile(Wide());
  // Below 16 bytes the identification is incomplete, and below 52 or 64 the rest of the file
  // header is. From there on the header can be read, but the table it points to is cut.
  for (std::size_t length = 0; length < tableLast.bytes.size(); ++length) {
    SCOPED_TRACE(length);
    ElfSection found = FindElfSection(Bytes(tableLast.bytes.data(), length), ".kelvaron_res");
    EXPECT_EQ(found.status, length < 16           ? ElfStatus::kNotElf
                            : length < fileHeader ? ElfStatus::kTruncated
                                                  : ElfStatus::kBadSectionTable);
  }
  // With the table first, a cut falls in the names or in the section too.
  BuiltElf tableFirst = SampleFile(Wide(), true);
  // For the 32-bit sample the table ends at 52 + 6 * 40 = 292, the 52 bytes of names at 344 and
  // the sought section at 356. For the 64-bit one the ends are 448, 500 and 512.
  const std::size_t tableEnd = tableFirst.sectionTable + 6 * FieldPlaces(Wide()).headerSize;
  const std::size_t namesEnd = tableFirst.contentOffsets[2];
  const std::size_t soughtEnd = tableFirst.contentOffsets[kSoughtIndex] + kContents.size();
  // The full length is included: .bss adds no bytes, so the sought section ends the file and only
  // the uncut file gives kFound.
  for (std::size_t length = fileHeader; length <= tableFirst.bytes.size(); ++length) {
    SCOPED_TRACE(length);
    ElfSection found = FindElfSection(Bytes(tableFirst.bytes.data(), length), ".kelvaron_res");
    ElfStatus expected = length < tableEnd    ? ElfStatus::kBadSectionTable
                         : length < namesEnd  ? ElfStatus::kBadNameTable
                         : length < soughtEnd ? ElfStatus::kSectionOutsideFile
                                              : ElfStatus::kFound;
    EXPECT_EQ(found.status, expected);
    if (expected == ElfStatus::kFound) {
      EXPECT_EQ(Copy(found.bytes), kContents);
    }
  }
}

// Read from an open file, the section comes from the file's own bytes; a
// file shorter than the size it was opened with (it shrank), or one that
// cannot be read, gives no section and says which.
TEST_P(ElfSectionTest, ReadsTheSectionFromAnOpenFile) {
  test_support::ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder / "sample.so";
  const BuiltElf elf = SampleFile(Wide());
  struct Case {
    const char* what;
    int flags;
    std::size_t cut;  // bytes cut off the file's end once it is open
    ElfStatus status;
    int error;
  };
  const Case cases[] = {
      {"whole", O_RDONLY, 0, ElfStatus::kFound, 0},
      {"shrunk", O_RDONLY, 8, ElfStatus::kUnreadable, 0},
      {"unreadable", O_WRONLY, 0, ElfStatus::kUnreadable, EBADF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::WriteFile(path, elf.bytes);
    const int fd = ::open(path.c_str(), c.flags | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The table of sections lies at the end, so a cut takes part of it.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(elf.bytes.size() - c.cut)), 0);
    std::vector<std::uint8_t> section = {1, 2, 3};
    const ElfFileSection read = ReadElfFileSection(fd, elf.bytes.size(), ".kelvaron_res", section);
    ::close(fd);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(section, c.status == ElfStatus::kFound ? kContents : std::vector<std::uint8_t>());
  }
}

// Runs each TEST_P above once per class. The plain TEST cases below run once.
INSTANTIATE_TEST_SUITE_P(BothClasses, ElfSectionTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Elf64" : "Elf32"; });

TEST(ElfSectionTest, ShortOrForeignFilesAreNoElf) {
  // The first three are too short to be judged further, even the one with the right magic. The
  // script is long enough but starts with other bytes.
  const std::vector<std::vector<std::uint8_t>> files = {
      {}, {0x7F}, {0x7F, 'E', 'L', 'F'}, test_support::TextBytes("#!/bin/sh\necho not a module\n")};
  for (const auto& file : files) {
    EXPECT_EQ(FindElfSection(file, ".kelvaron_res").status, ElfStatus::kNotElf);
  }
}

// The Linux build's own way of carrying resources: a section added by
// objcopy to a shared object that the system's compiler made.
TEST(ElfSectionTest, FindsTheSectionThatObjcopyAdds) {
  test_support::ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  ASSERT_TRUE(
      test_support::CompileSharedObject("int answer(void) { return 42; }\n", folder / "plain.so"));
  // The finder does not look into the contents, so they need not be a valid resource file.
  std::vector<std::uint8_t> res = test_support::TextBytes("not even a .res file, just bytes\n");
  test_support::WriteFile(folder / "data.res", res);
  ASSERT_TRUE(test_support::AddResourceSection(folder / "plain.so", folder / "data.res",
                                               folder / "carrying.so"));
  std::vector<std::uint8_t> carrying = test_support::ReadFile(folder / "carrying.so");
  ElfSection found = FindElfSection(carrying, ".kelvaron_res");
  ASSERT_EQ(found.status, ElfStatus::kFound);
  EXPECT_EQ(Copy(found.bytes), res);
  std::vector<std::uint8_t> plain = test_support::ReadFile(folder / "plain.so");
  EXPECT_EQ(FindElfSection(plain, ".kelvaron_res").status, ElfStatus::kNotFound);
  // Shows that the miss just above comes from the absent name and not from a file that could not
  // be read.
  EXPECT_EQ(FindElfSection(plain, ".text").status, ElfStatus::kFound);
}

}  // namespace
}  // namespace kelvaron::platform::posix
