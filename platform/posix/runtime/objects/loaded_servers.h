// The in-process server modules that the runtime has loaded for clients,
// one entry for each module however often it is asked for, each holding
// one reference on its module until FreeUnused finds it unused. Thread-safe.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "platform/automation/class_factory.h"
#include "platform/module_services.h"

namespace kelvaron::runtime {

using platform::DllCanUnloadNowFunction;
using platform::DllGetClassObjectFunction;
using platform::HMODULE;
using platform::HRESULT;
using platform::ModuleServices;

class LoadedServers {
 public:
  // The process's table, never destroyed.
  static LoadedServers& Instance();

  // A server module in use: it is not unloaded while this lives.
  class InUse {
   public:
    InUse() = default;
    ~InUse();
    InUse(const InUse&) = delete;
    InUse& operator=(const InUse&) = delete;
    DllGetClassObjectFunction GetClassObject() const { return getClassObject_; }

   private:
    friend class LoadedServers;
    LoadedServers* table_ = nullptr;
    HMODULE module_ = nullptr;
    DllGetClassObjectFunction getClassObject_ = nullptr;
  };

  // The module at path, loaded through modules when the table does not hold
  // it yet. CO_E_DLLNOTFOUND when it cannot be loaded (but
  // HRESULT_FROM_WIN32(ERROR_TOO_MANY_OPEN_FILES) or E_OUTOFMEMORY when
  // descriptors or memory were wanting), CO_E_ERRORINDLL when
  // it lacks DllGetClassObject (it is then freed again). Throws
  // std::bad_alloc, with nothing loaded.
  HRESULT Use(ModuleServices& modules, const std::string& path, InUse* use);
  // Asks each module that is not in use whether it can be unloaded, and
  // frees those whose DllCanUnloadNow gives S_OK. A module without that
  // export stays.
  void FreeUnused();

 private:
  struct Server {
    HMODULE module;
    ModuleServices* modules;
    DllGetClassObjectFunction getClassObject;
    DllCanUnloadNowFunction canUnloadNow;
    // The calls under way, which keep the module loaded.
    std::size_t uses;
    // The last FreeUnused that asked it.
    unsigned long sweep;
  };

  Server* Find(HMODULE module);
  void EndUse(HMODULE module);

  std::mutex mutex_;
  std::vector<Server> servers_;
  unsigned long sweeps_ = 0;
};

}  // namespace kelvaron::runtime
