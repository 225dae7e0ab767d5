/*
 * Reduces a function's type description to the slot and argument types needed to call it.
 * ReadCallSignature checks the kind, convention, result and table offset first, then takes off a
 * trailing retval, then classifies the remaining inputs. Types are matched by the shape of their
 * node list: one node for a plain value, VT_PTR and then the target for a pointer. The first
 * mismatch ends with E_NOTIMPL, and *out is written only after every check has passed.
 */
#include "platform/posix/runtime/invoke/invoke_signature.h"

#include "platform/constants.h"

namespace kelvaron::runtime {
namespace {

using platform::E_NOTIMPL;
using platform::S_OK;

// The bytes of a method-table entry in code for that system; 0 for none.
int SlotSize(SYSKIND syskind) {
  switch (syskind) {
    case platform::SYS_WIN32:
      return 4;
    case platform::SYS_WIN64:
      return 8;
    default:
      return 0;
  }
}

bool IsOneLevel(const TypeModel& type, VARTYPE vt) {
  return type.nodes.size() == 1 && type.nodes.front().vt == vt;
}

bool IsPointerTo(const TypeModel& type, VARTYPE vt) {
  return type.nodes.size() == 2 && type.nodes[0].vt == platform::VT_PTR && type.nodes[1].vt == vt;
}

// VT_I4 or VT_BSTR when the type is one of those two; VT_EMPTY otherwise.
VARTYPE ArgumentType(const TypeModel& type) {
  // Only exact matches count: VT_INT, for instance, gives VT_EMPTY, which the caller takes as a
  // refusal.
  for (VARTYPE vt : {VARTYPE{platform::VT_I4}, VARTYPE{platform::VT_BSTR}}) {
    if (IsOneLevel(type, vt)) return vt;
  }
  return platform::VT_EMPTY;
}

// VT_I4, VT_R8 or VT_BSTR when the type points at one of those three;
// VT_EMPTY otherwise.
VARTYPE RetvalType(const TypeModel& type) {
  for (VARTYPE vt :
       {VARTYPE{platform::VT_I4}, VARTYPE{platform::VT_R8}, VARTYPE{platform::VT_BSTR}}) {
    if (IsPointerTo(type, vt)) return vt;
  }
  return platform::VT_EMPTY;
}

}  // namespace

HRESULT ReadCallSignature(const FunctionModel& function, SYSKIND syskind, CallSignature* out) {
  if (function.funckind != platform::FUNC_PUREVIRTUAL &&
      function.funckind != platform::FUNC_VIRTUAL) {
    return E_NOTIMPL;
  }
  if (function.callconv != platform::CC_STDCALL && function.callconv != platform::CC_CDECL) {
    return E_NOTIMPL;
  }
  if (!IsOneLevel(function.result, platform::VT_HRESULT)) return E_NOTIMPL;
  const int slotSize = SlotSize(syskind);
  // The zero test must come first, since the remainder would otherwise divide by zero.
  if (slotSize == 0 || function.vtableOffset < 0 || function.vtableOffset % slotSize != 0) {
    return E_NOTIMPL;
  }
  CallSignature signature;
  // Offsets follow the library's target system, not this host: 28 for SYS_WIN32 and 56 for
  // SYS_WIN64 both give slot 7.
  signature.slot = static_cast<std::size_t>(function.vtableOffset / slotSize);
  std::size_t inputs = function.params.size();
  constexpr USHORT kOutRetval = platform::PARAMFLAG_FOUT | platform::PARAMFLAG_FRETVAL;
  // Both flags must be set, and only on the last parameter; an [out] parameter elsewhere is
  // refused by the flag check in the loop.
  if (inputs > 0 && (function.params.back().flags & kOutRetval) == kOutRetval) {
    signature.retval = RetvalType(function.params.back().type);
    if (signature.retval == platform::VT_EMPTY) return E_NOTIMPL;
    --inputs;
  }
  // Keeps the loop's writes inside the fixed arguments array; the retval has already been taken
  // off the count.
  if (inputs > kMaxCallArguments) return E_NOTIMPL;
  constexpr USHORT kInFlags = platform::PARAMFLAG_FIN | platform::PARAMFLAG_FHASCUSTDATA;
  for (std::size_t i = 0; i < inputs; ++i) {
    const ParameterModel& param = function.params[i];
    // A parameter without flags passes as an input, while any flag beyond these two, such as one
    // for an optional parameter, is refused.
    if ((param.flags & ~kInFlags) != 0) return E_NOTIMPL;
    signature.arguments[i] = ArgumentType(param.type);
    if (signature.arguments[i] == platform::VT_EMPTY) return E_NOTIMPL;
  }
  signature.argumentCount = inputs;
  *out = signature;
  return S_OK;
}

}  // namespace kelvaron::runtime
