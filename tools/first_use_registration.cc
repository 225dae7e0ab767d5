#include "tools/first_use_registration.h"

#include <cstdio>
#include <cstdlib>

#include "component_registration/module_paths.h"
#include "component_registration/other_view.h"
#include "contract/programs_contract.h"
#include "platform/automation/calling_convention.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "platform/unique_resource.h"
#include "tools/component_module.h"
#include "tools/console/result_names.h"
#include "tools/registration_check.h"
#include "tools/text/shown_text.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

using RegistrationExport = HRESULT(KELVARON_STDCALL*)();

struct FreeModule {
  void operator()(HMODULE module) const { (void)Modules().FreeLibrary(module); }
};
using LoadedModule = UniqueResource<HMODULE, FreeModule>;

// The variable that names another store than the user's default one, as
// the Linux registry reads it.
constexpr char kStoreVariable[] = "KELVARON_REGISTRY";

// Whether the store that the command would use may be made or written for
// a registration: the default store is made where it is missing (that is the
// user's first use), a store named by the variable only where its file is
// there (a mistyped name must not leave a new store behind).
bool StoreMayTakeRegistration() {
  const char* named = std::getenv(kStoreVariable);
  if (named != nullptr) {
    FileIdentity identity;
    if (*named == '\0' || Modules().IdentifyFile(named, &identity) != ERROR_SUCCESS) return false;
  }
  const char* place = nullptr;
  bool writable = false;
  // A store that cannot be opened or written is told by the store check
  // that follows.
  return Registry().CheckStore(&place, &writable) == ERROR_SUCCESS && writable;
}

std::string StorePlace() {
  const char* place = nullptr;
  (void)Registry().CheckStore(&place, nullptr);
  return place != nullptr && *place != '\0' ? "the store " + ShownText(place, TextForm::kAnsi)
                                            : std::string("the registry");
}

// Registers module at path and says how it went, once, on standard error;
// replaced names the registration's module file that was gone, if any.
void Register(const std::string& path, const std::string& replaced) {
  const std::string shownPath = ShownText(path, TextForm::kAnsi);
  const LoadedModule module(Modules().LoadLibraryA(path.c_str()));
  if (module.Get() == nullptr) {
    std::fprintf(
        stderr, "kelvaron: cannot load the installed module %s to register it: %s\n",
        shownPath.c_str(),
        DescribeResult(HRESULT_FROM_WIN32(static_cast<long>(Modules().GetLastError()))).c_str());
    return;
  }
  const auto call =
      ProcAs<RegistrationExport>(Modules().GetProcAddress(module.Get(), "DllRegisterServer"));
  if (call == nullptr) {
    std::fprintf(stderr, "kelvaron: the installed module %s exports no DllRegisterServer\n",
                 shownPath.c_str());
    return;
  }
  const HRESULT hr = call();
  // The export's S_OK does not tell that every entry was made.
  const std::string undone = SUCCEEDED(hr) ? RegistrationLeftUndone(module.Get()) : "";
  if (FAILED(hr) || !undone.empty()) {
    std::fprintf(stderr,
                 "kelvaron: could not register the installed module %s for this user (%s): "
                 "%s; 'kelvaron register' tries again\n",
                 shownPath.c_str(), StorePlace().c_str(),
                 FAILED(hr) ? DescribeResult(hr).c_str() : undone.c_str());
    return;
  }
  const std::string inPlaceOf =
      replaced.empty()
          ? ""
          : ", in place of " + ShownText(replaced, TextForm::kAnsi) + ", whose file is gone";
  std::fprintf(stderr, "kelvaron: registered %s for this user (%s)%s\n", shownPath.c_str(),
               StorePlace().c_str(), inPlaceOf.c_str());
}

}  // namespace

void RegisterOnFirstUse(const std::string& command) {
  if (command != "list" && command != "close") return;
  const std::string installed = InstalledModule();
  if (installed.empty() || !StoreMayTakeRegistration()) return;
  char server[component_registration::kPathCapacity];
  component_registration::InprocServerIn(0, contract::CLSID_Programs, server,
                                         component_registration::kPathCapacity);
  // A registration whose module file is gone serves no one, as
  // unregistration too holds; any other stays the user's choice.
  const component_registration::NamedServer named =
      component_registration::WhomServerNames(server, installed.c_str());
  if (named == component_registration::NamedServer::kNone) Register(installed, {});
  if (named == component_registration::NamedServer::kGone) Register(installed, server);
}

}  // namespace kelvaron::tools
