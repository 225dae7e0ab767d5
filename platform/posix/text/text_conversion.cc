// Conversion between ANSI text (UTF-8 on Linux) and UTF-16, with the
// platform's conventions for lengths and for asking the size needed.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/utf16.h"
#include "base/utf8.h"
#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/posix/common/bool_result.h"

namespace kelvaron::platform {
namespace {

// The largest count that the int return value can hold; both conversions refuse a longer input
// with 0.
constexpr std::int64_t kLongestResult = 0x7FFFFFFF;

bool IsUtf8CodePage(UINT codePage) { return codePage == CP_ACP || codePage == CP_UTF8; }

// The units of source to convert: sourceLength, or up to and with the NUL for
// -1; -1 when the arguments are not valid.
std::int64_t SourceUnits(std::size_t nulTerminatedLength, int sourceLength) {
  // The + 1 takes in the NUL, so it is converted and counted like any other unit: "abc" with -1
  // gives 4. With an explicit length the result ends in a NUL only if the source range did.
  if (sourceLength == -1) return static_cast<std::int64_t>(nulTerminatedLength) + 1;
  if (sourceLength <= 0) return -1;
  return sourceLength;
}

// A length of 0 only asks for the size needed, so the destination may then be null.
bool ValidDestination(const void* destination, int destinationLength) {
  return destinationLength == 0 || (destinationLength > 0 && destination != nullptr);
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength,
                        LPOLESTR destination, int destinationLength) {
  if (!IsUtf8CodePage(codePage) || source == nullptr ||
      !ValidDestination(destination, destinationLength)) {
    return 0;
  }
  std::int64_t units = SourceUnits(sourceLength == -1 ? std::strlen(source) : 0, sourceLength);
  if (units <= 0 || units > kLongestResult) return 0;
  auto length = static_cast<std::size_t>(units);
  std::int64_t written = 0;
  for (std::size_t position = 0; position < length;) {
    // Most text is ASCII: a byte below 0x80 is its own unit, without the
    // decoder's call.
    if (static_cast<unsigned char>(source[position]) < 0x80) {
      if (destinationLength > 0) {
        if (written + 1 > destinationLength) return 0;
        destination[written] = static_cast<char16_t>(source[position]);
      }
      ++written;
      ++position;
      continue;
    }
    base::Utf8Character character = base::DecodeUtf8(source + position, length - position);
    position += character.length;
    if (!character.wellFormed && (flags & MB_ERR_INVALID_CHARS) != 0) return 0;
    char32_t codePoint = character.codePoint;
    int needed = codePoint >= 0x10000 ? 2 : 1;
    if (destinationLength > 0) {
      if (written + needed > destinationLength) return 0;
      if (needed == 2) {
        char32_t offset = codePoint - 0x10000;
        destination[written] = static_cast<char16_t>(0xD800 + (offset >> 10));
        destination[written + 1] = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
      } else {
        destination[written] = static_cast<char16_t>(codePoint);
      }
    }
    written += needed;
  }
  return static_cast<int>(written);
}

int WideCharToMultiByte(UINT codePage, DWORD /*flags*/, LPCOLESTR source, int sourceLength,
                        LPSTR destination, int destinationLength, LPCSTR defaultChar,
                        BOOL* usedDefaultChar) {
  if (!IsUtf8CodePage(codePage) || source == nullptr ||
      !ValidDestination(destination, destinationLength)) {
    return 0;
  }
  // Every character has a UTF-8 form, so there is no default character to
  // use; for CP_UTF8 the platform refuses to be given one at all.
  if (codePage == CP_UTF8 && (defaultChar != nullptr || usedDefaultChar != nullptr)) return 0;
  if (usedDefaultChar != nullptr) *usedDefaultChar = posix::kFalse;
  std::int64_t units = SourceUnits(
      sourceLength == -1 ? static_cast<std::size_t>(lstrlenW(source)) : 0, sourceLength);
  if (units <= 0 || units > kLongestResult) return 0;
  auto length = static_cast<std::size_t>(units);
  std::int64_t written = 0;
  for (std::size_t position = 0; position < length;) {
    // An ASCII unit is its own byte, without the decoder's call.
    if (source[position] < 0x80) {
      if (written + 1 > kLongestResult) return 0;
      if (destinationLength > 0) {
        if (written + 1 > destinationLength) return 0;
        destination[written] = static_cast<char>(source[position]);
      }
      ++written;
      ++position;
      continue;
    }
    // An unpaired surrogate has no UTF-8 form: it is written as U+FFFD.
    base::Utf16Character character = base::DecodeUtf16(source + position, length - position);
    position += character.length;
    char bytes[4];
    std::size_t needed = base::EncodeUtf8(character.codePoint, bytes);
    if (written + static_cast<std::int64_t>(needed) > kLongestResult) return 0;
    if (destinationLength > 0) {
      if (written + static_cast<std::int64_t>(needed) > destinationLength) return 0;
      std::memcpy(destination + written, bytes, needed);
    }
    written += static_cast<std::int64_t>(needed);
  }
  return static_cast<int>(written);
}

}  // namespace kelvaron::platform
