// The real component module, loaded as a client loads it: its exports give
// the class object, the object answers early-bound and late-bound through
// the platform's type information, and DllCanUnloadNow follows the client.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "contract/programs_contract.h"
#include "platform/automation/automation.h"
#include "platform/automation/class_factory.h"
#include "platform/automation/component_runtime.h"
#include "platform/constants.h"
#include "platform/module_services.h"
#include "platform/services.h"
#include "platform/type_library_services.h"
#if !defined(_WIN32)
#include "tests/support_posix/shared_store_file.h"
#endif

namespace kelvaron::module_tests {
namespace {

using namespace kelvaron::platform;
using contract::CLSID_Programs;
using contract::IID_IPrograms;
using contract::IPrograms;

#if defined(_WIN32)
// The module lies beside the test program, where the system looks first.
constexpr char kModule[] = "Kelvaron.DLL";
#else
constexpr char kModule[] = KELVARON_MODULE_PATH;
#endif

#if !defined(_WIN32)
// The module meets this test in one registry only through a file.
const auto* const kRegistryFile =
    ::testing::AddGlobalTestEnvironment(new test_support::SharedStoreFile("module-test"));
#endif

class LoadedModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = Modules().LoadLibraryA(kModule);
    ASSERT_NE(module_, nullptr) << kModule;
    getClassObject_ = Export<DllGetClassObjectFunction>("DllGetClassObject");
    canUnloadNow_ = Export<DllCanUnloadNowFunction>("DllCanUnloadNow");
    ASSERT_NE(getClassObject_, nullptr);
    ASSERT_NE(canUnloadNow_, nullptr);
  }
  void TearDown() override {
    if (module_ != nullptr) {
      EXPECT_NE(Modules().FreeLibrary(module_), 0);
    }
  }

  // An export as the function type it has; through void(*)() as the
  // platform's own clients cast it.
  template <typename Function>
  Function Export(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(Modules().GetProcAddress(module_, name)));
  }

  // Registers the type library that the module carries, from its own file.
  void RegisterTypeLibrary() {
    char path[1024] = {};
    ASSERT_GT(Modules().GetModuleFileNameA(module_, path, sizeof path), 0u);
    std::u16string wide(path, path + std::char_traits<char>::length(path));
    ITypeLib* library = nullptr;
    ASSERT_EQ(LoadTypeLib(wide.c_str(), &library), S_OK);
    ASSERT_EQ(RegisterTypeLib(library, wide.c_str(), nullptr), S_OK);
    library->Release();
  }

  HMODULE module_ = nullptr;
  DllGetClassObjectFunction getClassObject_ = nullptr;
  DllCanUnloadNowFunction canUnloadNow_ = nullptr;
};

TEST_F(LoadedModuleTest, ClientStepsThroughTheExports) {
  EXPECT_EQ(canUnloadNow_(), S_OK);
  void* out = &out;
  EXPECT_EQ(getClassObject_(IID_IPrograms, IID_IClassFactory, &out), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, nullptr);
  ASSERT_EQ(getClassObject_(CLSID_Programs, IID_IClassFactory, &out), S_OK);
  auto* factory = static_cast<IClassFactory*>(out);
  EXPECT_EQ(canUnloadNow_(), S_FALSE);

  void* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPrograms, &object), S_OK);
  EXPECT_EQ(factory->Release(), 1u);
  auto* programs = static_cast<IPrograms*>(object);
  EXPECT_EQ(canUnloadNow_(), S_FALSE);

  EXPECT_EQ(programs->Refresh(), S_OK);
  LONG count = 0;
  EXPECT_EQ(programs->GetNumberOfItems(&count), S_OK);
  EXPECT_GT(count, 0) << "at least this test program runs";

  EXPECT_EQ(programs->Release(), 0u);
  EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(LoadedModuleTest, LateBoundCallsByNameAndByMemberId) {
  RegisterTypeLibrary();
  void* out = nullptr;
  ASSERT_EQ(getClassObject_(CLSID_Programs, IID_IClassFactory, &out), S_OK);
  auto* factory = static_cast<IClassFactory*>(out);
  void* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, &object), S_OK);
  factory->Release();
  auto* dispatch = static_cast<IDispatch*>(object);

  constexpr IID kNoInterface = {};
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"Refresh"), const_cast<LPOLESTR>(u"getnumberofitems")};
  DISPID ids[2] = {};
  ASSERT_EQ(dispatch->GetIDsOfNames(kNoInterface, names, 2, 0, ids), S_OK);
  EXPECT_EQ(ids[0], 3);
  EXPECT_EQ(ids[1], 1);

  DISPPARAMS none{};
  EXPECT_EQ(
      dispatch->Invoke(ids[0], kNoInterface, 0, kDispatchMethod, &none, nullptr, nullptr, nullptr),
      S_OK);
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(dispatch->Invoke(ids[1], kNoInterface, 0, kDispatchMethod | kDispatchPropertyget, &none,
                             &result, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_GT(result.lVal, 0);
  EXPECT_EQ(
      dispatch->Invoke(11, kNoInterface, 0, kDispatchMethod, &none, nullptr, nullptr, nullptr),
      DISP_E_MEMBERNOTFOUND);

  ITypeInfo* info = nullptr;
  ASSERT_EQ(dispatch->GetTypeInfo(7, 0, &info), S_OK);
  info->Release();
  EXPECT_EQ(dispatch->Release(), 0u);
  EXPECT_EQ(canUnloadNow_(), S_OK);
}

#if !defined(_WIN32)
// The open descriptors of this process.
int OpenDescriptors() {
  int count = 0;
  for (int fd = 0; fd < 4096; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) ++count;
  }
  return count;
}

// The module carries a platform layer of its own, with a registry store and
// module handles; each unload gives them back, so a client that loads and
// unloads it again and again keeps no more descriptors than it started with.
TEST_F(LoadedModuleTest, EachUnloadGivesBackWhatTheModulesPlatformLayerHeld) {
  RegisterTypeLibrary();
  ASSERT_NE(Modules().FreeLibrary(module_), 0);
  module_ = nullptr;
  const int before = OpenDescriptors();
  for (int round = 0; round < 5; ++round) {
    HMODULE loaded = Modules().LoadLibraryA(kModule);
    ASSERT_NE(loaded, nullptr);
    auto get =
        ProcAs<DllGetClassObjectFunction>(Modules().GetProcAddress(loaded, "DllGetClassObject"));
    void* out = nullptr;
    ASSERT_EQ(get(CLSID_Programs, IID_IClassFactory, &out), S_OK);
    auto* factory = static_cast<IClassFactory*>(out);
    void* object = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, &object), S_OK);
    factory->Release();
    auto* dispatch = static_cast<IDispatch*>(object);
    // The name look-up opens the module's registry store and the type library.
    LPOLESTR names[] = {const_cast<LPOLESTR>(u"Refresh")};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID{}, names, 1, 0, &id), S_OK);
    DISPPARAMS none{};
    EXPECT_EQ(dispatch->Invoke(id, IID{}, 0, kDispatchMethod, &none, nullptr, nullptr, nullptr),
              S_OK);
    dispatch->Release();
    ASSERT_NE(Modules().FreeLibrary(loaded), 0);
  }
  EXPECT_EQ(OpenDescriptors(), before);
}
#endif

}  // namespace
}  // namespace kelvaron::module_tests
