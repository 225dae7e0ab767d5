// A stand-in for Kelvaron.DLL's own registration, for as long as the module
// does not export DllRegisterServer: it writes the class's registry entries
// by hand and registers the type library that the module carries, so that
// scripts can create "Kelvaron.Programs" in the test prefix. This folder goes
// as a whole once the module registers itself.
#pragma once

#include <windows.h>

#include <string>

namespace kelvaron::clients {

// modulePath: the module's full Windows path. S_OK, or the first failure.
HRESULT RegisterClassByHand(const std::string& modulePath);

// Removes the entries and the type library's registration again; harmless
// where they are missing.
void UnregisterClassByHand();

}  // namespace kelvaron::clients
