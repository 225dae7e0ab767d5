// The module's count of reasons not to unload, along a client's steps, and
// the class object's life in the class table.
#include "tests/server/server_fixture.h"

namespace kelvaron::server_tests {
namespace {

TEST_F(ServerTest, UnloadAnswersFollowAClientsSteps) {
  EXPECT_EQ(Module().CanUnloadNow(), S_OK);

  IClassFactory* first = Factory();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Module().Locks(), 1);
  EXPECT_EQ(Module().CanUnloadNow(), S_FALSE);

  IClassFactory* second = Factory();
  EXPECT_EQ(second, first);
  EXPECT_EQ(Module().Locks(), 1);

  EXPECT_EQ(second->Release(), 2u);
  EXPECT_EQ(Module().CanUnloadNow(), S_FALSE);

  void* object = nullptr;
  ASSERT_EQ(first->CreateInstance(nullptr, IID_IPrograms, &object), S_OK);
  EXPECT_EQ(Module().Locks(), 2);

  EXPECT_EQ(first->Release(), 1u);
  EXPECT_EQ(Module().Locks(), 1);
  EXPECT_EQ(Module().CanUnloadNow(), S_FALSE);

  EXPECT_EQ(static_cast<IPrograms*>(object)->Release(), 0u);
  EXPECT_EQ(Module().CanUnloadNow(), S_OK);

  // The cached factory is still there to lock the server through.
  IClassFactory* again = Factory();
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->LockServer(1), S_OK);
  EXPECT_EQ(again->Release(), 1u);
  EXPECT_EQ(Module().Locks(), 1);
  EXPECT_EQ(Module().CanUnloadNow(), S_FALSE);
  again->AddRef();
  EXPECT_EQ(again->LockServer(0), S_OK);
  again->Release();
  EXPECT_EQ(Module().CanUnloadNow(), S_OK);
  EXPECT_EQ(world_.memory.allocations, 2) << "one factory and one object";
}

TEST_F(ServerTest, LockServerGoesBelowZeroAndBack) {
  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  factory->Release();
  // Held only by the table now: the unlock below is unmatched.
  IClassFactory* held = Factory();
  EXPECT_EQ(held->LockServer(0), S_OK);
  held->Release();
  EXPECT_EQ(Module().Locks(), -1);
  EXPECT_EQ(Module().CanUnloadNow(), S_FALSE);
  held = Factory();
  EXPECT_EQ(held->LockServer(1), S_OK);
  held->Release();
  EXPECT_EQ(Module().CanUnloadNow(), S_OK);
}

TEST_F(ServerTest, RefusedInterfaceLeavesTheClassObjectCached) {
  void* out = &out;
  EXPECT_EQ(Module().GetClassObject(CLSID_Programs, IID_IDispatch, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(world_.memory.allocations, 1);
  EXPECT_EQ(Module().CanUnloadNow(), S_OK);
  IUnknown* cached = ProgramsClassTable()[0].CachedClassObject.load();
  ASSERT_NE(cached, nullptr);
  // Only the table holds it: one more reference gives 2, its release 1.
  EXPECT_EQ(cached->AddRef(), 2u);
  EXPECT_EQ(cached->Release(), 1u);

  ASSERT_EQ(Module().GetClassObject(CLSID_Programs, IID_IUnknown, &out), S_OK);
  EXPECT_EQ(out, cached);
  EXPECT_EQ(world_.memory.allocations, 1) << "made once";
  static_cast<IUnknown*>(out)->Release();
}

TEST_F(ServerTest, RequestsThatMakeNothing) {
  // IPrograms' interface id, which is no class of the module.
  void* out = &out;
  EXPECT_EQ(Module().GetClassObject(IID_IPrograms, IID_IClassFactory, &out),
            CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(Module().GetClassObject(CLSID_Programs, IID_IClassFactory, nullptr), E_POINTER);
  EXPECT_EQ(world_.memory.allocations, 0);
  EXPECT_EQ(ProgramsClassTable()[0].CachedClassObject.load(), nullptr);
}

TEST_F(ServerTest, TerminateWhileAClientHoldsTheClassObject) {
  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(Module().Locks(), 1);
  Module().Terminate();
  // Only the table's reference went: the count fell to exactly 1.
  EXPECT_EQ(Module().Locks(), 0);
  EXPECT_EQ(ProgramsClassTable()[0].CachedClassObject.load(), nullptr);
  EXPECT_EQ(world_.memory.Outstanding(), 1);
  Module().Initialize(ProgramsClassTable(), nullptr);
  EXPECT_EQ(factory->Release(), 0u);
  EXPECT_EQ(world_.memory.Outstanding(), 0);
}

}  // namespace
}  // namespace kelvaron::server_tests
