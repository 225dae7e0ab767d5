// A Programs object made straight from Kelvaron.DLL, as a program that binds
// early makes it: LoadLibrary, DllGetClassObject for the class's id,
// IClassFactory::CreateInstance for IPrograms. It needs no registration;
// calls go through the method table on the calling thread.
#pragma once

#include <windows.h>

#include <string>

#include "contract/programs_contract.h"

namespace kelvaron::clients {

class EarlyBoundPrograms {
 public:
  EarlyBoundPrograms();
  ~EarlyBoundPrograms();
  EarlyBoundPrograms(const EarlyBoundPrograms&) = delete;
  EarlyBoundPrograms& operator=(const EarlyBoundPrograms&) = delete;

  // S_OK once the object is made, else the failure of the step that failed.
  HRESULT Made() const { return made_; }
  contract::IPrograms* operator->() const { return programs_; }

  // The two methods that take text, with the automation string made and
  // freed around the call.
  HRESULT TerminateProgram(const std::string& name);
  HRESULT SetInteraction(const std::string& text);

 private:
  HMODULE module_ = nullptr;
  contract::IPrograms* programs_ = nullptr;
  HRESULT made_ = E_FAIL;
};

}  // namespace kelvaron::clients
