/*
 * Folds a copy of the name in place, writing and advancing by the length FoldCharacter reports,
 * which must therefore be at least 1 and within the bytes left.
 */
#include "platform/posix/registry/name_folding.h"

#include "platform/posix/text/case_folding.h"

namespace kelvaron::platform::posix::registry {

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (std::size_t i = 0; i < name.size();) {
    const FoldedCharacter character = FoldCharacter(name.data() + i, name.size() - i);
    for (std::size_t k = 0; k < character.length; ++k) folded[i + k] = character.bytes[k];
    i += character.length;
  }
  return folded;
}

}  // namespace kelvaron::platform::posix::registry
