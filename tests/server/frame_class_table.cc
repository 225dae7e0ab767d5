// The frame's tests' class table, and the process's holder of the type
// information that the objects answer late-bound calls with: the library
// registered for the interface, else the one that the file of the module
// that the frame was attached with carries.
#include "tests/server/frame_class_table.h"

#include "contract/programs_contract.h"
#include "platform/ansi_text.h"
#include "platform/automation/component_runtime.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "platform/type_library_services.h"
#include "server/programs_class_entry.h"
#include "server/server_module.h"
#include "server/shared_type_info.h"

namespace kelvaron::server_tests {

namespace {

using namespace kelvaron::platform;
using namespace kelvaron::server;
using namespace kelvaron::contract;

HRESULT NoRegistryEntries(BOOL) { return S_OK; }

constinit ClassTableEntry classTable[] = {ProgramsClassEntry(&NoRegistryEntries),
                                          EndOfClassTable()};

}  // namespace

ClassTableEntry* FrameClassTable() { return classTable; }

HRESULT LoadRegisteredLibrary(const GUID& library, WORD major, WORD minor, LCID lcid,
                              ITypeLib** out) {
  return LoadRegTypeLib(library, major, minor, lcid, out);
}

HRESULT LoadAttachedModuleLibrary(ITypeLib** out) {
  constexpr DWORD kCapacity = 1024;
  char path[kCapacity];
  const DWORD length =
      Modules().GetModuleFileNameA(static_cast<HMODULE>(Module().TypeLibInstance), path, kCapacity);
  if (length == 0 || length >= kCapacity) return E_FAIL;
  OLECHAR wide[kCapacity];
  if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide, static_cast<int>(kCapacity)) <= 0) {
    return E_FAIL;
  }
  return LoadTypeLib(wide, out);
}

}  // namespace kelvaron::server_tests

namespace kelvaron::server {

SharedTypeInfo& TypeInformation() {
  static SharedTypeInfo holder(contract::IID_IPrograms2, contract::LIBID_KELVARONLib, 1, 1,
                               &server_tests::LoadRegisteredLibrary,
                               &server_tests::LoadAttachedModuleLibrary);
  return holder;
}

}  // namespace kelvaron::server
