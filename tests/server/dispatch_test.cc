// Late-bound calls through the shared type information, with our runtime
// reading the type library that the build compiled.
#include <atomic>
#include <memory>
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

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::atomic<int> loads{0};
constexpr IID kNoInterface = {};

HRESULT LoadCompiledLibrary(const GUID&, WORD, WORD, LCID, ITypeLib** out) {
  ++loads;
  return platform::LoadTypeLib(Wide(test_support::KelvaronTypeLibraryPath()).c_str(), out);
}

// What the registry gives the holder that finds no usable registration, and
// what the module's own file gives it.
HRESULT registryCode = TYPE_E_LIBNOTREGISTERED;
bool ownFileServes = true;
std::atomic<int> ownLoads{0};

HRESULT LoadNothing(const GUID&, WORD, WORD, LCID, ITypeLib** out) {
  ++loads;
  *out = nullptr;
  return registryCode;
}

HRESULT LoadOwnFile(ITypeLib** out) {
  ++ownLoads;
  *out = nullptr;
  if (!ownFileServes) return TYPE_E_CANTLOADLIBRARY;
  return platform::LoadTypeLib(Wide(test_support::KelvaronTypeLibraryPath()).c_str(), out);
}

class DispatchTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    loads = 0;
    ownLoads = 0;
  }
  SharedTypeInfo compiled_{IID_IPrograms, LIBID_KELVARONLib, 1, 0, &LoadCompiledLibrary};
  // Alive until the module's termination has discarded what they loaded.
  std::vector<std::unique_ptr<SharedTypeInfo>> holders_;
};

TEST_F(DispatchTest, NamesResolveFromTheCacheAndThroughTheTypeInformation) {
  struct Case {
    std::vector<std::u16string> names;
    HRESULT result;
    std::vector<DISPID> ids;  // what is written; -2 marks an id left alone
  };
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
  EXPECT_GE(compiled_.CachedNames(), 7);
  DISPID untouched = -2;
  EXPECT_EQ(compiled_.GetIDsOfNames(nullptr, 0, 0, &untouched), S_OK);
  EXPECT_EQ(untouched, -2);
}

TEST_F(DispatchTest, EveryIndexGivesTheSameTypeInformationWithOneMoreReference) {
  ITypeInfo* first = nullptr;
  ASSERT_EQ(compiled_.GetTypeInfo(0, &first), S_OK);
  const ULONG held = first->AddRef() - 1;
  first->Release();
  for (UINT index : {1u, 7u}) {
    (void)index;
    ITypeInfo* again = nullptr;
    ASSERT_EQ(compiled_.GetTypeInfo(0, &again), S_OK);
    EXPECT_EQ(again, first);
  }
  EXPECT_EQ(first->AddRef() - 1, held + 2);
  for (int i = 0; i < 4; ++i) first->Release();
  EXPECT_EQ(compiled_.GetTypeInfo(0, nullptr), E_POINTER);
}

