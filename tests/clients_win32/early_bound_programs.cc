#include "tests/clients_win32/early_bound_programs.h"

#include "platform/automation/class_factory.h"
#include "platform/automation/runtime_services.h"
#include "tests/clients_win32/class_registration.h"

namespace kelvaron::clients {
namespace {

using platform::DllGetClassObjectFunction;

// Calls method with text as a new automation string, freed after the call.
template <typename Method>
HRESULT WithText(const std::string& text, Method method) {
  // Each char becomes one UTF-16 unit, which is right for ASCII text only.
  const std::u16string wide(text.begin(), text.end());
  platform::BSTR argument = platform::SysAllocString(wide.c_str());
  if (argument == nullptr) return E_OUTOFMEMORY;
  const HRESULT result = method(argument);
  platform::SysFreeString(argument);
  return result;
}

}  // namespace

EarlyBoundPrograms::EarlyBoundPrograms() {
  module_ = ::LoadLibraryA(ModulePath().c_str());
  if (module_ == nullptr) {
    made_ = HRESULT_FROM_WIN32(::GetLastError());
    return;
  }
  // Through void(*)(), as the exports are cast everywhere in this project.
  const auto getClassObject = reinterpret_cast<DllGetClassObjectFunction>(
      reinterpret_cast<void (*)()>(::GetProcAddress(module_, "DllGetClassObject")));
  if (getClassObject == nullptr) return;
  void* factory = nullptr;
  made_ = getClassObject(contract::CLSID_Programs, platform::IID_IClassFactory, &factory);
  if (made_ < 0) return;
  auto* classFactory = static_cast<platform::IClassFactory*>(factory);
  void* object = nullptr;
  made_ = classFactory->CreateInstance(nullptr, contract::IID_IPrograms, &object);
  classFactory->Release();
  if (made_ >= 0) programs_ = static_cast<contract::IPrograms*>(object);
}

EarlyBoundPrograms::~EarlyBoundPrograms() {
  // The object's code lives in the module, so its reference must go before the library is
  // unloaded.
  if (programs_ != nullptr) programs_->Release();
  if (module_ != nullptr) static_cast<void>(::FreeLibrary(module_));
}

HRESULT EarlyBoundPrograms::TerminateProgram(const std::string& name) {
  return WithText(name, [this](platform::BSTR text) { return programs_->TerminateProgram(text); });
}

HRESULT EarlyBoundPrograms::SetInteraction(const std::string& text) {
  return WithText(text,
                  [this](platform::BSTR phrase) { return programs_->SetInteraction(phrase); });
}

}  // namespace kelvaron::clients
