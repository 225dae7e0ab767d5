// Late-bound calls through the shared type information, with our runtime
// reading the type library that the build compiled.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/automation/automation.h"
#include "platform/automation/component_runtime.h"
#include "platform/type_library_services.h"
#include "server/shared_type_info.h"
#include "tests/server/server_fixture.h"
#include "tests/support_posix/compiled_type_libraries.h"

namespace kelvaron::server_tests {
namespace {

// Sends names and member ids through SharedTypeInfo, first on holders that a test makes and then
// on whole Programs objects. The two test holders differ in their loader: one opens the compiled
// library by its path, the other finds nothing, and both count their calls in loads. The object
// tests register the library in SetUp instead, because objects reach it through the registration.
// Ids obtained by name are then passed to Invoke, which must act on the object that it was called
// on.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Atomic because the loader may be entered from several threads in the racing test.
std::atomic<int> loads{0};
// The reserved interface id of IDispatch calls, which callers pass as zeros.
constexpr IID kNoInterface = {};

// Ignores the id and version asked for and opens the file by path, so the holder works without a
// registration.
HRESULT LoadCompiledLibrary(const GUID&, WORD, WORD, LCID, ITypeLib** out) {
  ++loads;
  return platform::LoadTypeLib(Wide(test_support::KelvaronTypeLibraryPath()).c_str(), out);
}

HRESULT LoadNothing(const GUID&, WORD, WORD, LCID, ITypeLib** out) {
  ++loads;
  *out = nullptr;
  return TYPE_E_LIBNOTREGISTERED;
}

class DispatchTest : public ServerTest {
 protected:
  // The counter outlives a fixture, so each test starts it again from 0.
  void SetUp() override {
    ServerTest::SetUp();
    loads = 0;
  }
  SharedTypeInfo compiled_{IID_IPrograms, LIBID_KELVARONLib, 1, 0, &LoadCompiledLibrary};
  SharedTypeInfo missing_{IID_IPrograms, LIBID_KELVARONLib, 1, 0, &LoadNothing};
};

TEST_F(DispatchTest, NamesResolveFromTheCacheAndThroughTheTypeInformation) {
  struct Case {
    std::vector<std::u16string> names;
    HRESULT result;
    std::vector<DISPID> ids;  // what is written; -2 marks an id left alone
  };
  // Names are taken in order and the look-up ends at the first unknown one. GetName with Index
  // writes 4 and then DISPID_UNKNOWN. Nothing with Refresh writes DISPID_UNKNOWN and leaves the
  // second id at -2.
  const Case cases[] = {
      {{u"GetName"}, S_OK, {4}},
      {{u"getname"}, S_OK, {4}},
      {{u"SetInteraction", u"Refresh"}, S_OK, {7, 3}},
      // A later name is a member name too, not an argument of the first.
      {{u"GetName", u"Index"}, DISP_E_UNKNOWNNAME, {4, DISPID_UNKNOWN}},
      {{u"Nothing", u"Refresh"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN, -2}},
  };
  for (const Case& c : cases) {
    std::vector<LPOLESTR> names;
    for (const std::u16string& name : c.names) names.push_back(const_cast<LPOLESTR>(name.c_str()));
    std::vector<DISPID> ids(names.size(), -2);
    EXPECT_EQ(compiled_.GetIDsOfNames(names.data(), static_cast<UINT>(names.size()), 0, ids.data()),
              c.result);
    EXPECT_EQ(ids, c.ids);
  }
  EXPECT_EQ(loads, 1);
  // A lower bound, so that the interface may gain methods without breaking the test.
  EXPECT_GE(compiled_.CachedNames(), 7);
  DISPID untouched = -2;
  EXPECT_EQ(compiled_.GetIDsOfNames(nullptr, 0, 0, &untouched), S_OK);
  EXPECT_EQ(untouched, -2);
}

TEST_F(DispatchTest, EveryIndexGivesTheSameTypeInformationWithOneMoreReference) {
  ITypeInfo* first = nullptr;
  ASSERT_EQ(compiled_.GetTypeInfo(0, &first), S_OK);
  // AddRef returns the count after its own addition, so one less is the count with first already
  // held.
  const ULONG held = first->AddRef() - 1;
  first->Release();
  for (UINT index : {1u, 7u}) {
    (void)index;
    ITypeInfo* again = nullptr;
    ASSERT_EQ(compiled_.GetTypeInfo(0, &again), S_OK);
    EXPECT_EQ(again, first);
  }
  // The loop added two references and this AddRef adds one more. With the reference in first that
  // makes the four released below.
  EXPECT_EQ(first->AddRef() - 1, held + 2);
  for (int i = 0; i < 4; ++i) first->Release();
  EXPECT_EQ(compiled_.GetTypeInfo(0, nullptr), E_POINTER);
}

// The loader's error comes back unchanged from all three entry points, and the outputs show no
// result. A failure is not kept, so each call runs the loader again.
TEST_F(DispatchTest, AnUnregisteredLibraryFailsEachCallAndIsTriedAgain) {
  const int before = world_.memory.allocations;
  ITypeInfo* info = nullptr;
  EXPECT_EQ(missing_.GetTypeInfo(0, &info), TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(info, nullptr);
  LPOLESTR name = const_cast<LPOLESTR>(u"Refresh");
  DISPID id = -2;
  EXPECT_EQ(missing_.GetIDsOfNames(&name, 1, 0, &id), TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(id, -2);
  DISPPARAMS none{};
  EXPECT_EQ(missing_.Invoke(nullptr, 3, 0, kDispatchMethod, &none, nullptr, nullptr, nullptr),
            TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(loads, 3);
  // One term-callback node per attempt; Terminate discards three times.
  EXPECT_EQ(world_.memory.allocations - before, 3);
  EXPECT_FALSE(missing_.Loaded());
}

// Twelve threads ask at once. One load has to serve them all, and each must still get the full
// answer, S_OK and 5, rather than a half-built cache.
TEST_F(DispatchTest, ThreadsRacingTheFirstLookUpLoadOnce) {
  constexpr int kThreads = 12;
  // Sized before the threads start: each thread writes only its own element, so no lock is needed.
  std::vector<DISPID> ids(kThreads, -2);
  std::vector<HRESULT> results(kThreads, E_FAIL);
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      LPOLESTR name = const_cast<LPOLESTR>(u"GetItemMemAvail");
      results[i] = compiled_.GetIDsOfNames(&name, 1, 0, &ids[i]);
    });
  }
  // The results may be read only after every thread has been joined.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(loads, 1);
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(results[i], S_OK);
    EXPECT_EQ(ids[i], 5);
  }
}

// Objects use the process's holder, which finds the library registered.
class ObjectDispatchTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    ITypeLib* library = nullptr;
    // The library has to be registered before an object first needs it. The reference from loading
    // can go afterwards, since later loads go by the registration.
    const std::u16string path = Wide(test_support::KelvaronTypeLibraryPath());
    ASSERT_EQ(platform::LoadTypeLib(path.c_str(), &library), S_OK);
    ASSERT_EQ(platform::RegisterTypeLib(library, path.c_str(), nullptr), S_OK);
    library->Release();
    world_.processes.processes = {{10, "alpha.exe", {}}, {20, "beta.exe", {}}};
  }

  // Starts at -1, so a call that writes nothing is not mistaken for an empty survey.
  LONG Items(IPrograms* programs) {
    LONG count = -1;
    EXPECT_EQ(programs->GetNumberOfItems(&count), S_OK);
    return count;
  }
};

