// GUIDs as text: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", hexadecimal digits
// of either case when read, capitals when written, in 8-bit text (the
// registry's key names) or UTF-16 (the automation calls). Nothing else is
// read as a GUID: no spaces, no missing braces or dashes, no other widths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvaron::base {

// A GUID's fields in the order its text shows them.
struct GuidFields {
  std::uint32_t data1;
  std::uint16_t data2;
  std::uint16_t data3;
  std::uint8_t data4[8];
};

// The text's characters, the braces included and no NUL.
inline constexpr std::size_t kGuidTextLength = 38;

std::optional<GuidFields> ParseGuidText(std::string_view text);
std::optional<GuidFields> ParseGuidText(std::u16string_view text);

// Writes the kGuidTextLength characters of the text, and no NUL.
void WriteGuidText(const GuidFields& fields, char* out);
void WriteGuidText(const GuidFields& fields, char16_t* out);

// Throws std::bad_alloc.
std::string GuidText(const GuidFields& fields);

// The fields of a GUID of the platform's layout (Data1 to Data4), and back.
template <typename Guid>
GuidFields FieldsOfGuid(const Guid& guid) {
  GuidFields fields{static_cast<std::uint32_t>(guid.Data1), guid.Data2, guid.Data3, {}};
  for (int i = 0; i < 8; ++i) fields.data4[i] = guid.Data4[i];
  return fields;
}

template <typename Guid>
void AssignGuid(const GuidFields& fields, Guid& guid) {
  guid.Data1 = fields.data1;
  guid.Data2 = fields.data2;
  guid.Data3 = fields.data3;
  for (int i = 0; i < 8; ++i) guid.Data4[i] = fields.data4[i];
}

}  // namespace kelvaron::base
