// The reading of numbers in text: a loop over the leading signs, the digits
// and exponent (or the &H / &O digits), then the trailing signs.
#include <algorithm>

#include "platform/posix/runtime/variants/number_text.h"

namespace kelvaron::runtime {
namespace {

using platform::OLECHAR;

// Larger exponents than this are no different in effect: every result has
// overflowed, or is 0, long before.
constexpr std::int64_t kExponentLimit = 100'000'000;

// The characters taken for blanks around a number: the Unicode white space
// but for the information separators U+001C to U+001F.
bool IsBlank(OLECHAR c) {
  return (c >= 0x9 && c <= 0xD) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool IsDigit(OLECHAR c) { return c >= u'0' && c <= u'9'; }

int DigitValue(OLECHAR c, int base) {
  int value = -1;
  if (c >= u'0' && c <= u'9') value = c - u'0';
  if (c >= u'a' && c <= u'f') value = c - u'a' + 10;
  if (c >= u'A' && c <= u'F') value = c - u'A' + 10;
  return value < base ? value : -1;
}

class Reader {
 public:
  Reader(const OLECHAR* text, std::size_t length, NumberText* number)
      : at_(text), end_(text + length), number_(number) {
    // The text ends at its first NUL, as the platform reads it.
    end_ = std::find(at_, end_, u'\0');
  }

  bool Read() {
    ReadLeading();
    bool read = IsHexOrOctalMark() ? ReadHexOrOctal() : ReadDecimal();
    return read && ReadTrailing();
  }

 private:
  bool AtEnd() const { return at_ == end_; }
  OLECHAR Peek() const { return *at_; }

  // Blanks and at most one each of +, -, ( and $, in any order.
  void ReadLeading() {
    for (; !AtEnd(); ++at_) {
      OLECHAR c = Peek();
      if (IsBlank(c)) continue;
      if (c == u'+' && !plus_) {
        plus_ = true;
      } else if (c == u'-' && !minus_) {
        minus_ = true;
      } else if (c == u'(' && !parenthesis_) {
        parenthesis_ = true;
      } else if (c == u'$' && !currency_) {
        currency_ = true;
      } else {
        return;
      }
    }
  }

  // &H or &O, which a currency sign rules out.
  bool IsHexOrOctalMark() const {
    if (currency_ || end_ - at_ < 2 || at_[0] != u'&') return false;
    OLECHAR mark = at_[1];
    return mark == u'h' || mark == u'H' || mark == u'o' || mark == u'O';
  }

  bool ReadHexOrOctal() {
    const int base = (at_[1] == u'h' || at_[1] == u'H') ? 16 : 8;
    at_ += 2;
    number_->hexOrOctal = true;
    bool any = false;
    for (; !AtEnd(); ++at_) {
      const int digit = DigitValue(Peek(), base);
      if (digit < 0) break;
      any = true;
      std::uint64_t& value = number_->integer;
      if (value > (UINT64_MAX - static_cast<unsigned>(digit)) / static_cast<unsigned>(base)) {
        number_->integerTooBig = true;
      }
      value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    trailingCurrencyAndSeparators_ = false;
    return any;
  }

  // Digits with thousands separators (after a digit or the point) and at
  // most one decimal point, then perhaps an exponent.
  bool ReadDecimal() {
    bool any = false;
    bool point = false;
    for (; !AtEnd(); ++at_) {
      OLECHAR c = Peek();
      if (IsDigit(c)) {
        AddDigit(static_cast<std::uint8_t>(c - u'0'), point);
        any = true;
      } else if (c == u',' && (any || point)) {
        continue;
      } else if (c == u'.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    if (!any) return false;
    return AtEnd() || (Peek() != u'e' && Peek() != u'E') || currency_ || ReadExponent();
  }

  void AddDigit(std::uint8_t digit, bool afterPoint) {
    NumberText& n = *number_;
    if (n.digitCount == 0 && digit == 0) {
      // A leading zero only moves the point.
      if (afterPoint) --n.exponent;
      return;
    }
    if (n.digitCount < NumberText::kMaxDigits) {
      n.digits[static_cast<std::size_t>(n.digitCount++)] = digit;
      if (afterPoint) --n.exponent;
      return;
    }
    // A digit past those kept: before the point it still moves the others up.
    if (!afterPoint) ++n.exponent;
    if (digit != 0) n.sticky = true;
  }

  // e or E, signs (the last minus counts), then at least one digit.
  bool ReadExponent() {
    ++at_;
    bool negative = false;
    for (; !AtEnd() && (Peek() == u'+' || Peek() == u'-'); ++at_) {
      if (Peek() == u'-') negative = true;
    }
    std::int64_t value = 0;
    bool any = false;
    for (; !AtEnd() && IsDigit(Peek()); ++at_) {
      any = true;
      value = std::min(value * 10 + (Peek() - u'0'), kExponentLimit);
    }
    number_->exponent += negative ? -value : value;
    return any;
  }

  // Blanks, a + or - that was not already before the number, a closing
  // parenthesis for an opening one, and after decimal digits currency signs
  // and thousands separators.
  bool ReadTrailing() {
    bool trailingMinus = false;
    bool closed = false;
    for (; !AtEnd(); ++at_) {
      OLECHAR c = Peek();
      if (IsBlank(c)) continue;
      if (c == u'+' && !plus_) continue;
      if (c == u'-' && !minus_) {
        trailingMinus = true;
      } else if (c == u')' && parenthesis_) {
        closed = true;
      } else if ((c == u'$' || c == u',') && trailingCurrencyAndSeparators_) {
        continue;
      } else {
        return false;
      }
    }
    const bool minus = minus_ || trailingMinus;
    if (parenthesis_ && !closed && !minus) return false;
    number_->negative = minus || parenthesis_;
    return true;
  }

  const OLECHAR* at_;
  const OLECHAR* end_;
  NumberText* number_;
  bool plus_ = false;
  bool minus_ = false;
  bool parenthesis_ = false;
  bool currency_ = false;
  bool trailingCurrencyAndSeparators_ = true;
};

}  // namespace

bool ReadNumberText(const OLECHAR* text, std::size_t length, NumberText* number) {
  *number = NumberText{};
  if (text == nullptr) return false;
  return Reader(text, length, number).Read();
}

}  // namespace kelvaron::runtime
