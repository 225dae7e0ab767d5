// The module's class table: Programs, whose class object is a ClassFactory
// and whose objects are plain or aggregated, and the end entry.
#include "component_registration/programs_class.h"

#include "component_registration/module_script.h"
#include "component_registration/other_view.h"
#include "platform/constants.h"
#include "platform/question_box.h"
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

// The class's registry entries come from the module's script, resource
// REGISTRY 101, with the module's path put in.
constexpr platform::WORD kProgramsScript = 101;

HRESULT UpdateProgramsRegistry(BOOL doRegister) {
  return registration::RunModuleScript(
      kProgramsScript,
      doRegister ? registration::ScriptMode::kRegister : registration::ScriptMode::kUnregister);
}

const char* NoDescription() { return nullptr; }

const CategoryMapEntry* NoCategoryMap() { return nullptr; }

void NoStartStop(bool) {}

ClassTableEntry classTable[] = {
    // Its two categories are recorded by the registration exports
    // themselves, so its own list is empty.
    {&CLSID_Programs,
     &UpdateProgramsRegistry,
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

HRESULT UnregisterProgramsClassKey() {
  char classId[registration::kGuidTextCapacity];
  if (!registration::GuidText(CLSID_Programs, classId)) return platform::E_OUTOFMEMORY;
  char classKey[sizeof "CLSID\\" + registration::kGuidTextCapacity];
  (void)platform::wsprintfA(classKey, "CLSID\\%s", classId);
  const registration::RemovalScope scope{platform::HKEY_CLASSES_ROOT, classKey};
  return registration::RunModuleScript(kProgramsScript, registration::ScriptMode::kUnregister,
                                       &scope);
}

}  // namespace kelvaron::server
