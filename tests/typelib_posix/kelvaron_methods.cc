/*
 * Supplies what the tests expect of the seven methods and turns a reported type into the same
 * notation, so that the two compare with a plain ==. The table is in order of declaration, with
 * ids from 1 to 7 and vtable offsets rising by four.
 */
#include "tests/typelib_posix/kelvaron_methods.h"

namespace kelvaron::runtime::test_support {

using platform::PARAMFLAG_FIN;
using platform::PARAMFLAG_FOUT;
using platform::PARAMFLAG_FRETVAL;
using platform::VT_BSTR;
using platform::VT_I4;
using platform::VT_PTR;

const std::vector<ExpectedMethod>& KelvaronMethods() {
  constexpr platform::USHORT kIn = PARAMFLAG_FIN;
  constexpr platform::USHORT kOutRetval = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
  // Built at the first call and kept until the program ends, so callers may hold references into
  // it.
  static const std::vector<ExpectedMethod> methods = {
      {1, "GetNumberOfItems", 28, {{"Count", {VT_PTR, VT_I4}, kOutRetval}}},
      {2,
       "GetItemKelvaron",
       32,
       {{"Index", {VT_I4}, kIn}, {"Flags", {VT_I4}, kIn}, {"Usage", {VT_PTR, VT_I4}, kOutRetval}}},
      {3, "Refresh", 36, {}},
      {4, "GetName", 40, {{"Index", {VT_I4}, kIn}, {"Name", {VT_PTR, VT_BSTR}, kOutRetval}}},
      {5,
       "GetItemMemAvail",
       44,
       {{"Index", {VT_I4}, kIn}, {"Flags", {VT_I4}, kIn}, {"Alloc", {VT_PTR, VT_I4}, kOutRetval}}},
      {6, "TerminateProgram", 48, {{"Name", {VT_BSTR}, kIn}}},
      {7, "SetInteraction", 52, {{"Interaction", {VT_BSTR}, kIn}}},
  };
  return methods;
}

std::vector<platform::VARTYPE> LevelsOf(const platform::TYPEDESC& type) {
  std::vector<platform::VARTYPE> levels{type.vt};
  const platform::TYPEDESC* level = &type;
  // Only pointers and arrays lead to a further level: long* gives {VT_PTR, VT_I4}. The limit of 16
  // levels ends a chain that loops.
  while ((level->vt == VT_PTR || level->vt == platform::VT_SAFEARRAY) && levels.size() < 16) {
    level = level->lptdesc;
    levels.push_back(level->vt);
  }
  return levels;
}

}  // namespace kelvaron::runtime::test_support
