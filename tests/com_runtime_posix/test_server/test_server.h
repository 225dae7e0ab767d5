// The small in-process server that the object-creation tests load: one
// class, whose objects answer one question, and the two exports that the
// system calls. It keeps count of its objects, of the references on its
// class object and of the locks on it, and may be unloaded only when all
// three are 0.
#pragma once

#include "platform/automation/calling_convention.h"
#include "platform/automation/guid.h"
#include "platform/automation/unknown.h"

namespace kelvaron::test_server {

using platform::CLSID;
using platform::IID;
using platform::LONG;

// {4B1D0E2A-5C3F-4A7E-9D61-0C2B8E7F1A01}
inline constexpr CLSID kTestClassId = {
    0x4B1D0E2A, 0x5C3F, 0x4A7E, {0x9D, 0x61, 0x0C, 0x2B, 0x8E, 0x7F, 0x1A, 0x01}};
// {4B1D0E2A-5C3F-4A7E-9D61-0C2B8E7F1A02}
inline constexpr IID IID_ITestAnswer = {
    0x4B1D0E2A, 0x5C3F, 0x4A7E, {0x9D, 0x61, 0x0C, 0x2B, 0x8E, 0x7F, 0x1A, 0x02}};

struct ITestAnswer : public platform::IUnknown {
  // Always 42.
  virtual LONG KELVARON_STDCALL Answer() = 0;
};

inline constexpr LONG kAnswer = 42;

}  // namespace kelvaron::test_server
