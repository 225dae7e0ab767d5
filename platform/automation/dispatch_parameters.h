// What IDispatch::Invoke takes and gives besides the member id: the
// arguments (last argument first, named ones before the rest) and the
// description of an exception raised by the call.
#pragma once

#include <cstddef>

#include "platform/automation/automation_types.h"
#include "platform/automation/calling_convention.h"
#include "platform/automation/variant.h"

namespace kelvaron::platform {

struct DISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

struct EXCEPINFO {
  WORD wCode;
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  PVOID pvReserved;
  // When set, the caller calls it to fill in the rest before reading it.
  HRESULT(KELVARON_STDCALL* pfnDeferredFillIn)(EXCEPINFO*);
  SCODE scode;
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(DISPPARAMS) == 16);
static_assert(sizeof(EXCEPINFO) == 32);
static_assert(offsetof(EXCEPINFO, dwHelpContext) == 16);
static_assert(offsetof(EXCEPINFO, scode) == 28);
#endif

}  // namespace kelvaron::platform
