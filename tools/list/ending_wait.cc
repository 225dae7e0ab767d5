#include "tools/list/ending_wait.h"

namespace kelvaron::tools {

using platform::LONG;

bool CountWhatIsLeft(LONG before, const Recount& recount, const Pause& pause, LONG& left,
                     std::string& failure) {
  LONG previous = before;
  for (;;) {
    if (!recount(left, failure)) return false;
    // A declined program stays, so a count that did not fall will not.
    if (left == 0 || left >= previous || !pause()) return true;
    previous = left;
  }
}

}  // namespace kelvaron::tools