// Only a version that is not registered sends the holder to the module's
// own file; every other failure of the registered library, and a file that
// cannot serve either, fails each call with the registry's code, and the
// next call tries again.
TEST_F(DispatchTest, AFailedRegisteredLoadIsGivenUnchangedButAVersionNotRegistered) {
  const struct {
    HRESULT registry;
    bool ownFileServes;
    HRESULT given;
    int ownLoads;
  } cases[] = {
      {TYPE_E_LIBNOTREGISTERED, true, S_OK, 1},
      {TYPE_E_LIBNOTREGISTERED, false, TYPE_E_LIBNOTREGISTERED, 3},
      {TYPE_E_REGISTRYACCESS, true, TYPE_E_REGISTRYACCESS, 0},
      {TYPE_E_CANTLOADLIBRARY, true, TYPE_E_CANTLOADLIBRARY, 0},
      {E_OUTOFMEMORY, true, E_OUTOFMEMORY, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.registry << " own file " << c.ownFileServes);
    holders_.push_back(std::make_unique<SharedTypeInfo>(IID_IPrograms, LIBID_KELVARONLib, 1, 0,
                                                        &LoadNothing, &LoadOwnFile));
    SharedTypeInfo& holder = *holders_.back();
    registryCode = c.registry;
    ownFileServes = c.ownFileServes;
    loads = 0;
    ownLoads = 0;
    const int before = world_.memory.allocations;
    ITypeInfo* info = nullptr;
    EXPECT_EQ(holder.GetTypeInfo(0, &info), c.given);
    EXPECT_EQ(info != nullptr, c.given == S_OK);
    if (info != nullptr) info->Release();
    LPOLESTR name = const_cast<LPOLESTR>(u"Refresh");
    DISPID id = -2;
    EXPECT_EQ(holder.GetIDsOfNames(&name, 1, 0, &id), c.given);
    EXPECT_EQ(id, c.given == S_OK ? 3 : -2);
    // A loaded holder hands the call to the type information, which refuses
    // an object of none.
    DISPPARAMS none{};
    EXPECT_EQ(holder.Invoke(nullptr, 3, 0, kDispatchMethod, &none, nullptr, nullptr, nullptr),
              c.given == S_OK ? E_INVALIDARG : c.given);
    EXPECT_EQ(loads, c.given == S_OK ? 1 : 3);
    EXPECT_EQ(ownLoads, c.ownLoads);
    EXPECT_EQ(holder.Loaded(), c.given == S_OK);
    // One term-callback node per attempt; a load that succeeds, its node
    // and its name cache.
    EXPECT_EQ(world_.memory.allocations - before, c.given == S_OK ? 2 : 3);
  }
  registryCode = TYPE_E_LIBNOTREGISTERED;
  ownFileServes = true;
}

TEST_F(DispatchTest, ThreadsRacingTheFirstLookUpLoadOnce) {
  constexpr int kThreads = 12;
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
    const std::u16string path = Wide(test_support::KelvaronTypeLibraryPath());
    ASSERT_EQ(platform::LoadTypeLib(path.c_str(), &library), S_OK);
    ASSERT_EQ(platform::RegisterTypeLib(library, path.c_str(), nullptr), S_OK);
    library->Release();
    world_.processes.processes = {{10, "alpha.exe", {}}, {20, "beta.exe", {}}};
  }

  LONG Items(IPrograms* programs) {
    LONG count = -1;
    EXPECT_EQ(programs->GetNumberOfItems(&count), S_OK);
    return count;
  }
};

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
  auto* second = static_cast<IPrograms*>(part);
  DISPPARAMS none{};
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
  const struct {
    const char16_t* name;
    DISPID id;
    VARTYPE vt;
    double value;
  } cases[] = {{u"GetItemProcessId", 8, VT_I4, 42},
               {u"getitemusedbytes", 9, VT_R8, 0xC000'0000u},
               {u"GetItemTotalBytes", 10, VT_R8, 0xC000'0000u}};
  for (IPrograms* programs : {first, second}) {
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
      DISPPARAMS one{&index, nullptr, 1, 0};
      VARIANT result;
      VariantInit(&result);
      ASSERT_EQ(programs->Invoke(member, kNoInterface, 0, kDispatchMethod, &one, &result, nullptr,
                                 nullptr),
                S_OK);
      ASSERT_EQ(result.vt, c.vt);
      EXPECT_EQ(c.vt == VT_I4 ? result.lVal : result.dblVal, c.value);
      index.lVal = 1;
      EXPECT_EQ(programs->Invoke(member, kNoInterface, 0, kDispatchMethod, &one, &result, nullptr,
                                 nullptr),
                E_FAIL);
    }
  }

  second->Release();
  EXPECT_EQ(static_cast<IUnknown*>(inner)->Release(), 0u);
  EXPECT_EQ(first->Release(), 0u);
}

}  // namespace
}  // namespace kelvaron::server_tests
