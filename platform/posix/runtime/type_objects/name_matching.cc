/*
 * Compares names one UTF-16 unit at a time after folding capitals, with no locale involved, and
 * turns C strings into views for that comparison.
 */
#include "platform/posix/runtime/type_objects/name_matching.h"

namespace kelvaron::runtime {
namespace {

char16_t Fold(char16_t c) {
  // The distance is 0x20, so u'A' (0x41) becomes u'a' (0x61).
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + (u'a' - u'A'));
  // Latin-1 capitals but the multiplication sign.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
  return c;
}

}  // namespace

bool NamesMatch(std::u16string_view a, std::u16string_view b) {
  // Folding maps one unit to one unit, so names of different lengths cannot match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

std::u16string_view TextOf(const platform::OLECHAR* text) {
  if (text == nullptr) return {};
  return std::u16string_view(text);
}

}  // namespace kelvaron::runtime
