// Shell patterns over program names, for list --name: "*" matches any run
// of characters, "?" any one, "[abc]", "[a-z]" one of a set ("[!...]" or
// "[^...]" one outside it), and "\" takes the character after it as it is.
// Characters compare case aside as the component compares names
// (lstrcmpiA), a range's ends included; the text is ANSI text, walked a
// whole character at a time.
#pragma once

#include <string>

namespace kelvaron::tools {

// Whether the whole of name matches pattern. A "[" that no "]" closes is
// taken as it is; no pattern is refused.
bool MatchesNamePattern(const std::string& pattern, const std::string& name);

}  // namespace kelvaron::tools
