// The ten methods of IPrograms2 (IPrograms's seven first) as the interface
// description declares them, in the platform's terms and with the 32-bit
// offsets of the library that the Linux module carries, for the tests to
// hold the reported functions against.
#pragma once

#include <vector>

#include "platform/automation/automation.h"

namespace kelvaron::runtime::test_support {

struct ExpectedParameter {
  const char* name;
  // The type's levels from the outermost in: {VT_PTR, VT_I4} for long*.
  std::vector<platform::VARTYPE> type;
  platform::USHORT flags;
};

struct ExpectedMethod {
  platform::MEMBERID memid;
  const char* name;
  platform::SHORT vtableOffset;
  std::vector<ExpectedParameter> params;
};

const std::vector<ExpectedMethod>& KelvaronMethods();

// The levels of a TYPEDESC chain.
std::vector<platform::VARTYPE> LevelsOf(const platform::TYPEDESC& type);

}  // namespace kelvaron::runtime::test_support
