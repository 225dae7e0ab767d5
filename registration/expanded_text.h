// The growing buffer of a script's expanded text, in task memory. It starts
// at twice the script's length and doubles whenever what comes next does
// not fit, so that a character is always appended whole.
#pragma once

#include "platform/types.h"
#include "registration/task_block.h"

namespace kelvaron::registration {

using platform::HRESULT;
using platform::LPSTR;
using platform::SIZE_T;

class ExpandedText {
 public:
  // S_OK, or E_OUTOFMEMORY when the first buffer cannot be had.
  HRESULT Start(SIZE_T scriptLength);
  // Appends count bytes: S_OK, or E_OUTOFMEMORY when the buffer cannot grow.
  HRESULT Append(const char* bytes, SIZE_T count);
  // Appends the NUL and hands the text over: S_OK, or E_OUTOFMEMORY.
  HRESULT Finish(LPSTR* text);

 private:
  TaskBlock<char> buffer_;
  SIZE_T used_ = 0;
  SIZE_T capacity_ = 0;
};

}  // namespace kelvaron::registration
