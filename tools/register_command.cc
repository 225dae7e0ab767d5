// kelvaron register and unregister: what regsvr32 does on Windows. The
// component module is loaded to run and its registration export called.
#include <cstdio>
#include <string>

#include "component_registration/module_paths.h"
#include "component_registration/other_view.h"
#include "contract/programs_contract.h"
#include "platform/automation/calling_convention.h"
#include "platform/automation/class_factory.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "tools/commands.h"
#include "tools/component_module.h"
#include "tools/registration_check.h"
#include "tools/result_names.h"
#include "tools/shown_text.h"
#include "tools/store_check.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

using RegistrationExport = HRESULT(KELVARON_STDCALL*)();

// Whether module serves the class Programs: its class object can be had.
bool ServesPrograms(HMODULE module) {
  const auto getClassObject =
      ProcAs<DllGetClassObjectFunction>(Modules().GetProcAddress(module, "DllGetClassObject"));
  if (getClassObject == nullptr) return false;
  IUnknown* factory = nullptr;
  if (FAILED(getClassObject(contract::CLSID_Programs, IID_IClassFactory,
                            reinterpret_cast<void**>(&factory))) ||
      factory == nullptr) {
    return false;
  }
  (void)factory->Release();
  return true;
}

// After an unregistration that gave S_OK: the path of another copy of the
// module that the class is still registered to, which unregistration leaves
// as it is; empty when there is none (or module is no server of Programs).
std::string RegisteredToAnotherCopy(HMODULE module) {
  if (!ServesPrograms(module)) return {};
  char fullPath[component_registration::kPathCapacity];
  if (FAILED(component_registration::ModuleFullPath(module, fullPath))) return {};
  char server[component_registration::kPathCapacity];
  component_registration::InprocServerIn(0, contract::CLSID_Programs, server,
                                         component_registration::kPathCapacity);
  const component_registration::NamedServer named =
      component_registration::WhomServerNames(server, fullPath);
  return named == component_registration::NamedServer::kAnotherCopy ||
                 named == component_registration::NamedServer::kGone
             ? std::string(server)
             : std::string();
}

bool IsUnregistration(const char* exportName) {
  return std::string(exportName) == "DllUnregisterServer";
}

int RunRegistrationExport(const char* exportName, const Arguments& arguments) {
  if (arguments.size() > 1 || (!arguments.empty() && arguments[0].rfind('-', 0) == 0)) {
    return UsageError("register and unregister take at most the path of a module");
  }
  const std::string path = arguments.empty() ? DefaultModule() : arguments[0];
  const std::string shownPath = ShownText(path, TextForm::kAnsi);
  HMODULE module = Modules().LoadLibraryA(path.c_str());
  if (module == nullptr) {
    std::fprintf(
        stderr, "kelvaron: cannot load the module %s: %s\n", shownPath.c_str(),
        DescribeResult(HRESULT_FROM_WIN32(static_cast<long>(Modules().GetLastError()))).c_str());
    return 2;
  }
  const auto call = ProcAs<RegistrationExport>(Modules().GetProcAddress(module, exportName));
  int status = 2;
  if (call == nullptr) {
    std::fprintf(stderr,
                 "kelvaron: %s exports no %s; it is not a component that registers itself\n",
                 shownPath.c_str(), exportName);
  } else {
    const HRESULT hr = call();
    const std::string keptFor =
        SUCCEEDED(hr) && IsUnregistration(exportName) ? RegisteredToAnotherCopy(module) : "";
    if (!keptFor.empty()) {
      // DllUnregisterServer gives S_OK whatever it left, as regsvr32 expects.
      std::fprintf(stderr, "kelvaron: %s in %s: left as it is: the class is registered to %s\n",
                   exportName, shownPath.c_str(), ShownText(keptFor, TextForm::kAnsi).c_str());
      status = 1;
    } else if (SUCCEEDED(hr)) {
      // The export's S_OK does not tell that every step was made.
      const std::string undone = IsUnregistration(exportName) ? UnregistrationLeftUndone(module)
                                                              : RegistrationLeftUndone(module);
      status = undone.empty() ? ExitStatusFor(hr) : 2;
      if (undone.empty()) {
        std::printf("kelvaron: %s in %s succeeded\n", exportName, shownPath.c_str());
      } else {
        std::fprintf(stderr, "kelvaron: %s in %s did not %s: %s; run it again\n",
                     IsUnregistration(exportName) ? "unregistration" : "registration",
                     shownPath.c_str(),
                     IsUnregistration(exportName) ? "remove everything" : "make every entry",
                     undone.c_str());
      }
    } else {
      // The registration's script tells only that a registry call failed
      // (DISP_E_EXCEPTION); the store says which failure it was.
      const std::string store = DescribeStoreProblem(true);
      std::fprintf(stderr, "kelvaron: %s in %s failed: %s%s%s\n", exportName, shownPath.c_str(),
                   DescribeResult(hr).c_str(), store.empty() ? "" : "; ", store.c_str());
      status = ExitStatusFor(hr);
    }
  }
  (void)Modules().FreeLibrary(module);
  return status;
}

}  // namespace

int RegisterCommand(const Arguments& arguments) {
  return RunRegistrationExport("DllRegisterServer", arguments);
}

int UnregisterCommand(const Arguments& arguments) {
  return RunRegistrationExport("DllUnregisterServer", arguments);
}

}  // namespace kelvaron::tools
