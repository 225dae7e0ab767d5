// The lifetimes of the runtime's objects: counts that rise and fall by one,
// type descriptions that keep their library alive after the caller has let
// it go, and the interfaces each object answers for. LeakSanitizer, in the
// sanitizer build, reports any object left when its count reached 0.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/automation/automation.h"
#include "platform/constants.h"
#include "platform/posix/runtime/runtime_entry_points.h"
#include "tests/typelib_posix/typelib_test_support.h"

namespace kelvaron::platform {
namespace {

using base::InterfaceRef;
using runtime::test_support::KelvaronTypeLibraryBytes;
using runtime::test_support::Load;
using runtime::test_support::Take;

constexpr IID kOtherInterface = {
    0x00020411, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

TEST(ReferenceCountTest, CountsRiseAndFallByOne) {
  ITypeLib* library = nullptr;
  ASSERT_EQ(runtime::KelvaronRuntimeLoadTypeLibFromMemory(
                KelvaronTypeLibraryBytes().data(), KelvaronTypeLibraryBytes().size(), &library),
            S_OK);
  EXPECT_EQ(library->AddRef(), 2u);
  EXPECT_EQ(library->Release(), 1u);
  ITypeInfo* type = nullptr;
  ASSERT_EQ(library->GetTypeInfo(1, &type), S_OK);
  EXPECT_EQ(type->AddRef(), 2u);
  EXPECT_EQ(type->Release(), 1u);
  EXPECT_EQ(type->Release(), 0u);
  EXPECT_EQ(library->Release(), 0u);
}

TEST(ReferenceCountTest, TypeDescriptionsKeepTheirLibraryAlive) {
  InterfaceRef<ITypeInfo> dispatch;
  InterfaceRef<ITypeInfo> interfaceForm;
  InterfaceRef<ITypeInfo> idispatch;
  {
    InterfaceRef<ITypeLib> library;
    ASSERT_EQ(Load(KelvaronTypeLibraryBytes(), &library), S_OK);
    ASSERT_EQ(library->GetTypeInfo(1, dispatch.Out()), S_OK);
  }
  // The library's last reference from outside is gone; the type still reads.
  HREFTYPE href = 0;
  ASSERT_EQ(dispatch->GetRefTypeOfImplType(static_cast<UINT>(-1), &href), S_OK);
  ASSERT_EQ(dispatch->GetRefTypeInfo(href, interfaceForm.Out()), S_OK);
  dispatch.Reset();
  ASSERT_EQ(interfaceForm->GetRefTypeOfImplType(0, &href), S_OK);
  ASSERT_EQ(interfaceForm->GetRefTypeInfo(href, idispatch.Out()), S_OK);
  interfaceForm.Reset();

  BSTR name = nullptr;
  ASSERT_EQ(idispatch->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(Take(name), "IDispatch");
  InterfaceRef<ITypeLib> standard;
  ASSERT_EQ(idispatch->GetContainingTypeLib(standard.Out(), nullptr), S_OK);
  ASSERT_EQ(standard->GetDocumentation(-1, &name, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(Take(name), "stdole");
  idispatch.Reset();
  // The standard library, reached from its type, outlives that type too.
  // IUnknown, IDispatch and the records GUID, DISPPARAMS and EXCEPINFO.
  EXPECT_EQ(standard->GetTypeInfoCount(), 5u);
}

TEST(ReferenceCountTest, EachObjectAnswersForItsOwnInterfaces) {
  InterfaceRef<ITypeLib> library;
  ASSERT_EQ(Load(KelvaronTypeLibraryBytes(), &library), S_OK);
  InterfaceRef<ITypeInfo> type;
  ASSERT_EQ(library->GetTypeInfo(0, type.Out()), S_OK);
  struct Case {
    IUnknown* object;
    const IID* iid;
    HRESULT expected;
  };
  const Case cases[] = {
      {library.Get(), &IID_IUnknown, S_OK},
      {library.Get(), &IID_ITypeLib, S_OK},
      {library.Get(), &IID_ITypeInfo, E_NOINTERFACE},
      {library.Get(), &kOtherInterface, E_NOINTERFACE},
      {type.Get(), &IID_IUnknown, S_OK},
      {type.Get(), &IID_ITypeInfo, S_OK},
      {type.Get(), &IID_ITypeInfo2, S_OK},
      {type.Get(), &IID_ITypeLib, E_NOINTERFACE},
      {type.Get(), &IID_IDispatch, E_NOINTERFACE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iid->Data1);
    ULONG count = c.object->AddRef() - 1;
    c.object->Release();
    void* answer = reinterpret_cast<void*>(1);
    ASSERT_EQ(c.object->QueryInterface(*c.iid, &answer), c.expected);
    if (c.expected != S_OK) {
      EXPECT_EQ(answer, nullptr);
      continue;
    }
    // The same object, with one more reference.
    EXPECT_EQ(static_cast<IUnknown*>(answer), c.object);
    EXPECT_EQ(c.object->Release(), count);
  }
  EXPECT_EQ(library->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
}

TEST(ReferenceCountTest, CountsHoldWhenThreadsShareAnObject) {
  InterfaceRef<ITypeLib> library;
  ASSERT_EQ(Load(KelvaronTypeLibraryBytes(), &library), S_OK);
  InterfaceRef<ITypeInfo> type;
  ASSERT_EQ(library->GetTypeInfo(1, type.Out()), S_OK);
  constexpr int kThreads = 8;
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        type->AddRef();
        ITypeInfo* other = nullptr;
        if (library->GetTypeInfo(0, &other) == S_OK) other->Release();
        type->Release();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(type->AddRef(), 2u);
  EXPECT_EQ(type->Release(), 1u);
  EXPECT_EQ(library->AddRef(), 3u);  // the caller's and the type's, and this one
  EXPECT_EQ(library->Release(), 2u);
}

}  // namespace
}  // namespace kelvaron::platform
