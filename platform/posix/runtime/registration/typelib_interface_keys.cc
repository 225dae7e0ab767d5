#include "platform/posix/runtime/registration/typelib_interface_keys.h"

#include <string>
#include <vector>

#include "platform/automation/component_results.h"
#include "platform/constants.h"
#include "platform/posix/runtime/common/owned_ref.h"
#include "platform/posix/runtime/registration/component_guid_text.h"
#include "platform/posix/runtime/registration/component_utf8.h"
#include "platform/posix/runtime/registration/key_trees.h"
#include "platform/posix/runtime/registration/registry_strings.h"
#include "platform/posix/runtime/registration/typelib_registry_names.h"
#include "platform/posix/runtime/type_objects/owned_type_attributes.h"

namespace kelvaron::runtime {

using namespace platform;

namespace {

constexpr char kInterfaceRoot[] = "Interface";

// The marshaller of interfaces described by a type library, and that of
// dispinterfaces, which are called through IDispatch alone.
// {00020424-0000-0000-C000-000000000046}
constexpr GUID kAutomationMarshaller = {
    0x00020424, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00020420-0000-0000-C000-000000000046}
constexpr GUID kDispatchMarshaller = {
    0x00020420, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The marshaller of a type that gets an Interface key, else nullptr: a
// dispinterface (a dual interface's type is its dispatch view) or an
// interface that automation can call.
const GUID* MarshallerOf(TYPEKIND kind, WORD flags) {
  // The dual flag decides for a dispatch type: with it, the interface can also be called through
  // its vtable and gets the automation marshaller. An interface with neither the dual nor the
  // automation flag gets no key.
  const bool dual = (flags & TYPEFLAG_FDUAL) != 0;
  if (kind == TKIND_DISPATCH) return dual ? &kAutomationMarshaller : &kDispatchMarshaller;
  if (kind == TKIND_INTERFACE && (dual || (flags & TYPEFLAG_FOLEAUTOMATION) != 0)) {
    return &kAutomationMarshaller;
  }
  return nullptr;
}

// One Interface key to be written. key is a path below HKEY_CLASSES_ROOT, and marshaller points to
// one of the constants above, so it is never freed. key and name mean something only when
// marshaller is set.
struct InterfaceEntry {
  std::string key;
  std::string name;
  const GUID* marshaller;
};

// The entry of the type at index, or none (marshaller nullptr).
HRESULT EntryOf(ITypeLib* library, UINT index, InterfaceEntry* entry) {
  entry->marshaller = nullptr;
  TYPEKIND kind = TKIND_MAX;
  HRESULT hr = library->GetTypeInfoType(index, &kind);
  if (FAILED(hr)) return hr;
  // Enums, records, coclasses and the like are passed over before their type information is
  // fetched.
  if (kind != TKIND_DISPATCH && kind != TKIND_INTERFACE) return S_OK;
  ITypeInfo* info = nullptr;
  hr = library->GetTypeInfo(index, &info);
  if (FAILED(hr)) return hr;
  // Takes charge of the reference that GetTypeInfo gave, so the returns below need no Release of
  // their own.
  OwnedRef<ITypeInfo> type(info);
  TypeAttributes attributes(type.Get());
  if (FAILED(hr = attributes.Read())) return hr;
  const GUID* marshaller = MarshallerOf(attributes->typekind, attributes->wTypeFlags);
  if (marshaller == nullptr) return S_OK;
  OwnedBstr name;
  hr =
      library->GetDocumentation(static_cast<INT>(index), name.Receive(), nullptr, nullptr, nullptr);
  if (FAILED(hr)) return hr;
  entry->key = std::string(kInterfaceRoot) + "\\" + GuidKeyName(attributes->guid);
  entry->name = Utf8FromUtf16(TextOf(name));
  // Marks the entry as usable, and so comes after the last call that can fail.
  entry->marshaller = marshaller;
  return S_OK;
}

// Writes five values, each only if the one before went in: the interface's name, the marshaller
// under both ProxyStubClsid keys, the library's GUID and its version. Values written before a
// failure are not taken back.
LONG WriteEntry(RegistryServices& registry, const InterfaceEntry& entry,
                const std::string& libraryText, const std::string& version) {
  const std::string marshaller = GuidKeyName(*entry.marshaller);
  const std::string typeLib = entry.key + "\\TypeLib";
  LONG result = WriteRegistryString(registry, HKEY_CLASSES_ROOT, entry.key, nullptr, entry.name);
  if (result == ERROR_SUCCESS) {
    result = WriteRegistryString(registry, HKEY_CLASSES_ROOT, entry.key + "\\ProxyStubClsid",
                                 nullptr, marshaller);
  }
  if (result == ERROR_SUCCESS) {
    result = WriteRegistryString(registry, HKEY_CLASSES_ROOT, entry.key + "\\ProxyStubClsid32",
                                 nullptr, marshaller);
  }
  if (result == ERROR_SUCCESS) {
    result = WriteRegistryString(registry, HKEY_CLASSES_ROOT, typeLib, nullptr, libraryText);
  }
  if (result == ERROR_SUCCESS) {
    result = WriteRegistryString(registry, HKEY_CLASSES_ROOT, typeLib, "Version", version);
  }
  return result;
}

// Whether the Interface key called name names libraryId with version.
bool NamesLibrary(RegistryServices& registry, const std::string& name, const GUID& libraryId,
                  WORD major, WORD minor) {
  const std::string typeLib = std::string(kInterfaceRoot) + "\\" + name + "\\TypeLib";
  std::string libraryText, versionText;
  GUID named{};
  WORD namedMajor = 0, namedMinor = 0;
  // The tests run left to right and stop at the first miss, so a key with no TypeLib or with
  // another library's GUID costs one read and is no match. If version 2.0 registered an interface
  // after 1.0 did, its values replaced the old ones, and removing 1.0 then leaves the key to 2.0.
  return ReadRegistryString(registry, HKEY_CLASSES_ROOT, typeLib, nullptr, &libraryText) ==
             ERROR_SUCCESS &&
         ParseGuidKeyName(libraryText, &named) && IsEqualGUID(named, libraryId) &&
         ReadRegistryString(registry, HKEY_CLASSES_ROOT, typeLib, "Version", &versionText) ==
             ERROR_SUCCESS &&
         ParseVersionKeyName(versionText, &namedMajor, &namedMinor) && namedMajor == major &&
         namedMinor == minor;
}

}  // namespace

HRESULT RegisterLibraryInterfaces(RegistryServices& registry, ITypeLib* library,
                                  const GUID& libraryId, WORD major, WORD minor) {
  const std::string libraryText = GuidKeyName(libraryId);
  const std::string version = VersionKeyName(major, minor);
  const UINT count = library->GetTypeInfoCount();
  for (UINT index = 0; index < count; ++index) {
    InterfaceEntry entry;
    const HRESULT hr = EntryOf(library, index, &entry);
    if (FAILED(hr)) return hr;
    if (entry.marshaller == nullptr) continue;
    // A registry error is reported under this one code, whatever its own was, while failures from
    // the library itself are returned unchanged above.
    if (WriteEntry(registry, entry, libraryText, version) != ERROR_SUCCESS) {
      return TYPE_E_REGISTRYACCESS;
    }
  }
  return S_OK;
}

LONG RemoveLibraryInterfaces(RegistryServices& registry, const GUID& libraryId, WORD major,
                             WORD minor) {
  std::vector<std::string> names;
  // The names are gathered before the first deletion, because deleting while enumerating by index
  // would shift the later keys and skip some.
  LONG result = RegistrySubKeyNames(registry, HKEY_CLASSES_ROOT, kInterfaceRoot, &names);
  // With no Interface key at all there is nothing to remove.
  if (result == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  if (result != ERROR_SUCCESS) return result;
  for (const std::string& name : names) {
    if (!NamesLibrary(registry, name, libraryId, major, minor)) continue;
    // The whole tree must go, since WriteEntry put sub-keys below the interface's key.
    result =
        DeleteRegistryTree(registry, HKEY_CLASSES_ROOT, std::string(kInterfaceRoot) + "\\" + name);
    if (result != ERROR_SUCCESS) return result;
  }
  return ERROR_SUCCESS;
}

}  // namespace kelvaron::runtime
