#include "server/shared_type_info.h"

#include "platform/allocator.h"
#include "platform/ansi_text.h"
#include "platform/automation/component_runtime.h"
#include "platform/automation/runtime_services.h"
#include "platform/constants.h"

namespace kelvaron::server {

using namespace kelvaron::platform;

SharedTypeInfo::SharedTypeInfo(const IID& interfaceId, const GUID& libraryId, WORD major,
                               WORD minor, TypeLibLoader loader, ModuleLibraryLoader ownLibrary)
    : InterfaceId(interfaceId),
      LibraryId(libraryId),
      MajorVersion(major),
      MinorVersion(minor),
      loader_(loader),
      ownLibrary_(ownLibrary) {}

HRESULT SharedTypeInfo::FindLibrary(LCID lcid, ITypeLib** library) {
  *library = nullptr;
  const HRESULT registered = loader_(LibraryId, MajorVersion, MinorVersion, lcid, library);
  if (registered != TYPE_E_LIBNOTREGISTERED || ownLibrary_ == nullptr) return registered;
  *library = nullptr;
  // Where the module's file cannot serve either, the registration is what
  // is missing, and its code says so.
  ITypeLib* own = nullptr;
  if (FAILED(ownLibrary_(&own)) || own == nullptr) return registered;
  *library = own;
  return S_OK;
}

HRESULT SharedTypeInfo::Load(LCID lcid) {
  if (Current() != nullptr) return S_OK;
  HRESULT result = S_OK;
  {
    CriticalSectionHold hold(Module().SharedDataLock);
    if (TypeInfo.load(std::memory_order_relaxed) == nullptr) {
      ITypeLib* library = nullptr;
      result = FindLibrary(lcid, &library);
      if (result >= 0) {
        ITypeInfo* info = nullptr;
        result = library->GetTypeInfoOfGuid(InterfaceId, &info);
        if (result >= 0) {
          ITypeInfo* chosen = info;
          void* second = nullptr;
          if (info->QueryInterface(IID_ITypeInfo2, &second) >= 0 && second != nullptr) {
            chosen = static_cast<ITypeInfo*>(second);
            info->Release();
          }
          BuildNameCache(chosen);
          TypeInfo.store(chosen, std::memory_order_release);
        }
        library->Release();
      }
    }
  }
  // Entered after every attempt; Discard is harmless when repeated.
  (void)Module().AddTermCallback(&SharedTypeInfo::Discard, reinterpret_cast<ULONG_PTR>(this));
  return result;
}

void SharedTypeInfo::BuildNameCache(ITypeInfo* info) {
  NameCache = nullptr;
  NameCount = 0;
  TYPEATTR* attributes = nullptr;
  if (info->GetTypeAttr(&attributes) < 0 || attributes == nullptr) return;
  const LONG functions = attributes->cFuncs;
  void* block = functions > 0 ? Memory().Allocate(sizeof(NameCacheEntry) * functions) : nullptr;
  // Without memory for the cache every name goes to the type information.
  if (block != nullptr) {
    NameCache = static_cast<NameCacheEntry*>(block);
    NameCount = functions;
    for (LONG j = 0; j < functions; ++j) {
      NameCacheEntry& entry = NameCache[j];
      // Blanked first, so that a function whose description or name cannot be had leaves a null
      // name, which the search skips and SysFreeString accepts.
      entry = NameCacheEntry{nullptr, 0, 0};
      FUNCDESC* description = nullptr;
      if (info->GetFuncDesc(static_cast<UINT>(j), &description) < 0 || description == nullptr) {
        continue;
      }
      BSTR name = nullptr;
      if (info->GetDocumentation(description->memid, &name, nullptr, nullptr, nullptr) >= 0 &&
          name != nullptr) {
        // The entry takes over the string, which Discard frees later.
        entry = NameCacheEntry{name, static_cast<LONG>(SysStringLen(name)), description->memid};
      } else {
        SysFreeString(name);
      }
      info->ReleaseFuncDesc(description);
    }
  }
  info->ReleaseTypeAttr(attributes);
}

HRESULT SharedTypeInfo::GetTypeInfo(LCID lcid, ITypeInfo** out) {
  if (out == nullptr) return E_POINTER;
  HRESULT result = S_OK;
  if (Current() == nullptr) result = Load(lcid);
  ITypeInfo* info = Current();
  *out = info;
  if (info == nullptr) return result;
  info->AddRef();
  return S_OK;
}

HRESULT SharedTypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) {
  // The count is a signed number: a negative one names no names, and would
  // give success with no id written. It is refused, as a client's missing
  // array is, before anything is loaded.
  if (static_cast<LONG>(count) < 0) return E_INVALIDARG;
  if (count > 0 && (names == nullptr || ids == nullptr)) return E_POINTER;
  HRESULT result = S_OK;
  if (Current() == nullptr) {
    result = Load(lcid);
    if (Current() == nullptr) return result;
  }
  ITypeInfo* info = Current();
  for (LONG i = 0; i < static_cast<LONG>(count); ++i) {
    const LONG length = lstrlenW(names[i]);
    bool found = false;
    for (LONG k = NameCount - 1; k >= 0 && !found; --k) {
      const NameCacheEntry& entry = NameCache[k];
      if (entry.MemberName == nullptr || entry.NameLength != length) continue;
      LONG unit = 0;
      while (unit < length && entry.MemberName[unit] == names[i][unit]) ++unit;
      if (unit == length) {
        ids[i] = entry.MemberId;
        found = true;
      }
    }
    if (found) continue;
    result = info->GetIDsOfNames(&names[i], 1, &ids[i]);
    if (result < 0) break;
  }
  return result;
}

HRESULT SharedTypeInfo::Invoke(void* instance, DISPID member, LCID lcid, WORD flags,
                               DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                               UINT* argumentError) {
  if (Current() == nullptr) {
    HRESULT loaded = Load(lcid);
    if (Current() == nullptr) return loaded;
  }
  // The call goes through the method table of instance, so that must be a pointer to the interface
  // described, IPrograms2.
  return Current()->Invoke(instance, member, flags, parameters, result, exception, argumentError);
}

void SharedTypeInfo::Discard(ULONG_PTR value) {
  auto* holder = reinterpret_cast<SharedTypeInfo*>(value);
  // The exchange leaves null behind and the cache fields are reset below, so a second run finds
  // nothing to free.
  ITypeInfo* info = holder->TypeInfo.exchange(nullptr, std::memory_order_acq_rel);
  if (info != nullptr) info->Release();
  if (holder->NameCache != nullptr) {
    for (LONG j = 0; j < holder->NameCount; ++j) SysFreeString(holder->NameCache[j].MemberName);
    Memory().Free(holder->NameCache);
  }
  holder->NameCache = nullptr;
  holder->NameCount = 0;
}

}  // namespace kelvaron::server
