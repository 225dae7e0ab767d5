/*
 * Decodes the bytes of a .reg file to UTF-8 and refuses input that the encoding does not define.
 * UTF-16LE has its own function; the 8-bit code pages and UTF-8 are chosen by number in
 * CodePageToUtf8, whose list must agree with IsSupportedCodePage.
 */
#include "tools/text/reg_file_encoding.h"

#include "base/utf16.h"
#include "base/utf8.h"

namespace kelvaron::tools {

namespace {

// Zero can mark a gap because no byte from 0x80 to 0x9F maps to U+0000.
constexpr char32_t kUndefined = 0;

// Windows-1252 from 0x80 to 0x9F; the rest is ISO-8859-1. 81, 8D, 8F, 90
// and 9D are not defined.
constexpr char32_t kWindows1252High[32] = {
    0x20AC,     kUndefined, 0x201A, 0x0192, 0x201E, 0x2026,     0x2020, 0x2021,
    0x02C6,     0x2030,     0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined,
    kUndefined, 0x2018,     0x2019, 0x201C, 0x201D, 0x2022,     0x2013, 0x2014,
    0x02DC,     0x2122,     0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178,
};

}  // namespace

bool IsSupportedCodePage(unsigned codePage) {
  return codePage == 1252 || codePage == 28591 || codePage == 65001;
}

bool Utf16LeToUtf8(std::string_view bytes, std::string& utf8) {
  utf8.clear();
  if (bytes.size() % 2 != 0) return false;
  std::u16string units(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    // The low byte comes first: AC 20 gives 0x20AC. The unsigned casts keep a byte from 0x80 up
    // from spreading its sign into the high half.
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  }
  return base::WellFormedUtf16ToUtf8(units, utf8);
}

bool CodePageToUtf8(std::string_view bytes, unsigned codePage, std::string& utf8) {
  if (codePage == 65001) {
    // A refusal here leaves utf8 as it was, while one in the loop below leaves the text decoded so
    // far.
    if (!base::IsWellFormedUtf8(bytes)) return false;
    utf8 = std::string(bytes);
    return true;
  }
  if (codePage != 1252 && codePage != 28591) return false;
  utf8.clear();
  for (const char c : bytes) {
    char32_t codePoint = static_cast<unsigned char>(c);
    // In 1252, byte 80 becomes U+20AC and byte 81 is refused; in 28591 both keep their own number
    // as the code point.
    if (codePage == 1252 && codePoint >= 0x80 && codePoint <= 0x9F) {
      codePoint = kWindows1252High[codePoint - 0x80];
      if (codePoint == kUndefined) return false;
    }
    base::AppendUtf8(codePoint, utf8);
  }
  return true;
}

}  // namespace kelvaron::tools
