// The module's class table: Programs, whose class object is a ClassFactory
// and whose objects are plain or aggregated, and the end entry.
#include "server/aggregated_instance.h"
#include "server/class_factory.h"
#include "server/class_table.h"
#include "server/plain_instance.h"

namespace kelvaron::server {

namespace {

HRESULT MakeProgramsObject(IUnknown* outer, const IID& riid, void** out) {
  if (outer == nullptr) return PlainInstance::Make(riid, out);
  return AggregatedInstance::Make(outer, riid, out);
}

const char* NoDescription() { return nullptr; }

const CategoryMapEntry* NoCategoryMap() { return nullptr; }

void NoStartStop(bool) {}

ClassTableEntry classTable[] = {
    // The registry entries are written by the registration, which sets
    // UpdateRegistry when it is built.
    {&CLSID_Programs,
     nullptr,
     &ClassFactory::Make,
     &MakeProgramsObject,
     {nullptr},
     &NoDescription,
     &NoCategoryMap,
     &NoStartStop},
    {nullptr, nullptr, nullptr, nullptr, {nullptr}, nullptr, nullptr, nullptr},
};

}  // namespace

ClassTableEntry* ProgramsClassTable() { return classTable; }

}  // namespace kelvaron::server
