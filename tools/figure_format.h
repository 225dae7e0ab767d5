// How the list shows heap figures.
#pragma once

#include <string>

#include "platform/types.h"

namespace kelvaron::tools {

enum class Units { Human, Bytes, Kilobytes, Megabytes };

// The Flags value that selects a unit from the component.
platform::LONG FlagsFor(Units units);

// A figure that the component gave for those Flags, as text: bytes in
// B/KiB/MiB/GiB with one decimal for Human; the plain count for Bytes; the
// hundredths as a decimal for Kilobytes and Megabytes ("1.50").
std::string FormatFigure(platform::DWORD figure, Units units);

// A JSON string literal of UTF-8 text.
std::string JsonString(const std::string& utf8);

}  // namespace kelvaron::tools
