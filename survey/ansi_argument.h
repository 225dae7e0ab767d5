// The ANSI form (system code page) of a text argument, used up to its first
// NUL character; a missing string is the empty text. Owns its buffer.
#pragma once

#include "platform/types.h"

namespace kelvaron::survey {

class AnsiArgument {
 public:
  AnsiArgument() = default;
  ~AnsiArgument();
  AnsiArgument(const AnsiArgument&) = delete;
  AnsiArgument& operator=(const AnsiArgument&) = delete;

  // False when the text cannot be converted or its buffer not allocated.
  bool Convert(platform::BSTR text);
  bool Converted() const { return text_ != nullptr; }
  platform::LPCSTR Text() const { return text_; }

 private:
  char* text_ = nullptr;
};

}  // namespace kelvaron::survey
