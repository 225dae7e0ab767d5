// The shared type information over a type information of the test's
// making: which names the cache answers, how a cache that could not be
// built falls back to the type information, and the references that a load
// leaves behind.
#include <string>
#include <vector>

#include "platform/automation/automation.h"
#include "server/shared_type_info.h"
#include "tests/server/fake_type_info.h"
#include "tests/server/server_fixture.h"

namespace kelvaron::server_tests {
namespace {

// Each test sets up a fake type information, asks the shared holder for names, and then reads the
// fakes' counters. The holder calls LoadFake when it needs the library, and LoadFake hands out
// whatever currentLibrary points to. A rise in loads shows a load attempt, and a rise in lookUps
// shows that the cache did not answer. Both variables are global because the loader's parameters
// have no room for a fixture, so SetUp has to reset them.
FakeTypeLib* currentLibrary = nullptr;
int loads = 0;

// Counts the attempt before it can fail, so loads includes the failed ones. The AddRef makes the
// reference handed out the caller's own to release.
HRESULT LoadFake(const GUID&, WORD, WORD, LCID, ITypeLib** out) {
  ++loads;
  *out = currentLibrary;
  if (currentLibrary == nullptr) return TYPE_E_LIBNOTREGISTERED;
  currentLibrary->AddRef();
  return S_OK;
}

class NameCacheTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    loads = 0;
    info_.functions = {{1, u"GetNumberOfItems"}, {3, u"Refresh"}, {4, u"GetName"}};
    currentLibrary = &library_;
  }
  // The base goes first: its Terminate discards what the holder loaded while library_ and info_
  // still exist.
  void TearDown() override {
    ServerTest::TearDown();
    currentLibrary = nullptr;
  }

  // The id starts as -2, which differs from DISPID_UNKNOWN (-1), so a returned -2 shows that
  // nothing was written.
  DISPID Resolve(const char16_t* name, HRESULT expected = S_OK) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = -2;
    EXPECT_EQ(holder_.GetIDsOfNames(names, 1, 0, &id), expected);
    return id;
  }

  // The order matters: library_ is built over info_, and holder_, destroyed first, may refer to
  // both.
  FakeTypeInfo info_;
  FakeTypeLib library_{info_};
  SharedTypeInfo holder_{IID_IPrograms, LIBID_KELVARONLib, 1, 0, &LoadFake};
};

// Two exact names cost no look-up. The other spelling and the unknown name cost one each, hence 2,
// all on a single load.
TEST_F(NameCacheTest, ExactNamesComeFromTheCacheOthersFromTheTypeInformation) {
  EXPECT_EQ(Resolve(u"GetName"), 4);
  EXPECT_EQ(Resolve(u"Refresh"), 3);
  EXPECT_EQ(info_.lookUps, 0);
  EXPECT_EQ(Resolve(u"getname"), 4);
  EXPECT_EQ(Resolve(u"GetNam", DISP_E_UNKNOWNNAME), DISPID_UNKNOWN);
  EXPECT_EQ(info_.lookUps, 2);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(holder_.CachedNames(), 3);
  EXPECT_EQ(info_.Outstanding(), 0);
  // The holder's reference is the only one that the load left.
  EXPECT_EQ(info_.references, 2);
  EXPECT_EQ(library_.references, 1);
}

// A negative count (as a signed number) is refused as a missing array is:
// it would otherwise give S_OK with no id written.
TEST_F(NameCacheTest, AMissingArrayOrNegativeCountIsRefusedWithoutALoad) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"Refresh")};
  DISPID id = -2;
  const struct {
    const char* what;
    LPOLESTR* names;
    UINT count;
    DISPID* ids;
    HRESULT expected;
  } cases[] = {
      {"no ids", names, 1, nullptr, E_POINTER},
      {"no names", nullptr, 1, &id, E_POINTER},
      {"neither", nullptr, 1, nullptr, E_POINTER},
      {"count 0x80000000", names, 0x80000000u, &id, E_INVALIDARG},
      {"count 0xFFFFFFFF", names, 0xFFFFFFFFu, &id, E_INVALIDARG},
      {"count 0xFFFFFFFF, no arrays", nullptr, 0xFFFFFFFFu, nullptr, E_INVALIDARG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(holder_.GetIDsOfNames(c.names, c.count, 0, c.ids), c.expected);
  }
  EXPECT_EQ(loads, 0);
  EXPECT_EQ(id, -2);
  // With no names asked for there is nothing to write.
  EXPECT_EQ(holder_.GetIDsOfNames(nullptr, 0, 0, nullptr), S_OK);
}

