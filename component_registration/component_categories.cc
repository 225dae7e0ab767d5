#include "component_registration/component_categories.h"

#include "platform/automation/category_register.h"
#include "platform/automation/component_runtime.h"
#include "platform/constants.h"

namespace kelvaron::component_registration {

using namespace platform;
using registration::ScriptMode;

namespace {

// A categories manager of its own for one call, given back when it goes.
class CategoriesManager {
 public:
  CategoriesManager() {
    void* out = nullptr;
    result_ = CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER,
                               IID_ICatRegister, &out);
    if (SUCCEEDED(result_)) manager_ = static_cast<ICatRegister*>(out);
    if (manager_ == nullptr && SUCCEEDED(result_)) result_ = E_NOINTERFACE;
  }
  ~CategoriesManager() {
    if (manager_ != nullptr) manager_->Release();
  }
  CategoriesManager(const CategoriesManager&) = delete;
  CategoriesManager& operator=(const CategoriesManager&) = delete;

  // The failure to make the manager, or S_OK.
  HRESULT Result() const { return result_; }
  ICatRegister* operator->() const { return manager_; }

 private:
  ICatRegister* manager_ = nullptr;
  HRESULT result_ = E_FAIL;
};

}  // namespace

HRESULT UpdateClassCategories(const CLSID& classId, const server::CategoryMapEntry* list,
                              ScriptMode mode) {
  if (list == nullptr) return S_OK;
  CategoriesManager manager;
  // Without a manager the categories stay unrecorded, which is no failure.
  if (FAILED(manager.Result())) return S_OK;
  for (const server::CategoryMapEntry* entry = list; entry->Kind != 0; ++entry) {
    // The manager gets a copy of the id, never the class table's own.
    CATID category = *entry->CategoryId;
    const bool implemented = entry->Kind == server::kImplementedCategory;
    if (mode == ScriptMode::kRegister) {
      const HRESULT hr = implemented ? manager->RegisterClassImplCategories(classId, 1, &category)
                                     : manager->RegisterClassReqCategories(classId, 1, &category);
      if (FAILED(hr)) return hr;
    } else {
      // Removal goes on whatever a category gives.
      (void)(implemented ? manager->UnRegisterClassImplCategories(classId, 1, &category)
                         : manager->UnRegisterClassReqCategories(classId, 1, &category));
    }
  }
  return S_OK;
}

HRESULT AddImplementedCategory(const CLSID& classId, const GUID& categoryId) {
  CategoriesManager manager;
  if (FAILED(manager.Result())) return manager.Result();
  CATID category = categoryId;
  return manager->RegisterClassImplCategories(classId, 1, &category);
}

HRESULT RemoveImplementedCategory(const CLSID& classId, const GUID& categoryId) {
  CategoriesManager manager;
  if (FAILED(manager.Result())) return manager.Result();
  CATID category = categoryId;
  return manager->UnRegisterClassImplCategories(classId, 1, &category);
}

}  // namespace kelvaron::component_registration
