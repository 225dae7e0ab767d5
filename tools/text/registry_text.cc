/*
 * Converts between the ANSI code page, UTF-8 and UTF-16LE bytes, with UTF-16 as the middle step.
 * ToUtf16 and FromUtf16 replace what they cannot convert, so the checking functions convert there
 * and back and compare with the input. Any difference means that something was lost.
 */
#include "tools/text/registry_text.h"

#include <climits>

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "tools/text/reg_file_encoding.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

std::u16string ToUtf16(std::string_view text, UINT codePage) {
  // The platform calls take an int length and fail on zero, so empty and oversized text both give
  // an empty result.
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  // The first call only measures and the second fills. With an explicit length, NULs inside the
  // text are converted like other characters and no terminator is added.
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

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) { return FromUtf16(ToUtf16(ansi, CP_ACP), CP_UTF8); }

std::string Utf8ToAnsi(std::string_view utf8) { return FromUtf16(ToUtf16(utf8, CP_UTF8), CP_ACP); }

std::string AnsiToUtf16Bytes(std::string_view ansi) {
  std::string bytes;
  for (char16_t unit : ToUtf16(ansi, CP_ACP)) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// With UTF-8 as the code page, a stray byte FF becomes U+FFFD and comes back as EF BF BD, which
// differs from the input.
bool IsAnsiText(std::string_view ansi) { return Utf8ToAnsi(AnsiToUtf8(ansi)) == ansi; }

bool Utf8ToAnsiExact(std::string_view utf8, std::string& ansi) {
  // ansi is filled even when the answer is false, so the caller must check the result before using
  // it.
  ansi = Utf8ToAnsi(utf8);
  return AnsiToUtf8(ansi) == utf8;
}

bool Utf16BytesToAnsi(std::string_view bytes, std::string& ansi) {
  std::string utf8;
  // Malformed UTF-16 stops at the first test and leaves ansi untouched.
  return Utf16LeToUtf8(bytes, utf8) && Utf8ToAnsiExact(utf8, ansi);
}

}  // namespace kelvaron::tools
