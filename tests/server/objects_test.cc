// The forms of a Programs object: made by the class object, answering its
// interfaces with one pointer, aggregated into an outer object, and called
// early-bound through the method table.
#include <string>
#include <vector>

#include "tests/server/server_fixture.h"

namespace kelvaron::server_tests {
namespace {

// Creates Programs objects through the class object and checks reference counts, module locks and
// outstanding blocks after each step. Plain objects count on themselves, while the interfaces of
// an aggregated one count on the RefusingOuter, whose counters show which calls got through. Later
// tests make chosen allocations fail, or terminate the module early, to see what is undone and in
// which order. The factory is often released as soon as an object exists, so that the remaining
// lock is the object's own.
TEST_F(ServerTest, CreateInstanceRefusals) {
  IClassFactory* factory = Factory();
  RefusingOuter outer;
  // A non-null start value makes the later null check prove that the call cleared the output.
  void* out = &out;
  // An outer object may ask only for IUnknown at creation, because it needs the inner object's
  // own, non-delegating interface.
  EXPECT_EQ(factory->CreateInstance(&outer, IID_IPrograms, &out), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrograms, nullptr), E_POINTER);
  const LONG before = Module().Locks();
  out = &out;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(Module().Locks(), before);
  // The one block left is the factory.
  EXPECT_EQ(world_.memory.Outstanding(), 1) << "the refused object is gone again";
  EXPECT_EQ(outer.addRefs + outer.releases + outer.queries, 0);
  factory->Release();
}

// The count starts at 1 from CreateInstance, and four successful queries raise it to 5, so AddRef
// returns 6. The loop then expects 5 down to 0, which also shows that the refused queries in
// between added no reference.
TEST_F(ServerTest, PlainInstanceAnswersEveryInterfaceWithOnePointer) {
  IClassFactory* factory = Factory();
  void* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, &object), S_OK);
  factory->Release();
  auto* unknown = static_cast<IUnknown*>(object);
  ULONG expected = 1;
  for (const IID* iid : {&IID_IUnknown, &IID_IDispatch, &IID_IPrograms, &IID_IPrograms2}) {
    void* out = nullptr;
    ASSERT_EQ(unknown->QueryInterface(*iid, &out), S_OK);
    EXPECT_EQ(out, object);
    ++expected;
  }
  EXPECT_EQ(unknown->AddRef(), expected + 1);
  void* none = &none;
  EXPECT_EQ(unknown->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(unknown->QueryInterface(IID_IDispatch, nullptr), E_POINTER);
  for (ULONG left = expected + 1; left > 0; --left) EXPECT_EQ(unknown->Release(), left - 1);
  EXPECT_EQ(Module().Locks(), 0);
}

// Two counts are at work. The inner pointer keeps the object's own count, which alone decides its
// life, while AddRef and Release on the part go to the outer object.
TEST_F(ServerTest, AggregatedObjectCountsItsInterfacesOnTheOuterObject) {
  IClassFactory* factory = Factory();
  RefusingOuter outer;
  void* inner = nullptr;
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, &inner), S_OK);
  factory->Release();
  auto* nonDelegating = static_cast<IUnknown*>(inner);
  EXPECT_EQ(outer.addRefs, 0) << "Outer is held without a reference";
  EXPECT_EQ(Module().Locks(), 1);

  void* part = nullptr;
  // Any interface but IUnknown comes from the part, so this reference lands on the outer object.
  ASSERT_EQ(nonDelegating->QueryInterface(IID_IPrograms, &part), S_OK);
  EXPECT_NE(part, inner);
  EXPECT_EQ(outer.addRefs, 1);
  // The inner object's own count is still 1: AddRef gives 2.
  EXPECT_EQ(nonDelegating->AddRef(), 2u);
  EXPECT_EQ(nonDelegating->Release(), 1u);

  // The outer object refuses everything; the part answers for itself.
  auto* programs = static_cast<IPrograms*>(part);
  // Each query on the part goes to the outer object first, which makes four queries. After each
  // refusal the part answers itself and adds a reference there: 1 + 4 = 5.
  for (const IID* iid : {&IID_IPrograms, &IID_IPrograms2, &IID_IDispatch, &IID_IUnknown}) {
    void* out = nullptr;
    ASSERT_EQ(programs->QueryInterface(*iid, &out), S_OK);
    EXPECT_EQ(out, part);
  }
  void* second = nullptr;
  // Asked through the inner pointer, the outer object gets no query, only the sixth AddRef.
  ASSERT_EQ(nonDelegating->QueryInterface(IID_IPrograms2, &second), S_OK);
  EXPECT_EQ(second, part) << "the inner object gives the same part for IPrograms2";
  static_cast<IUnknown*>(second)->Release();
  EXPECT_EQ(outer.queries, 4);
  EXPECT_EQ(outer.addRefs, 6);
  void* none = &none;
  EXPECT_EQ(programs->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
  EXPECT_EQ(nonDelegating->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  // Six references were added and one was given back above, so five are left to release.
  for (int i = 0; i < 5; ++i) programs->Release();
  EXPECT_EQ(outer.releases, 6);

  // The inner count falls from 1 to 0 here, which destroys the object and drops its module lock.
  EXPECT_EQ(nonDelegating->Release(), 0u);
  EXPECT_EQ(Module().Locks(), 0);
  EXPECT_EQ(outer.releases, 6) << "destroying the part does not release Outer";
}

// Creating the object surveys nothing: the count is 0 until Refresh reads the two fake processes.
TEST_F(ServerTest, EarlyBoundCallsReachTheSurvey) {
  world_.processes.processes = {{10, "alpha.exe", {}}, {20, "beta.exe", {}}};
  IClassFactory* factory = Factory();
  void* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPrograms, &object), S_OK);
  factory->Release();
  auto* programs = static_cast<IPrograms*>(object);
  LONG count = -1;
  EXPECT_EQ(programs->GetNumberOfItems(&count), S_OK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(programs->Refresh(), S_OK);
  EXPECT_EQ(programs->GetNumberOfItems(&count), S_OK);
  EXPECT_EQ(count, 2);
  UINT typeInfos = 0;
  EXPECT_EQ(programs->GetTypeInfoCount(&typeInfos), S_OK);
  EXPECT_EQ(typeInfos, 1u);
  EXPECT_EQ(programs->GetTypeInfoCount(nullptr), E_POINTER);
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"Refresh")};
  EXPECT_EQ(programs->GetIDsOfNames(IID{}, names, 1, 0, nullptr), E_POINTER);
  EXPECT_EQ(programs->Release(), 0u) << "the records go with the object";
}

