// Compiled resource (.res) files made byte by byte for the tests, laid out as
// resource compilers lay them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelvaron::platform::posix::test_support {

struct ResId {
  bool isId;
  std::uint16_t id;
  std::u16string text;

  static ResId Id(std::uint16_t id) { return {true, id, {}}; }
  static ResId Named(std::u16string text) { return {false, 0, std::move(text)}; }
};

struct ResEntry {
  ResId type;
  ResId name;
  std::uint16_t language;
  std::vector<std::uint8_t> data;
};

// Where one record lies in a built file.
struct ResRecordPlace {
  std::size_t start;      // of its header
  std::size_t dataStart;  // of its data
  std::size_t dataEnd;
  std::size_t next;  // where the next header would start
};

// The leading empty record and then one record per entry, each padded to a
// 4-byte boundary. places, when given, receives where each record lies.
std::vector<std::uint8_t> BuildResFile(const std::vector<ResEntry>& entries,
                                       std::vector<ResRecordPlace>* places = nullptr);

std::vector<std::uint8_t> TextBytes(const std::string& text);

// Little-endian stores into bytes, for corrupting a built file.
void Poke16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value);
void Poke32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value);
void Poke64(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value);

}  // namespace kelvaron::platform::posix::test_support
