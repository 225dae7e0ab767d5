// The BOOL results of the platform's calls. constants.h names no TRUE and
// FALSE, so the backend spells them here.
#pragma once

#include "platform/types.h"

namespace kelvaron::platform::posix {

constexpr BOOL kFalse = 0;
constexpr BOOL kTrue = 1;

constexpr BOOL ToBool(bool value) { return value ? kTrue : kFalse; }

}  // namespace kelvaron::platform::posix
