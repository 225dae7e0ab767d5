#include "platform/posix/runtime/type_objects/type_library_loader.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/automation/automation_results.h"
#include "platform/byte_view.h"
#include "platform/constants.h"
#include "platform/posix/runtime/common/guarded_call.h"
#include "platform/posix/runtime/type_objects/library_file.h"
#include "platform/posix/runtime/type_objects/type_library_object.h"
#include "platform/posix/runtime/typelib_file/msft_library_reader.h"

namespace kelvaron::runtime {
namespace {

using platform::BYTE;
using platform::E_INVALIDARG;
using platform::FAILED;
using platform::S_OK;
using platform::TYPE_E_UNSUPFORMAT;

}  // namespace

HRESULT LoadTypeLibFromMemory(const BYTE* data, platform::SIZE_T size, platform::ITypeLib** out) {
  if (out == nullptr || (data == nullptr && size != 0)) return E_INVALIDARG;
  *out = nullptr;
  // SLTG is the other type library format; it gets its own result before the MSFT reader is tried.
  if (size >= 4 && std::memcmp(data, "SLTG", 4) == 0) return TYPE_E_UNSUPFORMAT;
  return CatchingOutOfMemory([&] {
    auto model = std::make_shared<LibraryModel>();
    // The model is handed on only after a complete read, so a half-filled one never reaches a
    // caller.
    HRESULT hr = ReadMsftLibrary(ByteView(data, size), model.get());
    if (FAILED(hr)) return hr;
    *out = TypeLibraryObject::Create(std::move(model));
    return S_OK;
  });
}

HRESULT LoadTypeLibFromFile(const char* path, platform::ITypeLib** out) {
  if (out == nullptr || path == nullptr) return E_INVALIDARG;
  *out = nullptr;
  return CatchingOutOfMemory([&] {
    std::vector<BYTE> bytes;
    const HRESULT hr = ReadLibraryFile(path, &bytes);
    if (FAILED(hr)) return hr;
    return LoadTypeLibFromMemory(bytes.data(), bytes.size(), out);
  });
}

}  // namespace kelvaron::runtime
