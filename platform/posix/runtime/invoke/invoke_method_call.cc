#include "platform/posix/runtime/invoke/invoke_method_call.h"

#include <ffi.h>

#include <array>

#include "platform/constants.h"

namespace kelvaron::runtime {

platform::HRESULT CallMethodTableEntry(void* instance, std::size_t slot,
                                       std::span<const MethodArgument> arguments,
                                       platform::HRESULT* returned) {
  if (arguments.size() > kMaxMethodArguments) return platform::E_INVALIDARG;
  // libffi takes the address of every value, the object's included.
  std::array<ffi_type*, kMaxMethodArguments + 1> types;
  std::array<void*, kMaxMethodArguments + 1> addresses;
  std::array<std::int32_t, kMaxMethodArguments> integers;
  std::array<void*, kMaxMethodArguments> pointers;
  types[0] = &ffi_type_pointer;
  addresses[0] = &instance;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i].isPointer) {
      pointers[i] = arguments[i].pointer;
      types[i + 1] = &ffi_type_pointer;
      addresses[i + 1] = &pointers[i];
    } else {
      integers[i] = arguments[i].int32;
      types[i + 1] = &ffi_type_sint32;
      addresses[i + 1] = &integers[i];
    }
  }
  ffi_cif cif;
  // The default convention stands for stdcall: on this host there is one.
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(arguments.size() + 1),
                   &ffi_type_sint32, types.data()) != FFI_OK) {
    return platform::E_NOTIMPL;
  }
  void* const* table = *static_cast<void* const* const*>(instance);
  // libffi widens an integer result narrower than a register to ffi_arg.
  ffi_arg result = 0;
  ffi_call(&cif, FFI_FN(table[slot]), &result, addresses.data());
  *returned = static_cast<platform::HRESULT>(static_cast<std::int32_t>(result));
  return platform::S_OK;
}

}  // namespace kelvaron::runtime
