// The self-describing arrays of OLE Automation, declared with the platform's
// layout so that variants and type descriptions can point at them.
#pragma once

#include <cstddef>

#include "platform/automation/automation_types.h"

namespace kelvaron::platform {

struct SAFEARRAYBOUND {
  ULONG cElements;
  LONG lLbound;
};

struct SAFEARRAY {
  USHORT cDims;
  USHORT fFeatures;
  ULONG cbElements;
  ULONG cLocks;
  PVOID pvData;
  // cDims bounds, the rightmost dimension first.
  SAFEARRAYBOUND rgsabound[1];
};

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(SAFEARRAYBOUND) == 8);
static_assert(sizeof(SAFEARRAY) == 24);
static_assert(offsetof(SAFEARRAY, pvData) == 12);
#endif

}  // namespace kelvaron::platform
