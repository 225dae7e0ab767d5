#include "base/utf16.h"

#include "base/utf8.h"

namespace kelvaron::base {
namespace {

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

Utf16Character DecodeUtf16(const char16_t* units, std::size_t available) {
  if (available == 0) return {kReplacementCharacter, 0, false};
  const char32_t unit = units[0];
  if (IsHighSurrogate(unit) && available > 1 && IsLowSurrogate(units[1])) {
    return {0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(units[1]) - 0xDC00), 2,
            true};
  }
  if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) return {kReplacementCharacter, 1, false};
  return {unit, 1, true};
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t position = 0; position < text.size();) {
    Utf16Character character = DecodeUtf16(text.data() + position, text.size() - position);
    AppendUtf8(character.codePoint, out);
    position += character.length;
  }
  return out;
}

bool WellFormedUtf16ToUtf8(std::u16string_view text, std::string& utf8) {
  utf8.clear();
  for (std::size_t position = 0; position < text.size();) {
    Utf16Character character = DecodeUtf16(text.data() + position, text.size() - position);
    if (!character.wellFormed) {
      utf8.clear();
      return false;
    }
    AppendUtf8(character.codePoint, utf8);
    position += character.length;
  }
  return true;
}

}  // namespace kelvaron::base
