// The reader of compiled resource files: what it gives for well-formed files
// and that it turns away every cut-short or corrupt one, reading nothing
// outside the bytes it is given.
#include "platform/posix/module_image/res_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/posix/module_image/resource_key.h"
#include "res_builder.h"

namespace kelvaron::platform::posix {
namespace {

using test_support::BuildResFile;
using test_support::Poke16;
using test_support::Poke32;
using test_support::ResEntry;
using test_support::ResId;
using test_support::ResRecordPlace;
using test_support::TextBytes;

// Joins the bytes of name.text in pairs, low byte first, so it needs no 16-bit alignment: C9 00
// gives 0x00C9. The i + 1 bound keeps the second read inside the span and drops an odd last byte.
std::u16string TextOf(const ResourceName& name) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < name.text.size(); i += 2) {
    text += static_cast<char16_t>(name.text[i] | (name.text[i + 1] << 8));
  }
  return text;
}

// The kinds are compared first, so that an id never equals a string; after that only the half
// which that kind uses counts.
bool SameName(const ResourceName& read, const ResId& written) {
  if (read.isId != written.isId) return false;
  return read.isId ? read.id == written.id : TextOf(read) == written.text;
}

// Drains a reader over file. The data of each record is a view into file, so the bytes must
// outlive the records returned.
std::vector<ResourceRecord> ReadAll(Bytes file, ResStatus& status) {
  ResRecordReader reader(file);
  std::vector<ResourceRecord> records;
  ResourceRecord record{};
  while (reader.Next(record)) records.push_back(record);
  // Next gives false both at a proper end and at a fault, so the status is read after the loop to
  // tell them apart. Records read before a fault stay in the result.
  status = reader.Status();
  return records;
}

// Names of every length from 0 to 4 units and data of every length from 0
// to 5 bytes, so that every kind of padding occurs.
std::vector<ResEntry> VariedEntries() {
  // The order matters: NeedsNoAlignmentInMemory looks at entry 5 by its index. The last entry
  // takes the ends of the id range; 0xFFFF is also the unit that marks an id in the format, and 0
  // looks like a string's NUL, so neither may be taken for the mark or the end.
  return {
      {ResId::Named(u"REGISTRY"), ResId::Id(101), 0x0409, TextBytes("HKCR\r\n{\r\n}\r\n")},
      {ResId::Named(u"TYPELIB"), ResId::Id(1), 0x0409, TextBytes("MSFT")},
      {ResId::Id(16), ResId::Id(1), 0x0409, TextBytes("v")},
      {ResId::Named(u""), ResId::Named(u"A"), 0x0000, TextBytes("")},
      {ResId::Named(u"AB"), ResId::Named(u"ABC"), 0x0407, TextBytes("ab")},
      {ResId::Named(u"ABCD"), ResId::Named(u"\u00C9T\u00C9"), 0x040C, TextBytes("abcde")},
      {ResId::Id(0xFFFF), ResId::Id(0), 0xFFFF, TextBytes("abc")},
  };
}

TEST(ResReaderTest, GivesEveryRecordAsWritten) {
  std::vector<ResEntry> entries = VariedEntries();
  std::vector<std::uint8_t> file = BuildResFile(entries);
  ResStatus status{};
  std::vector<ResourceRecord> records = ReadAll(file, status);
  EXPECT_EQ(status, ResStatus::kOk);
  // Fatal on a mismatch, because the loop below uses one index for both vectors.
  ASSERT_EQ(records.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(SameName(records[i].type, entries[i].type));
    EXPECT_TRUE(SameName(records[i].name, entries[i].name));
    EXPECT_EQ(records[i].language, entries[i].language);
    EXPECT_EQ(std::vector<std::uint8_t>(records[i].data.begin(), records[i].data.end()),
              entries[i].data);
  }
  // The check without records must come to the same verdict as the reader.
  EXPECT_EQ(CheckResFile(file), ResStatus::kOk);
}

// Padding counts from the start of the file, not from a memory address, so the same file must read
// alike when it begins one, two or three bytes off the 4-byte grid.
TEST(ResReaderTest, NeedsNoAlignmentInMemory) {
  std::vector<std::uint8_t> file = BuildResFile(VariedEntries());
  for (std::size_t shift = 1; shift < 4; ++shift) {
    // The filler is not zero, so a reader that rounded its start down to an aligned address would
    // meet bytes that belong to no file.
    std::vector<std::uint8_t> moved(shift, 0xEE);
    moved.insert(moved.end(), file.begin(), file.end());
    ResStatus status{};
    std::vector<ResourceRecord> records = ReadAll(Bytes(moved).subspan(shift), status);
    EXPECT_EQ(status, ResStatus::kOk);
    ASSERT_EQ(records.size(), VariedEntries().size());
    // Three 16-bit units, two of them outside ASCII, show that strings too are read properly from
    // odd addresses.
    EXPECT_EQ(TextOf(records[5].name), u"\u00C9T\u00C9");
  }
}

