// The class table's entry of the Programs class as the frame serves it: its
// class object a ClassFactory, its objects plain or aggregated into an outer
// object, no description, category list or start and stop of its own. The
// table that holds it gives the registry update; the end entry closes it.
// Both are constant expressions, so that a table made of them is whole
// before any code of the module runs.
#pragma once

#include "contract/programs_contract.h"
#include "server/class_factory.h"
#include "server/class_table.h"

namespace kelvaron::server {

using RegistryUpdateFunction = HRESULT (*)(BOOL doRegister);

// A Programs object: aggregated into outer when it is given, else plain.
HRESULT MakeProgramsObject(IUnknown* outer, const IID& riid, void** out);

const char* NoClassDescription();
const CategoryMapEntry* NoCategoryMap();
void NoStartStop(bool starting);

constexpr ClassTableEntry ProgramsClassEntry(RegistryUpdateFunction updateRegistry) {
  return {&contract::CLSID_Programs,
          updateRegistry,
          &ClassFactory::Make,
          &MakeProgramsObject,
          {nullptr},
          &NoClassDescription,
          &NoCategoryMap,
          &NoStartStop};
}

// The entry without a class id that ends a table.
constexpr ClassTableEntry EndOfClassTable() {
  return {nullptr, nullptr, nullptr, nullptr, {nullptr}, nullptr, nullptr, nullptr};
}

}  // namespace kelvaron::server
