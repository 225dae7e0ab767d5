// Calls an entry of an object's method table through libffi: the object
// first, then 32-bit integers and pointers, for an HRESULT. The one place
// where the runtime makes a call whose shape it learns only at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/types.h"

namespace kelvaron::runtime {

struct MethodArgument {
  bool isPointer = false;
  std::int32_t int32 = 0;
  void* pointer = nullptr;
};

// More than any call that Invoke makes: its arguments and a retval.
inline constexpr std::size_t kMaxMethodArguments = 32;

// Calls entry slot of the method table that instance points at, and puts
// what the method returns into *returned. S_OK once the call has been made;
// E_INVALIDARG for more than kMaxMethodArguments arguments and E_NOTIMPL
// when libffi cannot describe the call, in which case nothing is called.
// The table must have that entry, and the entry take those arguments.
platform::HRESULT CallMethodTableEntry(void* instance, std::size_t slot,
                                       std::span<const MethodArgument> arguments,
                                       platform::HRESULT* returned);

}  // namespace kelvaron::runtime
