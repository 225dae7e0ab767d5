#include "tools/component_module.h"

#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/automation/class_factory.h"
#include "platform/automation/component_runtime.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "platform/type_library_services.h"
#include "server/programs_interface.h"
#include "tools/result_names.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

#if defined(_WIN32)
constexpr char kModuleName[] = "Kelvaron.DLL";
constexpr char kSeparators[] = "\\/";
#else
constexpr char kModuleName[] = "Kelvaron.so";
constexpr char kSeparators[] = "/";
#endif

// The UTF-16 form of ANSI text; empty when it cannot be converted.
std::vector<OLECHAR> WideOf(const std::string& ansi) {
  const int units = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
  if (units <= 0) return {};
  std::vector<OLECHAR> wide(static_cast<std::size_t>(units));
  if (MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide.data(), units) != units) return {};
  return wide;
}

// The full path of a loaded module; empty when it cannot be had whole.
std::string PathOf(HMODULE module) {
  std::vector<char> path(4096);
  const DWORD length =
      Modules().GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return {};
  return std::string(path.data(), length);
}

// Gives back a class object's reference on every path.
class ReleasedAtEnd {
 public:
  explicit ReleasedAtEnd(IUnknown* object) : object_(object) {}
  ~ReleasedAtEnd() {
    if (object_ != nullptr) object_->Release();
  }
  ReleasedAtEnd(const ReleasedAtEnd&) = delete;
  ReleasedAtEnd& operator=(const ReleasedAtEnd&) = delete;

 private:
  IUnknown* object_;
};

}  // namespace

std::string ModuleBesideCommand() {
  const std::string command = PathOf(nullptr);
  const std::size_t slash = command.find_last_of(kSeparators);
  if (slash == std::string::npos) return kModuleName;
  return command.substr(0, slash + 1) + kModuleName;
}

ComponentModule::~ComponentModule() {
  if (module_ != nullptr) (void)Modules().FreeLibrary(module_);
}

bool ComponentModule::Load(const std::string& path, std::string& failure) {
  module_ = Modules().LoadLibraryA(path.c_str());
  if (module_ == nullptr) {
    failure = "cannot load the component module " + path + ": " +
              DescribeResult(HRESULT_FROM_WIN32(Modules().GetLastError()));
    return false;
  }
  path_ = PathOf(module_);
  if (path_.empty()) path_ = path;
  return true;
}

bool ComponentModule::RegisterTypeLibrary(std::string& failure) {
  const std::vector<OLECHAR> path = WideOf(path_);
  if (path.empty()) {
    failure = "the module's path cannot be converted: " + path_;
    return false;
  }
  ITypeLib* library = nullptr;
  HRESULT hr = LoadTypeLib(path.data(), &library);
  if (SUCCEEDED(hr)) {
    hr = RegisterTypeLib(library, path.data(), nullptr);
    library->Release();
  }
  if (FAILED(hr)) {
    failure = "cannot register the type library of " + path_ + ": " + DescribeResult(hr);
    return false;
  }
  return true;
}

IDispatch* ComponentModule::CreateObject(std::string& failure) {
  const auto getClassObject =
      ProcAs<DllGetClassObjectFunction>(Modules().GetProcAddress(module_, "DllGetClassObject"));
  if (getClassObject == nullptr) {
    failure = path_ + " exports no DllGetClassObject";
    return nullptr;
  }
  void* out = nullptr;
  HRESULT hr = getClassObject(server::CLSID_Programs, IID_IClassFactory, &out);
  if (FAILED(hr) || out == nullptr) {
    failure = "DllGetClassObject: " + DescribeResult(FAILED(hr) ? hr : E_POINTER);
    return nullptr;
  }
  auto* factory = static_cast<IClassFactory*>(out);
  ReleasedAtEnd factoryReference(factory);
  out = nullptr;
  hr = factory->CreateInstance(nullptr, IID_IDispatch, &out);
  if (FAILED(hr) || out == nullptr) {
    failure = "CreateInstance: " + DescribeResult(FAILED(hr) ? hr : E_POINTER);
    return nullptr;
  }
  return static_cast<IDispatch*>(out);
}

}  // namespace kelvaron::tools
