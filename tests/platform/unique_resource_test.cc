// The owner of one resource: what it closes, when, and what it never does.
#include "platform/unique_resource.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kelvaron::platform {
namespace {

// A close function that writes down what it was given, in a log of the
// test's.
struct LogClose {
  std::vector<int>* closed;
  void operator()(int handle) const { closed->push_back(handle); }
};

using Owned = UniqueResource<int, LogClose, -1>;

TEST(UniqueResource, ClosesWhatItHoldsOnceAndNeverTheInvalidValue) {
  std::vector<int> closed;
  {
    Owned none(LogClose{&closed});
    EXPECT_FALSE(none);
    Owned held(LogClose{&closed}, 3);
    EXPECT_TRUE(held);
    EXPECT_EQ(held.Get(), 3);
    held.Reset(4);  // 3 goes
    EXPECT_EQ(closed, std::vector<int>{3});
    *held.Receive() = 5;  // 4 goes before the new one is written
    EXPECT_EQ(closed, (std::vector<int>{3, 4}));
    Owned handedOn(LogClose{&closed}, 6);
    EXPECT_EQ(handedOn.Release(), 6);
    EXPECT_FALSE(handedOn);
  }
  // 5 goes with its owner; 6 was handed on and the empty ones close nothing.
  EXPECT_EQ(closed, (std::vector<int>{3, 4, 5}));
}

TEST(UniqueResource, AMoveTakesTheHandleAndClosesWhatTheTargetHeld) {
  std::vector<int> closed;
  {
    Owned first(LogClose{&closed}, 1);
    Owned second(std::move(first));
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): a move leaves none
    EXPECT_EQ(second.Get(), 1);
    Owned third(LogClose{&closed}, 2);
    third = std::move(second);
    EXPECT_EQ(closed, std::vector<int>{2});
    EXPECT_EQ(third.Get(), 1);
  }
  EXPECT_EQ(closed, (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace kelvaron::platform
