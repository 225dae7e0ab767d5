#include "tools/list/programs_session.h"

#include "component_registration/module_paths.h"
#include "component_registration/other_view.h"
#include "contract/programs_contract.h"
#include "platform/automation/automation_results.h"
#include "platform/automation/component_runtime.h"
#include "platform/automation/dispatch.h"
#include "platform/constants.h"
#include "platform/system_kind.h"
#include "tools/console/file_argument.h"
#include "tools/console/result_names.h"
#include "tools/registry/store_check.h"
#include "tools/text/shown_text.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

// Windows registers a module with its own regsvr32; elsewhere the command
// registers it into our store.
constexpr const char* kHowToRegister =
    kWindowsSystem
        ? "register it with: regsvr32 Kelvaron.DLL"
        : "register it with: kelvaron register (the module beside the command) or kelvaron "
          "register MODULE; the registry is the store that KELVARON_REGISTRY or the default names";

// For a class whose module cannot be found: "; the module file that it is
// registered to, PATH, cannot be opened: reason", or what else the
// registration says; empty when it names none.
std::string MissingModule(const CLSID& classId) {
  char server[component_registration::kPathCapacity];
  component_registration::InprocServerIn(0, classId, server, component_registration::kPathCapacity);
  if (server[0] == '\0') return "; its registration names no module file";
  std::string reason;
  if (FileArgumentReadable(server, reason)) {
    return "; the module file that it is registered to, " + ShownText(server, TextForm::kAnsi) +
           ", is there but cannot be loaded";
  }
  return "; the module file that it is registered to cannot be opened: " + reason;
}

}  // namespace

std::string DescribeCallFailure(HRESULT hr) {
  std::string text = DescribeResult(hr);
  if (hr == TYPE_E_LIBNOTREGISTERED) {
    text += "; the component's type library is not registered: " + std::string(kHowToRegister);
  }
  return text;
}

ProgramsSession::ProgramsSession() { joined_ = SUCCEEDED(CoInitialize()); }

ProgramsSession::~ProgramsSession() {
  // The object goes before the thread leaves the runtime, which may unload
  // the module that holds its code.
  programs_.reset();
  if (joined_) CoUninitialize();
}

bool ProgramsSession::Open(std::string& failure) {
  CLSID classId{};
  HRESULT hr = CLSIDFromProgID(contract::kProgIdUtf16.data(), &classId);
  if (FAILED(hr)) {
    // A registry that cannot be read says nothing of what is registered.
    failure = DescribeStoreProblem(false);
    if (failure.empty() && hr == REGDB_E_READREGDB) {
      failure = "the registry cannot be read: " + DescribeResult(hr);
    }
    if (failure.empty()) {
      const std::string store = StoreInUse();
      failure = "\"Kelvaron.Programs\" is not registered" + (store.empty() ? "" : " in " + store) +
                " (" + DescribeResult(hr) + "); " + kHowToRegister;
    }
    return false;
  }
  void* object = nullptr;
  hr = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &object);
  if (FAILED(hr) || object == nullptr) {
    failure = "cannot make \"Kelvaron.Programs\": " + DescribeResult(FAILED(hr) ? hr : E_POINTER);
    if (hr == CO_E_DLLNOTFOUND) failure += MissingModule(classId);
    if (hr == REGDB_E_CLASSNOTREG || hr == CO_E_DLLNOTFOUND)
      failure += "; " + std::string(kHowToRegister);
    return false;
  }
  programs_ = std::make_unique<LateBoundPrograms>(static_cast<IDispatch*>(object));
  return true;
}

}  // namespace kelvaron::tools
