#include "platform/posix/runtime/variants/number_to_text.h"

#include <charconv>
#include <cmath>

namespace kelvaron::runtime {
namespace {

std::u16string Widen(const char* begin, const char* end) {
  std::u16string text;
  text.reserve(static_cast<std::size_t>(end - begin));
  for (const char* c = begin; c != end; ++c) {
    // The exponent's letter is upper case, as with %G.
    text.push_back(*c == 'e' ? u'E' : static_cast<char16_t>(*c));
  }
  return text;
}

std::u16string RealToText(double value, int precision) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
  if (value == 0) return u"0";
  // Room for the sign, the digits, the point and the exponent.
  char buffer[48];
  // The general form of to_chars is that of printf's %G, in the C locale.
  auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
  if (error != std::errc()) return u"";
  return Widen(buffer, end);
}

}  // namespace

std::u16string SignedToText(std::int64_t value) {
  char buffer[24];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? Widen(buffer, end) : u"";
}

std::u16string UnsignedToText(std::uint64_t value) {
  char buffer[24];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? Widen(buffer, end) : u"";
}

std::u16string DoubleToText(double value) { return RealToText(value, 15); }

std::u16string FloatToText(float value) { return RealToText(value, 7); }

}  // namespace kelvaron::runtime