// A file cut anywhere is read whole up to the last record that it holds
// entire (the padding after a record's data may be missing), and any cut
// inside a record is a fault; nothing read lies past the cut.
TEST(ResReaderTest, EveryPrefixIsReadOrTurnedAway) {
  std::vector<ResEntry> entries = VariedEntries();
  std::vector<ResRecordPlace> places;
  std::vector<std::uint8_t> file = BuildResFile(entries, &places);
  for (std::size_t length = 0; length <= file.size(); ++length) {
    SCOPED_TRACE(length);
    // A view of exactly length bytes. The rest of the file still lies behind it in memory, so
    // reading too far would not crash and has to be caught by the checks below.
    Bytes prefix(file.data(), length);
    std::size_t whole = 0;
    // The 32 bytes of the leading empty record are by themselves a well-formed file with no
    // records.
    bool atBoundary = length == 32;
    for (const ResRecordPlace& place : places) {
      // A record counts as whole once its data is complete, whether or not its padding is there.
      if (place.dataEnd <= length) ++whole;
      // Each cut from the end of the data to the next header is a proper end. The one-byte data
      // "v" is followed by three bytes of padding, so four lengths in a row are accepted there.
      if (length >= place.dataEnd && length <= place.next) atBoundary = true;
    }
    ResStatus status{};
    std::vector<ResourceRecord> records = ReadAll(prefix, status);
    // The length is tested first: below 32 bytes even the leading record is incomplete, so the
    // file is not recognised at all, and that includes the empty file.
    ResStatus expected = length < 32  ? ResStatus::kNotResFile
                         : atBoundary ? ResStatus::kOk
                                      : ResStatus::kTruncated;
    EXPECT_EQ(status, expected);
    // Holds for truncated files as well: the records before the cut are still delivered.
    EXPECT_EQ(records.size(), whole);
    EXPECT_EQ(CheckResFile(prefix), expected);
    // Compares addresses, since a view that reached past the cut would still point at valid memory
    // of file.
    for (const ResourceRecord& record : records) {
      EXPECT_GE(record.data.data(), prefix.data());
      EXPECT_LE(record.data.data() + record.data.size(), prefix.data() + prefix.size());
    }
  }
}

// A file of one record, REGISTRY 101, whose header is at offset 32: its
// data size at 32, header size at 36, type name at 40 and so on.
std::vector<std::uint8_t> OneRecord() {
  // The header takes 8 bytes for the two sizes, 18 for REGISTRY with its NUL, 4 for the id, 2 of
  // padding and 16 for the trailer: 48, or 0x30. The data thus starts at 80 and the file ends at
  // 84.
  return BuildResFile({{ResId::Named(u"REGISTRY"), ResId::Id(101), 0x0409, TextBytes("data")}});
}

// Each sample spoils one field of an otherwise good file. The offsets are those of OneRecord, so a
// change to its names or data moves them.
TEST(ResReaderTest, TurnsAwayCorruptHeaders) {
  const std::size_t header = 32;
  // Reads only the low byte of the size field, which is enough while the size stays below 256.
  const std::size_t headerSize = OneRecord()[header + 4];  // 0x30
  // The values sit just past a limit. A data size of 5 ends at 85 in a file of 84 bytes.
  // 0xFFFFFFFC is on the 4-byte grid, but added to 32 in 32 bits it wraps to 28, and 80 +
  // 0xFFFFFFFF wraps to 79; both must still count as past the end. A header of 0x20 leaves 8 bytes
  // between sizes and trailer, too few for the 18 of REGISTRY.
  const struct {
    const char* fault;
    std::size_t at;
    std::uint32_t value;
    int width;  // bytes written at at
    ResStatus expected;
  } cases[] = {
      {"leading record with data", 0, 4, 4, ResStatus::kNotResFile},
      {"leading header of another size", 4, 0x20 + 4, 4, ResStatus::kNotResFile},
      {"leading type not an id", 8, 0x0041, 4, ResStatus::kNotResFile},
      {"a 16-bit resource file's start", 0, 0x0000FFFF, 4, ResStatus::kNotResFile},
      {"header smaller than any header", header + 4, 28, 4, ResStatus::kBadRecord},
      {"header size off the 4-byte grid", header + 4, 0x31, 4, ResStatus::kBadRecord},
      {"header past the end", header + 4, 0x1000, 4, ResStatus::kTruncated},
      {"header size that wraps", header + 4, 0xFFFFFFFC, 4, ResStatus::kTruncated},
      {"data past the end", header, 5, 4, ResStatus::kTruncated},
      {"data size that wraps", header, 0xFFFFFFFF, 4, ResStatus::kTruncated},
      {"names run into the trailer", header + 4, 0x20, 4, ResStatus::kBadRecord},
      // The type's NUL overwritten: the string then runs to the header's end.
      {"type string without its NUL", header + 8 + 16, 0x4141, 2, ResStatus::kBadRecord},
  };
  for (const auto& sample : cases) {
    SCOPED_TRACE(sample.fault);
    // Built anew for each sample, so that one fault does not carry over into the next.
    std::vector<std::uint8_t> file = OneRecord();
    // The table's offsets and the loop below rest on this size.
    ASSERT_EQ(headerSize, 0x30u);
    if (sample.width == 2) {
      // Every unit from the NUL to the header's end, so that no later zero
      // ends the string.
      for (std::size_t at = sample.at; at < header + headerSize; at += 2) {
        // Fills offsets 56 to 79, twelve units, name and trailer included, so only the header's
        // size can stop the search for a NUL.
        Poke16(file, at, static_cast<std::uint16_t>(sample.value));
      }
    } else {
      Poke32(file, sample.at, sample.value);
    }
    EXPECT_EQ(CheckResFile(file), sample.expected);
  }
}

