// The owner of an interface reference: each reference it adopts or takes is
// given back exactly once, through the interface's own Release.
#include "base/interface_ref.h"

#include <gtest/gtest.h>

#include <utility>

namespace kelvaron::base {
namespace {

// An interface that counts what is done to it; it starts with the one
// reference that whoever made it holds.
class Counted {
 public:
  unsigned long AddRef() { return static_cast<unsigned long>(++references_); }
  unsigned long Release() { return static_cast<unsigned long>(--references_); }
  int References() const { return references_; }

 private:
  int references_ = 1;
};

TEST(InterfaceRef, GivesBackWhatItAdoptedWhenItGoes) {
  Counted object;
  {
    InterfaceRef<Counted> ref(&object);
    EXPECT_EQ(ref.Get(), &object);
    EXPECT_TRUE(ref);
    EXPECT_EQ(object.References(), 1);
  }
  EXPECT_EQ(object.References(), 0);
  InterfaceRef<Counted> empty;
  EXPECT_FALSE(empty);
}

TEST(InterfaceRef, ShareTakesAReferenceOfItsOwn) {
  Counted object;
  {
    InterfaceRef<Counted> shared = InterfaceRef<Counted>::Share(&object);
    EXPECT_EQ(object.References(), 2);
  }
  EXPECT_EQ(object.References(), 1);
  EXPECT_FALSE(InterfaceRef<Counted>::Share(nullptr));
}

TEST(InterfaceRef, MovingHandsTheReferenceOverAndGivesBackWhatTheTargetHeld) {
  Counted first;
  Counted second;
  {
    InterfaceRef<Counted> a(&first);
    InterfaceRef<Counted> b(std::move(a));
    EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): moved from is empty
    EXPECT_EQ(b.Get(), &first);
    InterfaceRef<Counted> c(&second);
    c = std::move(b);
    EXPECT_EQ(second.References(), 0);
    EXPECT_EQ(c.Get(), &first);
    EXPECT_EQ(first.References(), 1);
  }
  EXPECT_EQ(first.References(), 0);
}

TEST(InterfaceRef, DetachHandsOverAndAttachGivesBackWhatWasHeld) {
  Counted first;
  Counted second;
  InterfaceRef<Counted> ref(&first);
  EXPECT_EQ(ref.Detach(), &first);
  EXPECT_FALSE(ref);
  EXPECT_EQ(first.References(), 1);
  ref.Attach(&first);
  ref.Attach(&second);
  EXPECT_EQ(first.References(), 0);
  EXPECT_EQ(second.References(), 1);
  ref.Reset();
  EXPECT_EQ(second.References(), 0);
}

TEST(InterfaceRef, AnOutParameterGivesBackWhatIsHeldBeforeTheCallStores) {
  Counted first;
  Counted second;
  InterfaceRef<Counted> ref(&first);
  Counted** out = ref.Out();
  EXPECT_EQ(first.References(), 0);
  EXPECT_EQ(*out, nullptr);
  *out = &second;
  EXPECT_EQ(ref.Get(), &second);
  void** untyped = ref.OutVoid();
  EXPECT_EQ(second.References(), 0);
  *untyped = &first;
  first.AddRef();
  EXPECT_EQ(ref.Get(), &first);
}

}  // namespace
}  // namespace kelvaron::base