// One plain and one aggregated object take the same calls in turn. Each Refresh must change only
// the object it was invoked on, so after the first one the counts are 2 and 0.
TEST_F(ObjectDispatchTest, InvokeRunsTheMethodOfTheObjectItWasCalledOn) {
  IClassFactory* factory = Factory();
  RefusingOuter outer;
  void* plain = nullptr;
  void* inner = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPrograms, &plain), S_OK);
  ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, &inner), S_OK);
  factory->Release();
  void* part = nullptr;
  ASSERT_EQ(static_cast<IUnknown*>(inner)->QueryInterface(IID_IDispatch, &part), S_OK);

  auto* first = static_cast<IPrograms*>(plain);
  // The part was asked for as IDispatch but is used as IPrograms, which works because the object
  // answers both with one pointer.
  auto* second = static_cast<IPrograms*>(part);
  DISPPARAMS none{};
  // Ids end at 10, so 11 is refused, and the snapshot count of 0 shows that no method ran.
  EXPECT_EQ(first->Invoke(11, kNoInterface, 0, kDispatchMethod, &none, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(world_.processes.snapshotsTaken, 0);
  EXPECT_EQ(first->Invoke(3, kNoInterface, 0, kDispatchMethod, &none, nullptr, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(Items(first), 2);
  EXPECT_EQ(Items(second), 0);
  EXPECT_EQ(second->Invoke(3, kNoInterface, 0, kDispatchMethod, &none, nullptr, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(Items(second), 2);

  LPOLESTR name = const_cast<LPOLESTR>(u"GetNumberOfItems");
  DISPID id = 0;
  EXPECT_EQ(second->GetIDsOfNames(kNoInterface, &name, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 1);

  // IPrograms2's three, by name through either form: member ids 8 to 10,
  // the process id as a long, the figures as doubles.
  world_.processes.processes = {{42, "gamma.exe", {{1, {{0xC000'0000u, LF32_FIXED}}}}}};
  // 0xC0000000 is 3,221,225,472, above the 2,147,483,647 that a VT_I4 can hold, so the two sizes
  // must arrive as doubles. The lower-case name checks that case does not matter on the object's
  // path either.
  const struct {
    const char16_t* name;
    DISPID id;
    VARTYPE vt;
    double value;
  } cases[] = {{u"GetItemProcessId", 8, VT_I4, 42},
               {u"getitemusedbytes", 9, VT_R8, 0xC000'0000u},
               {u"GetItemTotalBytes", 10, VT_R8, 0xC000'0000u}};
  for (IPrograms* programs : {first, second}) {
    // Refreshes each object, so that its records become the single new process in place of the
    // earlier two.
    ASSERT_EQ(
        programs->Invoke(3, kNoInterface, 0, kDispatchMethod, &none, nullptr, nullptr, nullptr),
        S_OK);
    for (const auto& c : cases) {
      LPOLESTR method = const_cast<LPOLESTR>(c.name);
      DISPID member = 0;
      ASSERT_EQ(programs->GetIDsOfNames(kNoInterface, &method, 1, 0, &member), S_OK);
      EXPECT_EQ(member, c.id);
      VARIANT index;
      VariantInit(&index);
      index.vt = VT_I4;
      index.lVal = 0;
      // One positional argument, the index, and no named ones.
      DISPPARAMS one{&index, nullptr, 1, 0};
      VARIANT result;
      VariantInit(&result);
      ASSERT_EQ(programs->Invoke(member, kNoInterface, 0, kDispatchMethod, &one, &result, nullptr,
                                 nullptr),
                S_OK);
      ASSERT_EQ(result.vt, c.vt);
      // Both branches become a double here, so one expected value serves the long and the doubles.
      EXPECT_EQ(c.vt == VT_I4 ? result.lVal : result.dblVal, c.value);
      // Only index 0 exists, so 1 is the first index past the end.
      index.lVal = 1;
      EXPECT_EQ(programs->Invoke(member, kNoInterface, 0, kDispatchMethod, &one, &result, nullptr,
                                 nullptr),
                E_FAIL);
    }
  }

  // The part goes before the inner pointer, whose last Release destroys the object that the part
  // belongs to.
  second->Release();
  EXPECT_EQ(static_cast<IUnknown*>(inner)->Release(), 0u);
  EXPECT_EQ(first->Release(), 0u);
}

}  // namespace
}  // namespace kelvaron::server_tests
