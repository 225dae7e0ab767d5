// RegisterTypeLib's keys: the library's version key with its title, the
// path under the locale and system, the flags and the help folder, then the
// Interface keys of its interfaces.
#include "platform/posix/runtime/registration/typelib_registration.h"

#include "base/utf16.h"
#include "platform/automation/component_results.h"
#include "platform/constants.h"
#include "platform/posix/runtime/common/owned_type_attributes.h"
#include "platform/posix/runtime/registration/registry_strings.h"
#include "platform/posix/runtime/registration/typelib_interface_keys.h"
#include "platform/posix/runtime/registration/typelib_registry_names.h"

namespace kelvaron::runtime {

using namespace platform;

namespace {

// The folder of a file's path, as the help folder of a library registered
// without one: what comes before the last slash ("/" for a file at the
// root), nothing for a bare name.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The library's help string, else its name: the version key's value.
HRESULT TitleOf(ITypeLib* library, std::string* title) {
  OwnedBstr name, help;
  const HRESULT hr =
      library->GetDocumentation(-1, name.Receive(), help.Receive(), nullptr, nullptr);
  if (FAILED(hr)) return hr;
  *title = base::Utf8FromUtf16(TextOf(help).empty() ? TextOf(name) : TextOf(help));
  return S_OK;
}

LONG WriteLibraryKeys(RegistryServices& registry, const std::string& versionKey,
                      const std::string& title, const std::string& pathKey, const std::string& path,
                      const std::string& flags, const std::string& helpFolder) {
  LONG result = WriteRegistryString(registry, HKEY_CLASSES_ROOT, versionKey, nullptr, title);
  if (result == ERROR_SUCCESS) {
    result = WriteRegistryString(registry, HKEY_CLASSES_ROOT, pathKey, nullptr, path);
  }
  if (result == ERROR_SUCCESS) {
    result = WriteRegistryString(registry, HKEY_CLASSES_ROOT, versionKey + "\\" + kFlagsKeyName,
                                 nullptr, flags);
  }
  if (result == ERROR_SUCCESS) {
    result = WriteRegistryString(registry, HKEY_CLASSES_ROOT, versionKey + "\\" + kHelpDirKeyName,
                                 nullptr, helpFolder);
  }
  return result;
}

}  // namespace

HRESULT RegisterTypeLibrary(RegistryServices& registry, ITypeLib* library, const std::string& path,
                            const std::string* helpDir) {
  if (library == nullptr) return E_INVALIDARG;
  LibraryAttributes attributes(library);
  HRESULT hr = attributes.Read();
  if (FAILED(hr)) return hr;
  const char* system = SystemKeyName(attributes->syskind);
  if (system == nullptr) return E_INVALIDARG;
  std::string title;
  if (FAILED(hr = TitleOf(library, &title))) return hr;

  const WORD major = attributes->wMajorVerNum;
  const WORD minor = attributes->wMinorVerNum;
  const std::string versionKey =
      TypeLibKeyPath(attributes->guid) + "\\" + VersionKeyName(major, minor);
  const std::string pathKey = versionKey + "\\" + LocaleKeyName(attributes->lcid) + "\\" + system;
  const LONG result = WriteLibraryKeys(registry, versionKey, title, pathKey, path,
                                       LibraryFlagsText(attributes->wLibFlags),
                                       helpDir != nullptr ? *helpDir : FolderOf(path));
  if (result != ERROR_SUCCESS) return TYPE_E_REGISTRYACCESS;
  return RegisterLibraryInterfaces(registry, library, attributes->guid, major, minor);
}

}  // namespace kelvaron::runtime
