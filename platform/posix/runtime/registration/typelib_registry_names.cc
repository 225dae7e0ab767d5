/*
 * Turns versions, locales, flags and systems into the key names that registration, lookup and
 * removal share. The numbers all go through Hex, so equal values give equal paths.
 * ParseVersionKeyName reads version names back, and takes spellings that VersionKeyName never
 * writes, such as upper-case digits or leading zeros.
 */
#include "platform/posix/runtime/registration/typelib_registry_names.h"

#include <charconv>
#include <cstdint>

#include "platform/posix/runtime/registration/component_guid_text.h"

namespace kelvaron::runtime {
namespace {

std::string Hex(std::uint32_t value) {
  // Eight digits hold the largest 32-bit value, ffffffff, so the conversion cannot run out of
  // room; no NUL is written, and end bounds the text.
  char text[8];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, 16);
  static_cast<void>(error);
  return std::string(text, end);
}

bool ParseHexWord(std::string_view text, WORD* value) {
  // Four digits at most keep the value within 16 bits, so the cast below loses nothing.
  if (text.empty() || text.size() > 4) return false;
  unsigned parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, 16);
  // The whole text must be digits: "1.0.2" fails because its second part, "0.2", stops at the dot.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  *value = static_cast<WORD>(parsed);
  return true;
}

}  // namespace

std::string TypeLibKeyPath(const platform::GUID& library) {
  return "TypeLib\\" + GuidKeyName(library);
}

std::string VersionKeyName(WORD major, WORD minor) { return Hex(major) + "." + Hex(minor); }

bool ParseVersionKeyName(std::string_view name, WORD* major, WORD* minor) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return false;
  // from_chars would take a sign; a key name never has one.
  if (name.find_first_of("+-") != std::string_view::npos) return false;
  // major may already be set when the minor part fails, so the results count only when this
  // returns true.
  return ParseHexWord(name.substr(0, dot), major) && ParseHexWord(name.substr(dot + 1), minor);
}

std::string LocaleKeyName(LCID lcid) { return Hex(lcid); }

const char* SystemKeyName(SYSKIND syskind) {
  switch (syskind) {
    case platform::SYS_WIN16:
      return "win16";
    case platform::SYS_WIN32:
      return "win32";
    case platform::SYS_MAC:
      return "mac";
    case platform::SYS_WIN64:
      return "win64";
  }
  return nullptr;
}

std::string LibraryFlagsText(WORD flags) { return Hex(flags); }

}  // namespace kelvaron::runtime
