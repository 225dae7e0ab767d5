/*
 * Serves the categories manager as a pair of reference-counted COM objects: a class factory and
 * the manager that it creates. GetCategoriesManagerClassObject makes a factory for a registry, and
 * the factory's CreateInstance hands that registry to a new manager, whose methods pass their
 * arguments on to the category key functions. The code that makes either object holds its first
 * reference and drops it once QueryInterface has had the chance to add the caller's. The
 * availability flag stands apart: it is only stored and reported here, and does not stop a factory
 * from being made.
 */
#include "platform/posix/runtime/registration/category_manager.h"

#include <atomic>
#include <new>

#include "platform/automation/class_factory.h"
#include "platform/automation/component_results.h"
#include "platform/constants.h"
#include "platform/posix/runtime/common/guarded_call.h"
#include "platform/posix/runtime/common/ref_count.h"
#include "platform/posix/runtime/registration/category_keys.h"

namespace kelvaron::runtime {

using namespace platform;

namespace {

std::atomic<bool> available{true};

// Gives this, with a new reference, for IUnknown and for interface.
template <typename Object>
HRESULT QueryOwn(Object* object, const IID& own, const IID& riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, own)) {
    object->AddRef();
    *ppv = object;
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

class CategoriesManager final : public ICatRegister {
 public:
  explicit CategoriesManager(RegistryServices& registry) : registry_(registry) {}

  HRESULT KELVARON_STDCALL QueryInterface(const IID& riid, void** ppv) override {
    return QueryOwn(this, IID_ICatRegister, riid, ppv);
  }
  ULONG KELVARON_STDCALL AddRef() override { return refs_.Add(); }
  ULONG KELVARON_STDCALL Release() override {
    const ULONG left = refs_.Drop();
    // The count is kept in a local because the object, refs_ included, is gone after the delete.
    if (left == 0) delete this;
    return left;
  }

  HRESULT KELVARON_STDCALL RegisterCategories(ULONG count, CATEGORYINFO info[]) override {
    // The key functions can throw std::bad_alloc, which must not leave a COM method, so the call
    // runs inside the wrapper. The other registration methods do the same.
    return CatchingOutOfMemory([&] { return WriteCategories(registry_, count, info); });
  }
  HRESULT KELVARON_STDCALL UnRegisterCategories(ULONG count, CATID ids[]) override {
    return CatchingOutOfMemory([&] { return RemoveCategories(registry_, count, ids); });
  }
  HRESULT KELVARON_STDCALL RegisterClassImplCategories(const CLSID& rclsid, ULONG count,
                                                       CATID ids[]) override {
    return CatchingOutOfMemory([&] {
      return WriteClassCategories(registry_, rclsid, ClassCategoryList::kImplemented, count, ids);
    });
  }
  HRESULT KELVARON_STDCALL UnRegisterClassImplCategories(const CLSID& rclsid, ULONG count,
                                                         CATID ids[]) override {
    return CatchingOutOfMemory([&] {
      return RemoveClassCategories(registry_, rclsid, ClassCategoryList::kImplemented, count, ids);
    });
  }
  HRESULT KELVARON_STDCALL RegisterClassReqCategories(const CLSID& rclsid, ULONG count,
                                                      CATID ids[]) override {
    return CatchingOutOfMemory([&] {
      return WriteClassCategories(registry_, rclsid, ClassCategoryList::kRequired, count, ids);
    });
  }
  HRESULT KELVARON_STDCALL UnRegisterClassReqCategories(const CLSID& rclsid, ULONG count,
                                                        CATID ids[]) override {
    return CatchingOutOfMemory([&] {
      return RemoveClassCategories(registry_, rclsid, ClassCategoryList::kRequired, count, ids);
    });
  }

 private:
  // Private, so that Release is the one way to destroy the object and it cannot be made on the
  // stack.
  ~CategoriesManager() = default;

  RefCount refs_;
  // Borrowed, not owned. The manager holds this itself, so it can outlive the factory that made
  // it, but not the registry.
  RegistryServices& registry_;
};

class CategoriesManagerFactory final : public IClassFactory {
 public:
  explicit CategoriesManagerFactory(RegistryServices& registry) : registry_(registry) {}

  HRESULT KELVARON_STDCALL QueryInterface(const IID& riid, void** ppv) override {
    return QueryOwn(this, IID_IClassFactory, riid, ppv);
  }
  ULONG KELVARON_STDCALL AddRef() override { return refs_.Add(); }
  ULONG KELVARON_STDCALL Release() override {
    const ULONG left = refs_.Drop();
    if (left == 0) delete this;
    return left;
  }

  HRESULT KELVARON_STDCALL CreateInstance(IUnknown* outer, const IID& riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    // A non-null outer asks for aggregation, which the manager does not support. *ppv is already
    // null by then.
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    CategoriesManager* manager = new (std::nothrow) CategoriesManager(registry_);
    if (manager == nullptr) return E_OUTOFMEMORY;
    const HRESULT hr = manager->QueryInterface(riid, ppv);
    // When QueryInterface succeeds the count goes 1, 2, 1 and the caller holds the reference that
    // is left. For an unsupported riid it goes 1, 0, and the manager deletes itself with *ppv
    // null.
    manager->Release();
    return hr;
  }
  // The runtime is never unloaded, so there is nothing to keep loaded.
  HRESULT KELVARON_STDCALL LockServer(BOOL) override { return S_OK; }

 private:
  ~CategoriesManagerFactory() = default;

  RefCount refs_;
  RegistryServices& registry_;
};

}  // namespace

bool CategoriesManagerAvailable() { return available.load(std::memory_order_acquire); }

void SetCategoriesManagerAvailableForTesting(bool value) {
  // Pairs with the acquiring load above, so a thread that sees the new value also sees what was
  // written before it.
  available.store(value, std::memory_order_release);
}

HRESULT GetCategoriesManagerClassObject(RegistryServices& registry, const IID& riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  CategoriesManagerFactory* factory = new (std::nothrow) CategoriesManagerFactory(registry);
  if (factory == nullptr) return E_OUTOFMEMORY;
  const HRESULT hr = factory->QueryInterface(riid, ppv);
  // Drops the maker's reference as CreateInstance does: the caller's keeps the factory alive, or
  // the factory is destroyed when riid was refused.
  factory->Release();
  return hr;
}

}  // namespace kelvaron::runtime
