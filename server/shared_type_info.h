// The type information of IPrograms2, shared by every Programs object of the
// process: loaded from the registered type library on first use (from the
// module's own file where no registered version will do), with a cache of
// the member names for exact-match look-ups, and released at termination
// through the module's term callbacks.
#pragma once

#include <atomic>

#include "platform/automation/type_info.h"
#include "platform/automation/type_library.h"
#include "platform/types.h"
#include "server/server_module.h"

namespace kelvaron::server {

using platform::BSTR;
using platform::DISPID;
using platform::DISPPARAMS;
using platform::EXCEPINFO;
using platform::ITypeInfo;
using platform::ITypeLib;
using platform::LCID;
using platform::LPOLESTR;
using platform::UINT;
using platform::VARIANT;
using platform::WORD;

// One function of the type information. An entry whose description or name
// could not be had keeps MemberName none and never matches.
struct NameCacheEntry {
  BSTR MemberName;
  LONG NameLength;
  DISPID MemberId;
};

// How the registered type library is found: LoadRegTypeLib's form.
using TypeLibLoader = HRESULT (*)(const GUID& library, WORD major, WORD minor, LCID lcid,
                                  ITypeLib** out);
// How the library that the module itself carries is loaded, where none of
// the version asked for is registered: a module upgraded in place, whose
// file is newer than its registration. S_OK with one reference in *out.
using ModuleLibraryLoader = HRESULT (*)(ITypeLib** out);

class SharedTypeInfo {
 public:
  // ownLibrary none: a library that is not registered is a failure.
  SharedTypeInfo(const IID& interfaceId, const GUID& libraryId, WORD major, WORD minor,
                 TypeLibLoader loader, ModuleLibraryLoader ownLibrary = nullptr);
  SharedTypeInfo(const SharedTypeInfo&) = delete;
  SharedTypeInfo& operator=(const SharedTypeInfo&) = delete;

  HRESULT Load(LCID lcid);
  // The type information with one more reference; E_POINTER for no out.
  HRESULT GetTypeInfo(LCID lcid, ITypeInfo** out);
  // The member ids of count names; E_POINTER when count is above 0 and
  // either array is missing.
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, LCID lcid, DISPID* ids);
  // Hands the call to the type information with instance as the object.
  HRESULT Invoke(void* instance, DISPID member, LCID lcid, WORD flags, DISPPARAMS* parameters,
                 VARIANT* result, EXCEPINFO* exception, UINT* argumentError);

  // The term callback: releases what a load left; harmless on an empty
  // holder, so it may run once per load attempt.
  static void Discard(ULONG_PTR holder);

  bool Loaded() const { return TypeInfo.load(std::memory_order_acquire) != nullptr; }
  LONG CachedNames() const { return NameCount; }

 private:
  void BuildNameCache(ITypeInfo* info);
  // The registered library; where it gives TYPE_E_LIBNOTREGISTERED, the
  // module's own, else that code. Every other failure unchanged.
  HRESULT FindLibrary(LCID lcid, ITypeLib** library);
  // The loaded type information, or none (read with acquire).
  ITypeInfo* Current() const { return TypeInfo.load(std::memory_order_acquire); }

  const IID& InterfaceId;
  const GUID& LibraryId;
  WORD MajorVersion;
  WORD MinorVersion;
  TypeLibLoader loader_;
  ModuleLibraryLoader ownLibrary_;
  // Stored with release only after the cache is complete, so that a thread
  // that sees it set reads the finished NameCache and NameCount.
  std::atomic<ITypeInfo*> TypeInfo{nullptr};
  NameCacheEntry* NameCache = nullptr;
  LONG NameCount = 0;
};

// The process's one holder, for IPrograms2 of KELVARONLib 1.1. It lies above
// the frame, with the module's class table, since the module's own library
// is found as registration finds it.
SharedTypeInfo& TypeInformation();

}  // namespace kelvaron::server
