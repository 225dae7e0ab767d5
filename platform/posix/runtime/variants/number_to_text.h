// Numbers written as the platform's automation runtime writes them for
// locale 0: integers in decimal, doubles with 15 significant digits and
// floats with 7, in the shorter of the plain and the exponent form, as
// printf's %G writes them ("1.5", "1E+20", "1.23456789012346E+15", "1E-05"),
// but 0 without a sign, and "INF", "-INF", "NAN".
#pragma once

#include <cstdint>
#include <string>

namespace kelvaron::runtime {

std::u16string SignedToText(std::int64_t value);
std::u16string UnsignedToText(std::uint64_t value);
std::u16string DoubleToText(double value);
std::u16string FloatToText(float value);

}  // namespace kelvaron::runtime
