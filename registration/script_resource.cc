#include "registration/script_resource.h"

#include <cstring>

#include "platform/allocator.h"
#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "registration/script_parser.h"

namespace kelvaron::registration {

using namespace platform;

namespace {

// Memory of the system's allocator, freed on every path.
class OwnedBytes {
 public:
  OwnedBytes() = default;
  ~OwnedBytes() { Memory().Free(bytes_); }
  OwnedBytes(const OwnedBytes&) = delete;
  OwnedBytes& operator=(const OwnedBytes&) = delete;
  char* Allocate(SIZE_T size) {
    Memory().Free(bytes_);
    bytes_ = static_cast<char*>(Memory().Allocate(size));
    return bytes_;
  }
  char* get() const { return bytes_; }

 private:
  char* bytes_ = nullptr;
};

// A module loaded as data, freed on every path.
class DataModule {
 public:
  DataModule() = default;
  ~DataModule() {
    if (module_ != nullptr) static_cast<void>(Modules().FreeLibrary(module_));
  }
  DataModule(const DataModule&) = delete;
  DataModule& operator=(const DataModule&) = delete;
  bool Load(LPCSTR path) {
    module_ = Modules().LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return module_ != nullptr;
  }
  HMODULE Get() const { return module_; }

 private:
  HMODULE module_ = nullptr;
};

// text in the ANSI code page, in out: S_OK, or E_OUTOFMEMORY.
HRESULT ToAnsi(LPCOLESTR text, OwnedBytes& out) {
  const int needed = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return E_INVALIDARG;
  if (out.Allocate(static_cast<SIZE_T>(needed)) == nullptr) return E_OUTOFMEMORY;
  if (WideCharToMultiByte(CP_ACP, 0, text, -1, out.get(), needed, nullptr, nullptr) <= 0) {
    return E_INVALIDARG;
  }
  out.get()[needed - 1] = '\0';
  return S_OK;
}

// The platform's last error as a result. A failure that left no error is
// still a failure.
HRESULT LastErrorResult() {
  const DWORD error = Modules().GetLastError();
  return error == 0 ? E_FAIL : HRESULT_FROM_WIN32(static_cast<long>(error));
}

}  // namespace

HRESULT RunScriptResource(ReplacementTable& replacements, LPCOLESTR modulePath, WORD resourceId,
                          LPCOLESTR resourceType, ScriptMode mode) {
  if (modulePath == nullptr || resourceType == nullptr) return E_INVALIDARG;
  OwnedBytes path, type;
  HRESULT hr = ToAnsi(modulePath, path);
  if (SUCCEEDED(hr)) hr = ToAnsi(resourceType, type);
  if (FAILED(hr)) return hr;

  DataModule module;
  if (!module.Load(path.get())) return LastErrorResult();
  HRSRC found = Modules().FindResourceA(module.Get(), IntResource(resourceId), type.get());
  if (found == nullptr) return LastErrorResult();
  HGLOBAL loaded = Modules().LoadResource(module.Get(), found);
  if (loaded == nullptr) return LastErrorResult();
  const DWORD size = Modules().SizeofResource(module.Get(), found);
  const auto* bytes = static_cast<const char*>(Modules().LockResource(loaded));
  if (bytes == nullptr && size != 0) return LastErrorResult();

  // The script ends at the resource's first NUL, or after its last byte.
  // Only the resource's own bytes are read: without a NUL among them the
  // text is a copy with one added.
  LPCSTR script = "";
  OwnedBytes copy;
  if (size != 0) {
    if (std::memchr(bytes, '\0', size) != nullptr) {
      script = bytes;
    } else {
      if (copy.Allocate(static_cast<SIZE_T>(size) + 1) == nullptr) return E_OUTOFMEMORY;
      std::memcpy(copy.get(), bytes, size);
      copy.get()[size] = '\0';
      script = copy.get();
    }
  }
  ScriptParser parser(replacements);
  return parser.RunScript(script, mode);
}

}  // namespace kelvaron::registration
