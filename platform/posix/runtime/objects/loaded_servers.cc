#include "platform/posix/runtime/objects/loaded_servers.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/automation/component_results.h"
#include "platform/constants.h"
#include "platform/unique_resource.h"

namespace kelvaron::runtime {

using namespace platform;

namespace {

class FreeLibraryOf {
 public:
  explicit FreeLibraryOf(ModuleServices& modules) : modules_(&modules) {}
  void operator()(HMODULE module) const { static_cast<void>(modules_->FreeLibrary(module)); }

 private:
  ModuleServices* modules_;
};

// One reference on a loaded module, given back when it goes unless it was
// handed over.
using ModuleReference = UniqueResource<HMODULE, FreeLibraryOf>;

// A module that could not be loaded for want of descriptors or memory is
// there all the same: the failure says which was wanting, not that the
// module is missing.
HRESULT LoadFailure(DWORD error) {
  if (error == static_cast<DWORD>(ERROR_TOO_MANY_OPEN_FILES)) return HRESULT_FROM_WIN32(error);
  if (error == static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY) ||
      error == static_cast<DWORD>(ERROR_OUTOFMEMORY)) {
    return E_OUTOFMEMORY;
  }
  return CO_E_DLLNOTFOUND;
}

}  // namespace

LoadedServers& LoadedServers::Instance() {
  // Never destroyed, so that a client's static objects may still create and
  // free objects while the process exits.
  alignas(LoadedServers) static unsigned char storage[sizeof(LoadedServers)];
  static LoadedServers* const table = new (storage) LoadedServers();
  return *table;
}

LoadedServers::InUse::~InUse() {
  if (table_ != nullptr) table_->EndUse(module_);
}

LoadedServers::Server* LoadedServers::Find(HMODULE module) {
  const auto found = std::find_if(servers_.begin(), servers_.end(), [module](const Server& server) {
    return server.module == module;
  });
  return found == servers_.end() ? nullptr : &*found;
}

void LoadedServers::EndUse(HMODULE module) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (Server* server = Find(module)) --server->uses;
}

HRESULT LoadedServers::Use(ModuleServices& modules, const std::string& path, InUse* use) {
  ModuleReference loaded(FreeLibraryOf(modules), modules.LoadLibraryA(path.c_str()));
  if (loaded.Get() == nullptr) return LoadFailure(modules.GetLastError());
  auto getClassObject =
      ProcAs<DllGetClassObjectFunction>(modules.GetProcAddress(loaded.Get(), "DllGetClassObject"));
  if (getClassObject == nullptr) return CO_E_ERRORINDLL;
  const auto canUnloadNow =
      ProcAs<DllCanUnloadNowFunction>(modules.GetProcAddress(loaded.Get(), "DllCanUnloadNow"));
  const HMODULE module = loaded.Get();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (Server* server = Find(module)) {
      // Loaded before: the table's reference serves, and this one goes.
      ++server->uses;
      getClassObject = server->getClassObject;
    } else {
      servers_.push_back(Server{module, &modules, getClassObject, canUnloadNow, 1, 0});
      static_cast<void>(loaded.Release());
    }
  }
  use->table_ = this;
  use->module_ = module;
  use->getClassObject_ = getClassObject;
  return S_OK;
}

void LoadedServers::FreeUnused() {
  unsigned long sweep;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    sweep = ++sweeps_;
  }
  // One module at a time, with the lock given up while its DllCanUnloadNow
  // runs, which may itself call the runtime. A module asked by a later sweep
  // is not asked again by this one.
  for (;;) {
    HMODULE module = nullptr;
    ModuleServices* modules = nullptr;
    DllCanUnloadNowFunction canUnloadNow = nullptr;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      const auto next = std::find_if(servers_.begin(), servers_.end(), [sweep](const Server& s) {
        return s.uses == 0 && s.sweep < sweep;
      });
      if (next == servers_.end()) return;
      next->sweep = sweep;
      // A module that cannot tell stays loaded.
      if (next->canUnloadNow == nullptr) continue;
      ++next->uses;
      module = next->module;
      modules = next->modules;
      canUnloadNow = next->canUnloadNow;
    }
    const bool unused = canUnloadNow() == S_OK;
    bool unload = false;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      Server* server = Find(module);
      --server->uses;
      // A call that began meanwhile keeps it.
      if (unused && server->uses == 0) {
        servers_.erase(servers_.begin() + (server - servers_.data()));
        unload = true;
      }
    }
    if (unload) static_cast<void>(modules->FreeLibrary(module));
  }
}

}  // namespace kelvaron::runtime
