// The test server's module: its class object, its objects and its exports.
// It links nothing of the project's, as a third party's server would not.
#include "tests/com_runtime_posix/test_server/test_server.h"

#include <atomic>
#include <new>

#include "platform/automation/class_factory.h"
#include "platform/automation/component_results.h"
#include "platform/constants.h"

namespace kelvaron::test_server {
namespace {

using namespace platform;

// What keeps the module loaded: objects, references on the class object,
// locks.
std::atomic<long> inUse{0};

// An object starts with one reference, its creator's, and counts in inUse from construction to
// destruction, so the module cannot report itself unused while one is alive.
class Answerer final : public ITestAnswer {
 public:
  Answerer() { ++inUse; }

  HRESULT KELVARON_STDCALL QueryInterface(const IID& riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_ITestAnswer)) {
      // The reference handed out belongs to the caller, who must release it.
      AddRef();
      *ppv = static_cast<ITestAnswer*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG KELVARON_STDCALL AddRef() override { return ++refs_; }
  ULONG KELVARON_STDCALL Release() override {
    // The new count is kept in a local because refs_ no longer exists after the delete. Since the
    // decrement is atomic, only one caller can see 0.
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  LONG KELVARON_STDCALL Answer() override { return kAnswer; }

 private:
  // Private, so that code outside the class cannot delete an object past its count; Release does
  // it.
  ~Answerer() { --inUse; }
  std::atomic<ULONG> refs_{1};
};

class Factory final : public IClassFactory {
 public:
  HRESULT KELVARON_STDCALL QueryInterface(const IID& riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IClassFactory)) {
      AddRef();
      *ppv = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The class object lives as long as the module; its references count
  // towards keeping the module loaded.
  ULONG KELVARON_STDCALL AddRef() override { return static_cast<ULONG>(++inUse); }
  // Nothing is deleted at 0. The value returned is the count for the whole module: with one object
  // alive, releasing the only reference on the class object returns 1.
  ULONG KELVARON_STDCALL Release() override { return static_cast<ULONG>(--inUse); }

  HRESULT KELVARON_STDCALL CreateInstance(IUnknown* outer, const IID& riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    Answerer* object = new (std::nothrow) Answerer();
    if (object == nullptr) return E_OUTOFMEMORY;
    // The new object has 1 reference. On success QueryInterface makes it 2 and the Release below
    // leaves the caller's 1; on failure that Release takes it to 0 and destroys the object, with
    // *ppv null.
    const HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
  }
  HRESULT KELVARON_STDCALL LockServer(BOOL lock) override {
    // Locks go into the same count as objects and references, so each lock needs its own unlock
    // before the module can be unloaded.
    if (lock) {
      ++inUse;
    } else {
      --inUse;
    }
    return S_OK;
  }
};

// The one class object, shared by all callers and part of the module itself, so its code and data
// are valid only while the module is loaded.
Factory factory;

}  // namespace
}  // namespace kelvaron::test_server

using kelvaron::platform::CLSID;
using kelvaron::platform::HRESULT;
using kelvaron::platform::IID;

// C linkage and default visibility keep the name plain and exported, so it can be looked up by
// name in the loaded module.
extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const CLSID& rclsid,
                                                                            const IID& riid,
                                                                            void** ppv) {
  using namespace kelvaron;
  if (ppv == nullptr) return platform::E_POINTER;
  *ppv = nullptr;
  if (!platform::IsEqualGUID(rclsid, test_server::kTestClassId)) {
    return platform::CLASS_E_CLASSNOTAVAILABLE;
  }
  // A successful answer adds to inUse through AddRef, so the module is in use from the moment the
  // caller has the class object.
  return test_server::factory.QueryInterface(riid, ppv);
}

// S_OK allows the unload. One object, one class object reference and one lock make 3, and all of
// them must go before the answer changes from S_FALSE.
extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
  return kelvaron::test_server::inUse.load() == 0 ? kelvaron::platform::S_OK
                                                  : kelvaron::platform::S_FALSE;
}