// One search and its outcome; data is compared only when lookup is kFound.
struct Choice {
  const char* what;
  ResourceKey type;
  ResourceKey name;
  ResourceLookup lookup;
  std::string data;  // of the record chosen
};

TEST(ResourceSelectionTest, ChoosesByTypeNameAndLanguage) {
  // For 101 the English record stands second, so it cannot win by its place; 102 has no English
  // record, so the first in the file wins, French before German.
  std::vector<std::uint8_t> file = BuildResFile({
      {ResId::Named(u"REGISTRY"), ResId::Id(101), 0x0407, TextBytes("german")},
      {ResId::Named(u"REGISTRY"), ResId::Id(101), 0x0409, TextBytes("english")},
      {ResId::Named(u"REGISTRY"), ResId::Id(102), 0x040C, TextBytes("french")},
      {ResId::Named(u"REGISTRY"), ResId::Id(102), 0x0407, TextBytes("german 2")},
      {ResId::Named(u"TYPELIB"), ResId::Named(u"MAIN"), 0x0409, TextBytes("tlb")},
      {ResId::Id(16), ResId::Id(1), 0x0409, TextBytes("version")},
  });
  // A type that is missing is reported before the name is considered. REGISTRYX and MAI differ
  // from a stored name only in length, so comparing just the common part would wrongly match them.
  const Choice cases[] = {
      {"U.S. English before the first", ResourceKey::Named(u"REGISTRY"), ResourceKey::Id(101),
       ResourceLookup::kFound, "english"},
      {"else the first", ResourceKey::Named(u"REGISTRY"), ResourceKey::Id(102),
       ResourceLookup::kFound, "french"},
      {"names apart from ASCII case", ResourceKey::Named(u"TypeLib"), ResourceKey::Named(u"main"),
       ResourceLookup::kFound, "tlb"},
      {"integer types", ResourceKey::Id(16), ResourceKey::Id(1), ResourceLookup::kFound, "version"},
      {"no such type", ResourceKey::Named(u"REGISTRYX"), ResourceKey::Id(101),
       ResourceLookup::kTypeNotFound, ""},
      {"a string is no id", ResourceKey::Named(u"16"), ResourceKey::Id(1),
       ResourceLookup::kTypeNotFound, ""},
      {"no such name", ResourceKey::Named(u"REGISTRY"), ResourceKey::Id(103),
       ResourceLookup::kNameNotFound, ""},
      {"an id is no string", ResourceKey::Named(u"TYPELIB"), ResourceKey::Id(1),
       ResourceLookup::kNameNotFound, ""},
      {"a shorter name", ResourceKey::Named(u"TYPELIB"), ResourceKey::Named(u"MAI"),
       ResourceLookup::kNameNotFound, ""},
  };
  for (const Choice& sample : cases) {
    SCOPED_TRACE(sample.what);
    ResourceSearch search = FindResourceRecord(file, sample.type, sample.name);
    // status tells whether the file is sound and lookup whether the record is there, so a search
    // that finds nothing still has status kOk.
    ASSERT_EQ(search.status, ResStatus::kOk);
    EXPECT_EQ(search.lookup, sample.lookup);
    if (search.lookup == ResourceLookup::kFound) {
      EXPECT_EQ(std::string(search.record.data.begin(), search.record.data.end()), sample.data);
    }
  }
}

// The record sought is whole and comes first, yet the search reports the fault behind it: a match
// does not excuse a corrupt rest.
TEST(ResourceSelectionTest, ACorruptFileIsNoAnswer) {
  std::vector<std::uint8_t> file = OneRecord();
  // The data ends at 84, on the 4-byte grid, so this byte cannot pass for padding.
  file.push_back(0);  // one byte of a next header
  ResourceSearch search =
      FindResourceRecord(file, ResourceKey::Named(u"REGISTRY"), ResourceKey::Id(101));
  EXPECT_EQ(search.status, ResStatus::kTruncated);
}

}  // namespace
}  // namespace kelvaron::platform::posix
