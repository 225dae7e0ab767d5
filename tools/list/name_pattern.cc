#include "tools/list/name_pattern.h"

#include <string_view>

#include "platform/ansi_text.h"

namespace kelvaron::tools {

namespace {

using platform::CharNextA;
using platform::lstrcmpiA;

// The character that begins at text, as its own NUL-terminated text.
std::string CharacterAt(const char* text) {
  return std::string(text, static_cast<std::size_t>(CharNextA(text) - text));
}

// The order of two characters case aside, as lstrcmpiA gives it.
int Compare(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()); }

// The character of the pattern at at, with "\" taking the next one as it
// is; next gets where the pattern goes on.
std::string PatternCharacter(const char* at, const char*& next) {
  if (*at == '\\' && at[1] != '\0') ++at;
  next = CharNextA(at);
  return CharacterAt(at);
}

// Whether the set that begins after the "[" at open matches character;
// after gets where the pattern goes on past its "]". False, with after
// nullptr, when no "]" closes it.
bool SetMatches(const char* open, const std::string& character, const char*& after) {
  const char* at = open + 1;
  const bool negated = *at == '!' || *at == '^';
  if (negated) ++at;
  bool matched = false;
  // A "]" first in the set is one of its members.
  bool first = true;
  while (*at != '\0' && (*at != ']' || first)) {
    first = false;
    const char* next = nullptr;
    const std::string low = PatternCharacter(at, next);
    std::string high = low;
    if (*next == '-' && next[1] != ']' && next[1] != '\0') high = PatternCharacter(next + 1, next);
    if (Compare(low, character) <= 0 && Compare(character, high) <= 0) matched = true;
    at = next;
  }
  if (*at != ']') {
    after = nullptr;
    return false;
  }
  after = at + 1;
  return matched != negated;
}

// Whether the one pattern element at pattern matches the character at
// name; next gets where the pattern goes on.
bool ElementMatches(const char* pattern, const char* name, const char*& next) {
  const std::string character = CharacterAt(name);
  if (*pattern == '?') {
    next = pattern + 1;
    return true;
  }
  if (*pattern == '[') {
    const bool matched = SetMatches(pattern, character, next);
    if (next != nullptr) return matched;
    // Unclosed: the "[" itself.
    next = pattern + 1;
    return character == "[";
  }
  return Compare(PatternCharacter(pattern, next), character) == 0;
}

}  // namespace

bool MatchesNamePattern(const std::string& patternText, const std::string& nameText) {
  const char* pattern = patternText.c_str();
  const char* name = nameText.c_str();
  // Where the last "*" stood, and the name's character it took up to.
  const char* afterStar = nullptr;
  const char* starTook = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      while (*pattern == '*') ++pattern;
      afterStar = pattern;
      starTook = name;
      continue;
    }
    const char* next = nullptr;
    if (*pattern != '\0' && ElementMatches(pattern, name, next)) {
      pattern = next;
      name = CharNextA(name);
      continue;
    }
    if (afterStar == nullptr) return false;
    // The last "*" takes one character more, and the rest is tried again.
    starTook = CharNextA(starTook);
    name = starTook;
    pattern = afterStar;
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

}  // namespace kelvaron::tools
