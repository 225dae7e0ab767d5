/*
 * Turns text between the ANSI code page, UTF-8 and UTF-16 bytes, going through UTF-16 in memory
 * each way. The public functions chain the helpers above them. Only those that take UTF-16 bytes
 * report failure, and only for an odd number of bytes; a conversion that fails gives an empty
 * string.
 */
#include "tools/registry_text.h"

#include <climits>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/constants.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

std::u16string ToUtf16(std::string_view text, UINT codePage) {
  // The conversion calls take their length as an int and treat 0 as an error, so both cases end
  // here.
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  // The first call only counts the units and the second fills exactly that many. As the length is
  // given, NULs inside the text are converted too and none is added.
  const int units = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
  if (units <= 0) return {};
  std::u16string wide(static_cast<std::size_t>(units), u'\0');
  MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), units);
  return wide;
}

std::string FromUtf16(std::u16string_view wide, UINT codePage) {
  if (wide.empty() || wide.size() > INT_MAX) return {};
  const int length = static_cast<int>(wide.size());
  const int bytes =
      WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), length, text.data(), bytes, nullptr, nullptr);
  return text;
}

bool WideOf(std::string_view bytes, std::u16string& wide) {
  if (bytes.size() % 2 != 0) return false;
  wide.resize(bytes.size() / 2);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    // Without unsigned char a byte such as E9 could be sign-extended: E9 00 must give 0x00E9, not
    // 0xFFE9.
    wide[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return true;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) { return FromUtf16(ToUtf16(ansi, CP_ACP), CP_UTF8); }

std::string Utf8ToAnsi(std::string_view utf8) { return FromUtf16(ToUtf16(utf8, CP_UTF8), CP_ACP); }

std::string AnsiToUtf16Bytes(std::string_view ansi) {
  std::string bytes;
  for (char16_t unit : ToUtf16(ansi, CP_ACP)) {
    // Low byte first, as WideOf reads them: 0x20AC becomes AC 20.
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// On false ansi keeps what it held; no bytes at all give an empty text and true.
bool Utf16BytesToAnsi(std::string_view bytes, std::string& ansi) {
  std::u16string wide;
  if (!WideOf(bytes, wide)) return false;
  ansi = FromUtf16(wide, CP_ACP);
  return true;
}

bool Utf16BytesToUtf8(std::string_view bytes, std::string& utf8) {
  std::u16string wide;
  if (!WideOf(bytes, wide)) return false;
  utf8 = FromUtf16(wide, CP_UTF8);
  return true;
}

}  // namespace kelvaron::tools
