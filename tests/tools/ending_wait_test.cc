// When close stops counting the programs it may have ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/list/ending_wait.h"

namespace kelvaron::tools {
namespace {

using platform::LONG;

TEST(EndingWait, CountsAgainOnlyWhileTheCountFalls) {
  const struct {
    const char* what;
    LONG before;
    std::vector<LONG> counts;  // what each count gives, in turn
    int pauses;                // the pauses there are before the wait is over
    LONG left;
    int countsTaken;
    int pausesTaken;
  } cases[] = {
      // Declined, or not ended: the first count ends the wait.
      {"one program, declined", 1, {1, 1, 1}, 100, 1, 1, 0},
      {"three, all declined", 3, {3, 3}, 100, 3, 1, 0},
      {"a program that started meanwhile", 1, {2, 2}, 100, 2, 1, 0},
      {"gone at once", 2, {0}, 100, 0, 1, 0},
      {"gone after two pauses", 3, {2, 1, 0}, 100, 0, 3, 2},
      {"one gone at the first count, one declined", 2, {1, 1}, 100, 1, 2, 1},
      {"still falling when the wait is over", 5, {4, 3, 2, 1}, 2, 2, 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int countsTaken = 0;
    int pausesTaken = 0;
    const Recount recount = [&](LONG& count, std::string&) {
      // Past the last one given, the count stays.
      const auto at = std::min(static_cast<std::size_t>(countsTaken++), c.counts.size() - 1);
      count = c.counts[at];
      return true;
    };
    const Pause pause = [&] {
      if (pausesTaken == c.pauses) return false;
      ++pausesTaken;
      return true;
    };
    LONG left = -1;
    std::string failure;
    EXPECT_TRUE(CountWhatIsLeft(c.before, recount, pause, left, failure)) << failure;
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(countsTaken, c.countsTaken);
    EXPECT_EQ(pausesTaken, c.pausesTaken);
  }
}

TEST(EndingWait, ACountThatFailsEndsTheWaitWithItsReason) {
  int countsTaken = 0;
  const Recount recount = [&](LONG& count, std::string& failure) {
    if (++countsTaken == 2) {
      failure = "the snapshot failed";
      return false;
    }
    count = 1;
    return true;
  };
  LONG left = -1;
  std::string failure;
  EXPECT_FALSE(CountWhatIsLeft(
      2, recount, [] { return true; }, left, failure));
  EXPECT_EQ(failure, "the snapshot failed");
  EXPECT_EQ(countsTaken, 2);
}

}  // namespace
}  // namespace kelvaron::tools