// Refresh now stands for 3 and for 9. The cache gives 9, and lookUps at 0 shows that the fake was
// not asked.
TEST_F(NameCacheTest, TheLastOfTwoEqualNamesWins) {
  info_.functions.push_back({9, u"Refresh"});
  EXPECT_EQ(Resolve(u"Refresh"), 9);
  EXPECT_EQ(info_.lookUps, 0);
}

struct BrokenCacheCase {
  const char* what;
  void (*breakIt)(FakeTypeInfo& info, fakes::FailingAllocator& memory);
  LONG cachedNames;
  int lookUpsForGetName;
};

class BrokenCacheTest : public NameCacheTest,
                        public ::testing::WithParamInterface<BrokenCacheCase> {};

// The fault has to be in place before the first Resolve, because that call loads the library and
// builds the cache.
TEST_P(BrokenCacheTest, NamesStillResolveThroughTheTypeInformation) {
  GetParam().breakIt(info_, world_.memory);
  EXPECT_EQ(Resolve(u"GetName"), 4);
  EXPECT_EQ(info_.lookUps, GetParam().lookUpsForGetName);
  EXPECT_EQ(Resolve(u"Refresh"), 3);
  EXPECT_EQ(holder_.CachedNames(), GetParam().cachedNames);
  EXPECT_TRUE(holder_.Loaded());
  EXPECT_EQ(info_.Outstanding(), 0);
  world_.memory.failAt = 0;
}

// Entry 2 is GetName. When its description or name cannot be read, the count of cached names stays
// 3, yet GetName costs one look-up. Without attributes or memory the count is 0.
INSTANTIATE_TEST_SUITE_P(
    Server, BrokenCacheTest,
    ::testing::Values(
        BrokenCacheCase{"NoAttributes", [](FakeTypeInfo& i, auto&) { i.attributesFail = true; }, 0,
                        1},
        BrokenCacheCase{
            "NoMemoryForTheCache",
            [](FakeTypeInfo&, fakes::FailingAllocator& m) { m.failAt = m.allocations + 1; }, 0, 1},
        BrokenCacheCase{"NoDescription",
                        [](FakeTypeInfo& i, auto&) { i.functions[2].descriptionFails = true; }, 3,
                        1},
        BrokenCacheCase{"NoName", [](FakeTypeInfo& i, auto&) { i.functions[2].nameFails = true; },
                        3, 1}),
    [](const auto& param) { return std::string(param.param.what); });

// A count of zero succeeds without arrays but still loads the library, unlike a missing array,
// which is refused first.
TEST_F(NameCacheTest, CountZeroLooksUpNothing) {
  DISPID untouched = -2;
  EXPECT_EQ(holder_.GetIDsOfNames(nullptr, 0, 0, &untouched), S_OK);
  EXPECT_EQ(untouched, -2);
  EXPECT_EQ(loads, 1);
}

TEST_F(NameCacheTest, DiscardGivesBackWhatTheLoadTookAndMayRunAgain) {
  currentLibrary = nullptr;
  EXPECT_EQ(Resolve(u"Refresh", TYPE_E_LIBNOTREGISTERED), -2);
  ITypeInfo* none = nullptr;
  EXPECT_EQ(holder_.GetTypeInfo(0, &none), TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(none, nullptr);
  currentLibrary = &library_;
  EXPECT_EQ(Resolve(u"Refresh"), 3);
  EXPECT_EQ(loads, 3);
  // Three attempts, three entries: Terminate discards three times.
  Module().Terminate();
  EXPECT_FALSE(holder_.Loaded());
  EXPECT_EQ(holder_.CachedNames(), 0);
  EXPECT_EQ(info_.references, 1);
  EXPECT_EQ(world_.memory.Outstanding(), 0);
  Module().Initialize(FrameClassTable(), nullptr);
}

}  // namespace
}  // namespace kelvaron::server_tests
