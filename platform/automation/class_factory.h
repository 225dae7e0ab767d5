// IClassFactory, through which a server makes the objects of one class, with
// the platform's method order, and the two functions that an in-process
// server exports for the system: DllGetClassObject and DllCanUnloadNow.
#pragma once

#include "platform/automation/calling_convention.h"
#include "platform/automation/guid.h"
#include "platform/automation/unknown.h"

namespace kelvaron::platform {

// {00000001-0000-0000-C000-000000000046}
inline constexpr IID IID_IClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IClassFactory : public IUnknown {
  // A new object of the class, asked for riid; pUnkOuter is the controlling
  // object when the new one is to be aggregated (then riid must be IUnknown).
  virtual HRESULT KELVARON_STDCALL CreateInstance(IUnknown* pUnkOuter, const IID& riid,
                                                  void** ppvObject) = 0;
  // fLock TRUE keeps the server loaded until a matching FALSE.
  virtual HRESULT KELVARON_STDCALL LockServer(BOOL fLock) = 0;
};

// The exports of an in-process server, as the system calls them: the class
// object of rclsid asked for riid, and S_OK when nothing of the server is in
// use any more (S_FALSE otherwise), so that the system may unload it.
using DllGetClassObjectFunction = HRESULT(KELVARON_STDCALL*)(const CLSID& rclsid, const IID& riid,
                                                             void** ppv);
using DllCanUnloadNowFunction = HRESULT(KELVARON_STDCALL*)();

}  // namespace kelvaron::platform
