// CLSIDFromProgID: a ProgID's class, through CurVer when it names only its
// current version.
#include "platform/automation/component_results.h"
#include "platform/automation/runtime_services.h"
#include "platform/constants.h"
#include "platform/posix/runtime/objects/object_creation.h"
#include "platform/posix/runtime/registration/component_guid_text.h"
#include "platform/posix/runtime/registration/registry_strings.h"

namespace kelvaron::runtime {

using namespace platform;

namespace {

// How many CurVer steps are followed before a chain counts as a loop.
constexpr int kMostSteps = 8;

HRESULT Find(RegistryServices& registry, std::string progId, CLSID* classId) {
  for (int step = 0; step <= kMostSteps; ++step) {
    // A backslash would reach into another key than the ProgID's own.
    if (progId.empty() || progId.find('\\') != std::string::npos) return CO_E_CLASSSTRING;
    std::string text;
    LONG result =
        ReadRegistryString(registry, HKEY_CLASSES_ROOT, progId + "\\CLSID", nullptr, &text);
    if (result == ERROR_SUCCESS) {
      return ParseGuidKeyName(text, classId) ? S_OK : CO_E_CLASSSTRING;
    }
    if (result != ERROR_FILE_NOT_FOUND && result != ERROR_UNSUPPORTED_TYPE) {
      return REGDB_E_READREGDB;
    }
    result = ReadRegistryString(registry, HKEY_CLASSES_ROOT, progId + "\\CurVer", nullptr, &text);
    if (result == ERROR_FILE_NOT_FOUND || result == ERROR_UNSUPPORTED_TYPE) {
      return CO_E_CLASSSTRING;
    }
    if (result != ERROR_SUCCESS) return REGDB_E_READREGDB;
    progId = text;
  }
  return CO_E_CLASSSTRING;
}

}  // namespace

HRESULT ClassIdFromProgId(RegistryServices& registry, const std::string& progId, CLSID* classId) {
  const HRESULT hr = Find(registry, progId, classId);
  if (FAILED(hr)) *classId = CLSID{};
  return hr;
}

}  // namespace kelvaron::runtime
