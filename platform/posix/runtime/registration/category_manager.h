// The component categories manager that the runtime serves itself, as the
// class CLSID_StdComponentCategoriesMgr: its class object, whose objects are
// ICatRegister over the registry they were made with. Tests can make the
// manager unavailable, as on a system that lacks it.
#pragma once

#include "platform/automation/category_register.h"
#include "platform/registry_services.h"

namespace kelvaron::runtime {

// Whether the runtime serves the manager's class; true unless a test said
// otherwise. Thread-safe.
bool CategoriesManagerAvailable();
void SetCategoriesManagerAvailableForTesting(bool available);

// The manager's class object, asked for riid (IUnknown or IClassFactory),
// whose objects write to registry, which must outlive them. E_NOINTERFACE
// for another interface, E_OUTOFMEMORY.
platform::HRESULT GetCategoriesManagerClassObject(platform::RegistryServices& registry,
                                                  const platform::IID& riid, void** ppv);

}  // namespace kelvaron::runtime
