#include "tools/programs_session.h"

#include "platform/automation/automation_results.h"
#include "tools/result_names.h"

namespace kelvaron::tools {

std::string DescribeCallFailure(platform::HRESULT hr) {
  std::string text = DescribeResult(hr);
#if !defined(_WIN32)
  // The command registered the type library into its registry a moment
  // ago; the component misses it only when the two cannot share a store.
  if (hr == platform::TYPE_E_LIBNOTREGISTERED) {
    text +=
        "; the component could not find its type library: the command and the component share "
        "the registry only through a store file, so KELVARON_REGISTRY must name a file, not "
        ":memory:";
  }
#endif
  return text;
}

bool TakeModuleOption(Arguments& arguments, std::string& module, std::string& error) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] != "--module") continue;
    if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
      error = "--module needs the path of the component module";
      return false;
    }
    if (!module.empty()) {
      error = "--module is given more than once";
      return false;
    }
    module = arguments[i + 1];
    arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(i),
                    arguments.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    --i;
  }
  return true;
}

bool ProgramsSession::Open(const std::string& modulePath, std::string& failure) {
  const std::string path = modulePath.empty() ? ModuleBesideCommand() : modulePath;
  if (!module_.Load(path, failure)) return false;
  platform::IDispatch* object = module_.CreateObject(failure);
  if (object == nullptr) return false;
  programs_ = std::make_unique<LateBoundPrograms>(object);
  // Before the first late-bound call, which needs the type library.
  return module_.RegisterTypeLibrary(failure);
}

}  // namespace kelvaron::tools
