// The module's class table: Programs, as the frame serves it, with its
// registry entries from the module's script, and the end entry; and the
// process's holder of the type information that its objects answer
// late-bound calls with.
#include "component_registration/programs_class.h"

#include "component_registration/module_script.h"
#include "component_registration/other_view.h"
#include "component_registration/type_library_registration.h"
#include "contract/programs_contract.h"
#include "platform/automation/component_runtime.h"
#include "platform/constants.h"
#include "platform/question_box.h"
#include "platform/services.h"
#include "server/class_table.h"
#include "server/programs_class_entry.h"
#include "server/shared_type_info.h"

namespace kelvaron::component_registration {

using namespace platform;
using server::ClassTableEntry;
using server::EndOfClassTable;
using server::ProgramsClassEntry;

namespace {

// The class's registry entries come from the module's script, resource
// REGISTRY 101, with the module's path put in.
constexpr platform::WORD kProgramsScript = 101;

HRESULT UpdateProgramsRegistry(BOOL doRegister) {
  return RunModuleScript(kProgramsScript, doRegister ? registration::ScriptMode::kRegister
                                                     : registration::ScriptMode::kUnregister);
}

// Its two categories are recorded by the registration exports themselves,
// so its own list is empty.
constinit ClassTableEntry classTable[] = {ProgramsClassEntry(&UpdateProgramsRegistry),
                                          EndOfClassTable()};

HRESULT LoadRegisteredLibrary(const GUID& library, platform::WORD major, platform::WORD minor,
                              platform::LCID lcid, platform::ITypeLib** out) {
  return platform::LoadRegTypeLib(library, major, minor, lcid, out);
}

// The library that the module's file carries, found as registration finds
// it: for a module copied over an older one without registering again.
HRESULT LoadModuleLibrary(platform::ITypeLib** out) {
  platform::BSTR path = nullptr;
  const HRESULT loaded = LoadTypeLibraryFile(&path, out);
  platform::Strings().SysFreeString(path);
  return loaded;
}

}  // namespace

ClassTableEntry* ProgramsClassTable() { return classTable; }

HRESULT UnregisterProgramsClassKey() {
  char classId[kGuidTextCapacity];
  GuidText(contract::CLSID_Programs, classId);
  char classKey[sizeof "CLSID\\" + kGuidTextCapacity];
  (void)platform::wsprintfA(classKey, "CLSID\\%s", classId);
  const registration::RemovalScope scope{platform::HKEY_CLASSES_ROOT, classKey};
  return RunModuleScript(kProgramsScript, registration::ScriptMode::kUnregister, &scope);
}

}  // namespace kelvaron::component_registration

namespace kelvaron::server {

// The frame declares the holder and calls it; the module's class table,
// whose library it holds, gives it.
SharedTypeInfo& TypeInformation() {
  static SharedTypeInfo holder(contract::IID_IPrograms2, contract::LIBID_KELVARONLib,
                               contract::kLibraryMajorVersion, contract::kLibraryMinorVersion,
                               &component_registration::LoadRegisteredLibrary,
                               &component_registration::LoadModuleLibrary);
  return holder;
}

}  // namespace kelvaron::server
