/*
 * Builds the list of methods that the type library tests expect, and flattens reported type
 * descriptions into the same form for comparison. KelvaronMethods goes through the shared table
 * once and passes each parameter through Expected, which sets its type levels and flags; LevelsOf
 * gives the levels of a TYPEDESC in the same order, outermost first.
 */
#include "tests/typelib_posix/kelvaron_methods.h"

#include "tests/fakes/programs_methods.h"

namespace kelvaron::runtime::test_support {

using platform::PARAMFLAG_FIN;
using platform::PARAMFLAG_FOUT;
using platform::PARAMFLAG_FRETVAL;
using platform::VT_BSTR;
using platform::VT_I4;
using platform::VT_PTR;
using platform::VT_R8;
using test_tables::ParameterKind;

namespace {

ExpectedParameter Expected(const test_tables::MethodParameter& parameter) {
  constexpr platform::USHORT kIn = PARAMFLAG_FIN;
  constexpr platform::USHORT kOutRetval = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
  switch (parameter.kind) {
    case ParameterKind::kLong:
      return {parameter.name, {VT_I4}, kIn};
    case ParameterKind::kString:
      return {parameter.name, {VT_BSTR}, kIn};
    case ParameterKind::kLongOut:
      return {parameter.name, {VT_PTR, VT_I4}, kOutRetval};
    case ParameterKind::kStringOut:
      return {parameter.name, {VT_PTR, VT_BSTR}, kOutRetval};
    case ParameterKind::kDoubleOut:
      return {parameter.name, {VT_PTR, VT_R8}, kOutRetval};
  }
  // A kind that matches no case ends here with no levels, which can equal no LevelsOf result,
  // since those hold at least one.
  return {parameter.name, {}, 0};
}

}  // namespace

const std::vector<ExpectedMethod>& KelvaronMethods() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<ExpectedMethod> methods = [] {
    std::vector<ExpectedMethod> all;
    for (const test_tables::ProgramsMethod& method : test_tables::kProgramsMethods) {
      // The Linux module carries the 32-bit library.
      ExpectedMethod expected{method.memberId, method.name, method.offset32, {}};
      for (int p = 0; p < method.parameterCount; ++p) {
        expected.params.push_back(Expected(method.parameters[p]));
      }
      all.push_back(expected);
    }
    return all;
  }();
  return methods;
}

std::vector<platform::VARTYPE> LevelsOf(const platform::TYPEDESC& type) {
  std::vector<platform::VARTYPE> levels{type.vt};
  const platform::TYPEDESC* level = &type;
  // These two kinds point on to another TYPEDESC through lptdesc. The limit of 16 levels ends the
  // walk on a chain that loops back.
  while ((level->vt == VT_PTR || level->vt == platform::VT_SAFEARRAY) && levels.size() < 16) {
    level = level->lptdesc;
    levels.push_back(level->vt);
  }
  return levels;
}

}  // namespace kelvaron::runtime::test_support
