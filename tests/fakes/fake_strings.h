// Automation strings in the platform's layout (a 4-byte byte length before
// the text, a NUL after it) that can be made to fail and that count the
// strings still alive.
#pragma once

#include <set>
#include <string>

#include "platform/automation_strings.h"

namespace kelvaron::fakes {

using namespace kelvaron::platform;

class FakeStrings : public AutomationStrings {
 public:
  bool failAllocations = false;
  int Alive() const { return static_cast<int>(live_.size()); }

  BSTR SysAllocString(LPCOLESTR text) override;
  UINT SysStringLen(BSTR text) override;
  void SysFreeString(BSTR text) override;

 private:
  std::set<BSTR> live_;
};

// A string of the test's own, for arguments: owns its text, may hold NULs.
class TestBstr {
 public:
  explicit TestBstr(std::u16string text);
  BSTR Get() { return reinterpret_cast<BSTR>(storage_.data() + 2); }

 private:
  std::u16string storage_;
};

// The UTF-8 form of length units of text, an unpaired surrogate as U+FFFD.
std::string Utf8(BSTR text, UINT length);

}  // namespace kelvaron::fakes
