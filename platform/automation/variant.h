// The variant of OLE Automation: a type tag and a value, with the platform's
// layout (16 bytes in 32-bit code, 24 in 64-bit code), so that a variant can
// pass between our code and the system's unchanged.
#pragma once

#include <cstddef>

#include "platform/automation/automation_types.h"
#include "platform/automation/safe_array.h"
#include "platform/automation/var_type.h"

namespace kelvaron::platform {

struct IUnknown;
struct IDispatch;
struct IRecordInfo;

struct VARIANT {
  union {
    struct {
      VARTYPE vt;
      WORD wReserved1;
      WORD wReserved2;
      WORD wReserved3;
      union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        BYTE* pbVal;
        SHORT* piVal;
        LONG* plVal;
        LONGLONG* pllVal;
        FLOAT* pfltVal;
        DOUBLE* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        CY* pcyVal;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        VARIANT* pvarVal;
        PVOID byref;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        DECIMAL* pdecVal;
        CHAR* pcVal;
        USHORT* puiVal;
        ULONG* pulVal;
        ULONGLONG* pullVal;
        INT* pintVal;
        UINT* puintVal;
        struct {
          PVOID pvRecord;
          IRecordInfo* pRecInfo;
        };
      };
    };
    // A decimal fills the whole variant but for its first two bytes, vt.
    DECIMAL decVal;
  };
};

// A variant passed as an argument.
using VARIANTARG = VARIANT;

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(VARIANT) == 16);
static_assert(alignof(VARIANT) == 8);
#elif defined(__x86_64__) || defined(_WIN64)
static_assert(sizeof(VARIANT) == 24);
#endif
static_assert(offsetof(VARIANT, vt) == 0);
static_assert(offsetof(VARIANT, lVal) == 8);
static_assert(offsetof(VARIANT, decVal) == 0);

}  // namespace kelvaron::platform
