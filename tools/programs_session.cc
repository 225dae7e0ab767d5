#include "tools/programs_session.h"

#include "contract/programs_contract.h"
#include "platform/automation/automation_results.h"
#include "platform/automation/component_runtime.h"
#include "platform/automation/dispatch.h"
#include "platform/constants.h"
#include "tools/result_names.h"
#include "tools/store_check.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

#if defined(_WIN32)
constexpr char kHowToRegister[] = "register it with: regsvr32 Kelvaron.DLL";
#else
constexpr char kHowToRegister[] =
    "register it with: kelvaron register (the module beside the command) or kelvaron register "
    "MODULE; the registry is the store that KELVARON_REGISTRY or the default names";
#endif

}  // namespace

std::string DescribeCallFailure(HRESULT hr) {
  std::string text = DescribeResult(hr);
  if (hr == TYPE_E_LIBNOTREGISTERED) {
    text += "; the component's type library is not registered: " + std::string(kHowToRegister);
  }
  return text;
}

// The result is remembered because only a successful CoInitialize, S_FALSE included, may be
// balanced by CoUninitialize.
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
      failure =
          "\"Kelvaron.Programs\" is not registered (" + DescribeResult(hr) + "); " + kHowToRegister;
    }
    return false;
  }
  void* object = nullptr;
  hr = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &object);
  if (FAILED(hr) || object == nullptr) {
    failure = "cannot make \"Kelvaron.Programs\": " + DescribeResult(FAILED(hr) ? hr : E_POINTER);
    if (hr == REGDB_E_CLASSNOTREG || hr == CO_E_DLLNOTFOUND)
      failure += "; " + std::string(kHowToRegister);
    return false;
  }
  programs_ = std::make_unique<LateBoundPrograms>(static_cast<IDispatch*>(object));
  return true;
}

}  // namespace kelvaron::tools
