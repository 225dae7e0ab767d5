/*
 * Matches the whole of a text against two words per boolean, one without regard to case and one
 * exactly, and gives the fixed spelling for the way back.
 */
#include "platform/posix/runtime/variants/boolean_text.h"

#include <initializer_list>
#include <string_view>

namespace kelvaron::runtime {
namespace {

// Folds only text, and only a to z, so word must already be in capitals.
bool EqualsIgnoringCase(std::u16string_view text, std::u16string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<bool> ReadBooleanWord(const platform::OLECHAR* text, std::size_t length) {
  if (text == nullptr) return std::nullopt;
  std::u16string_view view(text, length);
  // The text ends at its first NUL.
  view = view.substr(0, view.find(u'\0'));
  for (bool value : {true, false}) {
    const std::u16string_view word = value ? u"TRUE" : u"FALSE";
    const std::u16string_view marked = value ? u"#TRUE#" : u"#FALSE#";
    // The marked form must match exactly: "true" gives true, but "#true#" gives nothing.
    if (EqualsIgnoringCase(view, word) || view == marked) return value;
  }
  return std::nullopt;
}

const char16_t* BooleanWord(bool value) { return value ? u"True" : u"False"; }

}  // namespace kelvaron::runtime
