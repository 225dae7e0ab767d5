// The ANSI form (system code page) of a text argument, used up to its first
// NUL character; a missing string is the empty text. Owns its buffer.
#pragma once

#include "platform/scoped_handles.h"
#include "platform/types.h"

namespace kelvaron::survey {

class AnsiArgument {
 public:
  AnsiArgument() = default;
  AnsiArgument(const AnsiArgument&) = delete;
  AnsiArgument& operator=(const AnsiArgument&) = delete;

  // False when the text cannot be converted or its buffer not allocated.
  bool Convert(platform::BSTR text);
  bool Converted() const { return static_cast<bool>(text_); }
  platform::LPCSTR Text() const { return text_.Get(); }

 private:
  platform::MemoryBlock<char> text_;
};

}  // namespace kelvaron::survey
