// IUnknown, the root of every interface, with the platform's method order:
// an object's pointer of this kind and the system's are interchangeable in
// 32-bit Windows code. Like the platform's, it has no virtual destructor,
// which would add slots to the method table.
#pragma once

#include "platform/automation/calling_convention.h"
#include "platform/automation/guid.h"

namespace kelvaron::platform {

// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
  virtual HRESULT KELVARON_STDCALL QueryInterface(const IID& riid, void** ppvObject) = 0;
  virtual ULONG KELVARON_STDCALL AddRef() = 0;
  virtual ULONG KELVARON_STDCALL Release() = 0;
};

}  // namespace kelvaron::platform
