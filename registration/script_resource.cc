#include "registration/script_resource.h"

#include <cstring>

#include "platform/allocator.h"
#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/scoped_handles.h"
#include "platform/services.h"
#include "platform/unique_resource.h"
#include "registration/script_parser.h"

namespace kelvaron::registration {

using namespace platform;

namespace {

struct FreeDataModule {
  void operator()(HMODULE module) const { static_cast<void>(Modules().FreeLibrary(module)); }
};

// A module loaded as data, freed on every path.
using DataModule = UniqueResource<HMODULE, FreeDataModule>;

// text in the ANSI code page, in out: S_OK, or E_OUTOFMEMORY.
HRESULT ToAnsi(LPCOLESTR text, MemoryBlock<char>& out) {
  const int needed = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return E_INVALIDARG;
  out.Reset(static_cast<char*>(Memory().Allocate(static_cast<SIZE_T>(needed))));
  if (!out) return E_OUTOFMEMORY;
  if (WideCharToMultiByte(CP_ACP, 0, text, -1, out.Get(), needed, nullptr, nullptr) <= 0) {
    return E_INVALIDARG;
  }
  out.Get()[needed - 1] = '\0';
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
                          LPCOLESTR resourceType, ScriptMode mode, const RemovalScope* scope) {
  if (modulePath == nullptr || resourceType == nullptr) return E_INVALIDARG;
  MemoryBlock<char> path, type;
  HRESULT hr = ToAnsi(modulePath, path);
  if (SUCCEEDED(hr)) hr = ToAnsi(resourceType, type);
  if (FAILED(hr)) return hr;

  const DataModule module(Modules().LoadLibraryExA(path.Get(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!module) return LastErrorResult();
  HRSRC found = Modules().FindResourceA(module.Get(), IntResource(resourceId), type.Get());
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
  MemoryBlock<char> copy;
  if (size != 0) {
    if (std::memchr(bytes, '\0', size) != nullptr) {
      script = bytes;
    } else {
      copy.Reset(static_cast<char*>(Memory().Allocate(static_cast<SIZE_T>(size) + 1)));
      if (!copy) return E_OUTOFMEMORY;
      std::memcpy(copy.Get(), bytes, size);
      copy.Get()[size] = '\0';
      script = copy.Get();
    }
  }
  ScriptParser parser(replacements);
  parser.SetRemovalScope(scope);
  return parser.RunScript(script, mode);
}

}  // namespace kelvaron::registration
