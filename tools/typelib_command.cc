#include <cstdio>
#include <string>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/type_library_services.h"
#include "tools/console/commands.h"
#include "tools/console/file_argument.h"
#include "tools/console/result_names.h"
#include "tools/text/shown_text.h"
#include "tools/type_library_printer.h"

namespace kelvaron::tools {

using namespace platform;

int TypelibCommand(const Arguments& arguments) {
  if (arguments.size() != 1)
    return UsageError("typelib", "typelib takes the path of a module or .tlb file");
  const std::string& path = arguments[0];
  // The platform's loader tells only that no library came; the reason a file
  // cannot be read at all is the system's.
  std::string unreadable;
  if (!FileArgumentReadable(path, unreadable)) {
    std::fprintf(stderr, "kelvaron: %s\n", unreadable.c_str());
    return 2;
  }
  const int units = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
  std::vector<OLECHAR> widePath(static_cast<std::size_t>(units > 0 ? units : 1), 0);
  if (units <= 0 ||
      MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, widePath.data(), units) != units) {
    std::fprintf(stderr, "kelvaron: the path cannot be converted: %s\n",
                 ShownText(path, TextForm::kAnsi).c_str());
    return 2;
  }
  ITypeLib* library = nullptr;
  HRESULT hr = LoadTypeLib(widePath.data(), &library);
  if (FAILED(hr)) {
    std::fprintf(stderr, "kelvaron: no type library could be loaded from %s: %s\n",
                 ShownText(path, TextForm::kAnsi).c_str(), DescribeResult(hr).c_str());
    return ExitStatusFor(hr);
  }
  const std::string report = DescribeTypeLibrary(*library, hr);
  library->Release();
  if (FAILED(hr)) {
    std::fprintf(stderr, "kelvaron: the library's attributes cannot be read: %s\n",
                 DescribeResult(hr).c_str());
    return ExitStatusFor(hr);
  }
  std::fputs(report.c_str(), stdout);
  return 0;
}

}  // namespace kelvaron::tools