struct AllocationFailureCase {
  const char* what;
  // The ordinal of the allocation that fails, counted from 1.
  int failAt;
};

class AllocationFailureTest : public ServerTest,
                              public ::testing::WithParamInterface<AllocationFailureCase> {};

// The first allocation is the class object, the second the object.
TEST_P(AllocationFailureTest, GivesOutOfMemoryAndMakesNothing) {
  world_.memory.failAt = GetParam().failAt;
  void* out = &out;
  HRESULT result = Module().GetClassObject(CLSID_Programs, IID_IClassFactory, &out);
  if (GetParam().failAt == 1) {
    EXPECT_EQ(result, E_OUTOFMEMORY);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(FrameClassTable()[0].CachedClassObject.load(), nullptr);
    EXPECT_EQ(Module().Locks(), 0);
    return;
  }
  ASSERT_EQ(result, S_OK);
  auto* factory = static_cast<IClassFactory*>(out);
  RefusingOuter refusing;
  for (IUnknown* outer : {static_cast<IUnknown*>(nullptr), static_cast<IUnknown*>(&refusing)}) {
    world_.memory.failAt = world_.memory.allocations + 1;
    void* object = &object;
    EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, &object), E_OUTOFMEMORY);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(Module().Locks(), 1);
  }
  factory->Release();
}

INSTANTIATE_TEST_SUITE_P(Server, AllocationFailureTest,
                         ::testing::Values(AllocationFailureCase{"ClassObject", 1},
                                           AllocationFailureCase{"Object", 2}),
                         [](const auto& info) { return std::string(info.param.what); });

// Only the first allocation fails. The failure leaves the table's entry empty, so the second
// request makes the class object.
TEST_F(ServerTest, ClassObjectIsMadeAgainAfterAFailedAttempt) {
  world_.memory.failAt = 1;
  void* out = nullptr;
  EXPECT_EQ(Module().GetClassObject(CLSID_Programs, IID_IClassFactory, &out), E_OUTOFMEMORY);
  ASSERT_EQ(Module().GetClassObject(CLSID_Programs, IID_IClassFactory, &out), S_OK);
  static_cast<IUnknown*>(out)->Release();
}

// A callback receives nothing but a number, so it finds the test's vector through this pointer,
// which must be set before Terminate runs.
std::vector<ULONG_PTR>* ranCallbacks = nullptr;

void RecordCallback(ULONG_PTR value) {
  // The class objects are gone before any callback runs.
  EXPECT_EQ(FrameClassTable()[0].CachedClassObject.load(), nullptr);
  ranCallbacks->push_back(value);
}

TEST_F(ServerTest, TermCallbacksRunNewestFirstAfterTheClassObjects) {
  std::vector<ULONG_PTR> ran;
  ranCallbacks = &ran;
  Factory()->Release();
  EXPECT_EQ(Module().AddTermCallback(&RecordCallback, 1), S_OK);
  EXPECT_EQ(Module().AddTermCallback(&RecordCallback, 2), S_OK);
  world_.memory.failAt = world_.memory.allocations + 1;
  EXPECT_EQ(Module().AddTermCallback(&RecordCallback, 3), E_OUTOFMEMORY);
  Module().Terminate();
  EXPECT_EQ(ran, (std::vector<ULONG_PTR>{2, 1}));
  EXPECT_EQ(world_.memory.Outstanding(), 0);
  Module().Initialize(FrameClassTable(), nullptr);
  ranCallbacks = nullptr;
}

}  // namespace
}  // namespace kelvaron::server_tests
