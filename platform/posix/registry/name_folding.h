// Names of keys and values are compared without regard to case: two names
// are the same when their folded forms are, and siblings are listed in the
// byte order of their folded forms. Folding is that of lstrcmpiA
// (case_folding.h): ASCII letters and the letters of Latin-1, Latin
// Extended-A, Greek and Cyrillic (as UTF-8) lowered, every other byte kept,
// so that any name has a folded form of the same length. The folded forms
// are kept in the store: this mapping is fixed by its schema.
#pragma once

#include <string>
#include <string_view>

namespace kelvaron::platform::posix::registry {

std::string FoldName(std::string_view name);

}  // namespace kelvaron::platform::posix::registry
