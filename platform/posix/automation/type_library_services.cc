// Type libraries through the runtime's own reader; paths are UTF-8.
#include "platform/type_library_services.h"

#include <string>

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/posix/runtime/runtime_entry_points.h"

namespace kelvaron::platform {

HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** library) {
  if (library == nullptr) return E_POINTER;
  *library = nullptr;
  if (file == nullptr) return E_INVALIDARG;
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, file, -1, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return E_INVALIDARG;
  std::string path(static_cast<std::size_t>(bytes), '\0');
  if (WideCharToMultiByte(CP_UTF8, 0, file, -1, path.data(), bytes, nullptr, nullptr) != bytes) {
    return E_INVALIDARG;
  }
  return runtime::KelvaronRuntimeLoadTypeLibFromFile(path.c_str(), library);
}

}  // namespace kelvaron::platform
