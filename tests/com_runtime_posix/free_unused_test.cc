// CoFreeUnusedLibraries: a server module stays loaded while anything of it
// is in use (its DllCanUnloadNow says S_FALSE) and goes once nothing is;
// however often it is asked for, it is loaded once.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/automation/component_runtime.h"
#include "tests/com_runtime_posix/com_test_support.h"
#include "tests/com_runtime_posix/test_server/test_server.h"
#include "tests/fakes/forwarding_modules.h"

namespace kelvaron::com_test {
namespace {

using test_server::IID_ITestAnswer;
using test_server::ITestAnswer;
using test_server::kTestClassId;

// Must spell the same GUID as kTestClassId: SetUp registers the server under this text, while the
// tests ask for it by the binary id.
constexpr char kTestClassKey[] = "CLSID\\{4B1D0E2A-5C3F-4A7E-9D61-0C2B8E7F1A01}";
constexpr char kServerPath[] = KELVARON_TEST_SERVER_PATH;

// Whether the process has the module loaded now, asked of the loader
// without loading it.
bool IsLoaded(const char* path) {
  // With RTLD_NOLOAD, dlopen gives a handle only for a module already in the process, but that
  // handle counts as a reference. It has to be closed again, or the probe itself would keep the
  // server loaded and spoil the next check.
  void* module = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (module == nullptr) return false;
  ::dlclose(module);
  return true;
}

// The system's module services, counting the references that loading
// takes and freeing gives back.
class CountingModules final : public fakes::ForwardingModules {
 public:
  HMODULE LoadLibraryExA(LPCSTR name, HANDLE file, DWORD flags) override {
    return Counted(ForwardingModules::LoadLibraryExA(name, file, flags));
  }
  HMODULE LoadLibraryA(LPCSTR name) override {
    return Counted(ForwardingModules::LoadLibraryA(name));
  }
  BOOL FreeLibrary(HMODULE module) override {
    const BOOL freed = ForwardingModules::FreeLibrary(module);
    // Only a free that succeeded lowers the count, so held stays the net number of references
    // still out.
    if (freed) --held;
    return freed;
  }

  int held = 0;

 private:
  HMODULE Counted(HMODULE module) {
    // A failed load returns null and takes no reference, so it is not counted.
    if (module != nullptr) ++held;
    return module;
  }
};

Services WithModules(ModuleServices& modules) {
  // Only modules is set; the other members stay value-initialised. The result points at the
  // caller's object, which must outlive it: the tests declare the counter before the
  // ScopedServices, so it is destroyed after it.
  Services services{};
  services.modules = &modules;
  return services;
}

class FreeUnusedTest : public ClassesRootTest {
 protected:
  void SetUp() override {
    ClassesRootTest::SetUp();
    // GTEST_SKIP returns only from the base SetUp. Without this check the server would be
    // registered in a store that is not the process's own.
    if (IsSkipped()) return;
    SetClassesString(std::string(kTestClassKey) + "\\InprocServer32", nullptr, kServerPath);
    // A server left over from an earlier test would make the later checks on loading meaningless.
    ASSERT_FALSE(IsLoaded(kServerPath));
  }
  void TearDown() override {
    // By now the test's references are gone, even if it stopped at a failed assertion, so an idle
    // server can be dropped before the next test expects it unloaded.
    CoFreeUnusedLibraries();
    ClassesRootTest::TearDown();
  }
};

TEST_F(FreeUnusedTest, UnloadedOnlyWhenNothingOfItIsInUse) {
  enum class Hold { kNothing, kObject, kClassObject, kLock };
  struct Case {
    const char* name;
    Hold hold;
  };
  const Case cases[] = {
      {"nothing held", Hold::kNothing},
      {"an object held", Hold::kObject},
      {"its class object held", Hold::kClassObject},
      {"a lock held", Hold::kLock},
  };
  for (const Case& c : cases) {
    InterfaceRef<ITestAnswer> object;
    InterfaceRef<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(kTestClassId, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               factory.OutVoid()),
              S_OK)
        << c.name;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITestAnswer, object.OutVoid()), S_OK) << c.name;
    if (c.hold == Hold::kLock) {
      ASSERT_EQ(factory->LockServer(1), S_OK) << c.name;
    }
    // Leaves just the one hold under test. For kLock both references go, so the lock alone has to
    // keep the module; for kNothing nothing does.
    if (c.hold != Hold::kObject) object.Reset();
    if (c.hold != Hold::kClassObject) factory.Reset();
    ASSERT_TRUE(IsLoaded(kServerPath)) << c.name;

    CoFreeUnusedLibraries();
    EXPECT_EQ(IsLoaded(kServerPath), c.hold != Hold::kNothing) << c.name;

    object.Reset();
    factory.Reset();
    // The lock outlives the reference it was taken through, so without this step the server would
    // stay loaded into the next case.
    if (c.hold == Hold::kLock) {
      // The lock is given back through the class object, asked for again.
      InterfaceRef<IClassFactory> again;
      ASSERT_EQ(CoGetClassObject(kTestClassId, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                 again.OutVoid()),
                S_OK);
      EXPECT_EQ(again->LockServer(0), S_OK);
    }
    CoFreeUnusedLibraries();
    EXPECT_FALSE(IsLoaded(kServerPath)) << c.name;
  }
}

TEST_F(FreeUnusedTest, LoadedOnceHoweverOftenAskedFor) {
  CountingModules modules;
  const ScopedServices scoped(WithModules(modules));
  {
    // The block's end releases all three objects, which makes the server idle for the free that
    // follows.
    InterfaceRef<ITestAnswer> objects[3];
    for (InterfaceRef<ITestAnswer>& object : objects) {
      ASSERT_EQ(CoCreateInstance(kTestClassId, nullptr, CLSCTX_INPROC_SERVER, IID_ITestAnswer,
                                 object.OutVoid()),
                S_OK);
    }
    EXPECT_EQ(modules.held, 1);
    CoFreeUnusedLibraries();
    // The objects are still held, so the free must not give back the one reference that three
    // creations share.
    EXPECT_EQ(modules.held, 1);
  }
  CoFreeUnusedLibraries();
  EXPECT_EQ(modules.held, 0);
  EXPECT_FALSE(IsLoaded(kServerPath));
}

TEST_F(FreeUnusedTest, ModuleThatIsNoServerIsNotKept) {
  CountingModules modules;
  const ScopedServices scoped(WithModules(modules));
  // Replaces the path that SetUp wrote for the same class.
  SetClassesString(std::string(kTestClassKey) + "\\InprocServer32", nullptr,
                   KELVARON_TEST_NO_SERVER_PATH);
  InterfaceRef<IUnknown> object;
  EXPECT_EQ(
      CoCreateInstance(kTestClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.OutVoid()),
      CO_E_ERRORINDLL);
  // The reference taken by loading is already given back when the creation fails, with no call of
  // CoFreeUnusedLibraries.
  EXPECT_EQ(modules.held, 0);
  EXPECT_FALSE(IsLoaded(KELVARON_TEST_NO_SERVER_PATH));
}

}  // namespace
}  // namespace kelvaron::com_test
