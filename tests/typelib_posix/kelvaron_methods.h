// The seven methods of IPrograms as the interface description declares
// them, for the tests to hold the reported functions against.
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
