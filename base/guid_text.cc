#include "base/guid_text.h"

#include <iterator>

namespace kelvaron::base {
namespace {

// Where the groups of digits lie in the text, and how many digits each has:
// Data1, Data2, Data3, then the eight bytes of Data4.
struct Group {
  std::size_t at;
  int digits;
};
constexpr Group kGroups[] = {{1, 8},  {10, 4}, {15, 4}, {20, 2}, {22, 2}, {25, 2},
                             {27, 2}, {29, 2}, {31, 2}, {33, 2}, {35, 2}};
constexpr std::size_t kDashes[] = {9, 14, 19, 24};
constexpr char kDigits[] = "0123456789ABCDEF";

template <typename Char>
int HexValue(Char c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a') + 10;
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A') + 10;
  return -1;
}

template <typename Char>
std::optional<GuidFields> Parse(std::basic_string_view<Char> text) {
  if (text.size() != kGuidTextLength || text.front() != '{' || text.back() != '}') {
    return std::nullopt;
  }
  for (std::size_t dash : kDashes) {
    if (text[dash] != '-') return std::nullopt;
  }
  std::uint32_t values[std::size(kGroups)];
  for (std::size_t i = 0; i < std::size(kGroups); ++i) {
    values[i] = 0;
    for (int digit = 0; digit < kGroups[i].digits; ++digit) {
      const int value = HexValue(text[kGroups[i].at + static_cast<std::size_t>(digit)]);
      if (value < 0) return std::nullopt;
      values[i] = values[i] << 4 | static_cast<std::uint32_t>(value);
    }
  }
  GuidFields fields{
      values[0], static_cast<std::uint16_t>(values[1]), static_cast<std::uint16_t>(values[2]), {}};
  for (int i = 0; i < 8; ++i) fields.data4[i] = static_cast<std::uint8_t>(values[3 + i]);
  return fields;
}

template <typename Char>
void Write(const GuidFields& fields, Char* out) {
  const std::uint32_t values[] = {fields.data1,    fields.data2,    fields.data3,
                                  fields.data4[0], fields.data4[1], fields.data4[2],
                                  fields.data4[3], fields.data4[4], fields.data4[5],
                                  fields.data4[6], fields.data4[7]};
  out[0] = '{';
  for (std::size_t dash : kDashes) out[dash] = '-';
  for (std::size_t i = 0; i < std::size(kGroups); ++i) {
    std::uint32_t value = values[i];
    for (int digit = kGroups[i].digits - 1; digit >= 0; --digit) {
      out[kGroups[i].at + static_cast<std::size_t>(digit)] =
          static_cast<Char>(kDigits[value & 0xF]);
      value >>= 4;
    }
  }
  out[kGuidTextLength - 1] = '}';
}

}  // namespace

std::optional<GuidFields> ParseGuidText(std::string_view text) { return Parse(text); }
std::optional<GuidFields> ParseGuidText(std::u16string_view text) { return Parse(text); }

void WriteGuidText(const GuidFields& fields, char* out) { Write(fields, out); }
void WriteGuidText(const GuidFields& fields, char16_t* out) { Write(fields, out); }

std::string GuidText(const GuidFields& fields) {
  std::string text(kGuidTextLength, '\0');
  WriteGuidText(fields, text.data());
  return text;
}

}  // namespace kelvaron::base
