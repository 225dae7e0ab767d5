// The component's own identifiers and its dual interfaces: IPrograms, the
// IDispatch slots followed by the seven methods, and IPrograms2, which adds
// three after them; in the order of the type library, with the platform's
// calling convention.
#pragma once

#include "platform/automation/dispatch.h"
#include "platform/automation/guid.h"

namespace kelvaron::server {

using platform::BSTR;
using platform::HRESULT;
using platform::IID;
using platform::IUnknown;
using platform::LONG;

// {3F6B2A1C-7C41-4E9D-A5B2-6D18C0E4F7A3}
inline constexpr platform::IID IID_IPrograms = {
    0x3F6B2A1C, 0x7C41, 0x4E9D, {0xA5, 0xB2, 0x6D, 0x18, 0xC0, 0xE4, 0xF7, 0xA3}};
// {3F6B2A1E-7C41-4E9D-A5B2-6D18C0E4F7A3}
inline constexpr platform::IID IID_IPrograms2 = {
    0x3F6B2A1E, 0x7C41, 0x4E9D, {0xA5, 0xB2, 0x6D, 0x18, 0xC0, 0xE4, 0xF7, 0xA3}};
// {3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}
inline constexpr platform::CLSID CLSID_Programs = {
    0x3F6B2A1D, 0x7C41, 0x4E9D, {0xA5, 0xB2, 0x6D, 0x18, 0xC0, 0xE4, 0xF7, 0xA3}};
// {3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}
inline constexpr platform::GUID LIBID_KELVARONLib = {
    0x3F6B2A10, 0x7C41, 0x4E9D, {0xA5, 0xB2, 0x6D, 0x18, 0xC0, 0xE4, 0xF7, 0xA3}};

struct IPrograms : public platform::IDispatch {
  virtual HRESULT KELVARON_STDCALL GetNumberOfItems(LONG* Count) = 0;
  virtual HRESULT KELVARON_STDCALL GetItemKelvaron(LONG Index, LONG Flags, LONG* Usage) = 0;
  virtual HRESULT KELVARON_STDCALL Refresh() = 0;
  virtual HRESULT KELVARON_STDCALL GetName(LONG Index, BSTR* Name) = 0;
  virtual HRESULT KELVARON_STDCALL GetItemMemAvail(LONG Index, LONG Flags, LONG* Alloc) = 0;
  virtual HRESULT KELVARON_STDCALL TerminateProgram(BSTR Name) = 0;
  virtual HRESULT KELVARON_STDCALL SetInteraction(BSTR Interaction) = 0;
};

// The process id and the two heap figures in bytes, exact up to 2^53.
struct IPrograms2 : public IPrograms {
  virtual HRESULT KELVARON_STDCALL GetItemProcessId(LONG Index, LONG* ProcessId) = 0;
  virtual HRESULT KELVARON_STDCALL GetItemUsedBytes(LONG Index, double* Bytes) = 0;
  virtual HRESULT KELVARON_STDCALL GetItemTotalBytes(LONG Index, double* Bytes) = 0;
};

}  // namespace kelvaron::server
