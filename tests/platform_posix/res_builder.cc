/*
 * Builds Windows resource (.res) files in memory and patches bytes in such buffers. BuildResFile
 * writes an empty lead record and then one record per entry: two sizes, a header, the data and
 * padding, with numbers in little-endian order. The offsets it reports tell where each record and
 * its data lie, so that the Poke functions, which overwrite in place, can be aimed at a chosen
 * part.
 */
#include "res_builder.h"

namespace kelvaron::platform::posix::test_support {
namespace {

void Append16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Append32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  Append16(bytes, static_cast<std::uint16_t>(value));
  Append16(bytes, static_cast<std::uint16_t>(value >> 16));
}

// A numeric id is 0xFFFF followed by the number. A text is its UTF-16 units and a closing 0, so
// its length varies and the header needs padding after it.
void AppendId(std::vector<std::uint8_t>& bytes, const ResId& id) {
  if (id.isId) {
    Append16(bytes, 0xFFFF);
    Append16(bytes, id.id);
    return;
  }
  for (char16_t unit : id.text) Append16(bytes, unit);
  Append16(bytes, 0);
}

void PadTo4(std::vector<std::uint8_t>& bytes) {
  while (bytes.size() % 4 != 0) bytes.push_back(0);
}

}  // namespace

std::vector<std::uint8_t> BuildResFile(const std::vector<ResEntry>& entries,
                                       std::vector<ResRecordPlace>* places) {
  std::vector<std::uint8_t> file;
  // The empty record: no data, a 32-byte header, type and name id 0.
  Append32(file, 0);
  Append32(file, 32);
  Append32(file, 0x0000FFFF);
  Append32(file, 0x0000FFFF);
  file.resize(32, 0);
  for (const ResEntry& entry : entries) {
    ResRecordPlace place{};
    place.start = file.size();
    std::vector<std::uint8_t> header;
    AppendId(header, entry.type);
    AppendId(header, entry.name);
    PadTo4(header);
    Append32(header, 0);       // data version
    Append16(header, 0x1030);  // memory flags: moveable, pure, discardable
    Append16(header, entry.language);
    Append32(header, 0);  // version
    Append32(header, 0);  // characteristics
    // The data size leaves out the padding: 3 bytes of data are stored as 3, though the next
    // record starts 4 bytes after they began.
    Append32(file, static_cast<std::uint32_t>(entry.data.size()));
    // The header size counts the two size fields too, hence the 8. With numeric type and name it
    // is 8 + 4 + 4 + 16 = 32; a two-letter name takes 6 bytes and 2 of padding, which makes 36.
    Append32(file, static_cast<std::uint32_t>(8 + header.size()));
    file.insert(file.end(), header.begin(), header.end());
    place.dataStart = file.size();
    file.insert(file.end(), entry.data.begin(), entry.data.end());
    place.dataEnd = file.size();
    PadTo4(file);
    place.next = file.size();
    if (places != nullptr) places->push_back(place);
  }
  return file;
}

std::vector<std::uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

// at() throws std::out_of_range past the end, so a patch cannot grow the buffer.
void Poke16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value) {
  bytes.at(at) = static_cast<std::uint8_t>(value);
  bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void Poke32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  Poke16(bytes, at, static_cast<std::uint16_t>(value));
  Poke16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

void Poke64(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value) {
  Poke32(bytes, at, static_cast<std::uint32_t>(value));
  Poke32(bytes, at + 4, static_cast<std::uint32_t>(value >> 32));
}

}  // namespace kelvaron::platform::posix::test_support
