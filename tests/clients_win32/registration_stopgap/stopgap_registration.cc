/*
 * Writes by hand the registry entries through which COM finds one class by name or id, and
 * registers the module's type library. ClassEntries holds the keys and values as one table, and
 * Write stores a row through an OpenKey that lives for that row. RegisterClassByHand stops at the
 * first failure and leaves the rows already written; UnregisterClassByHand deletes the three top
 * keys with what is below them.
 */
#include "tests/clients_win32/registration_stopgap/stopgap_registration.h"

#include <oleauto.h>

#include <vector>

namespace kelvaron::clients {
namespace {

constexpr char kClassId[] = "{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}";
// Repeats kClassId behind its parent key; the two must change together, or the names would lead to
// a class key that is not there.
constexpr char kClassKey[] = "CLSID\\{3F6B2A1D-7C41-4E9D-A5B2-6D18C0E4F7A3}";
constexpr char kLibraryIdText[] = "{3F6B2A10-7C41-4E9D-A5B2-6D18C0E4F7A3}";
// The id of kLibraryIdText in binary form: the text goes into the class's TypeLib key, this one to
// UnRegisterTypeLib.
constexpr GUID kLibraryId = {
    0x3F6B2A10, 0x7C41, 0x4E9D, {0xA5, 0xB2, 0x6D, 0x18, 0xC0, 0xE4, 0xF7, 0xA3}};

// One key under HKEY_CLASSES_ROOT with a value: the default one when name is
// empty, none at all when hasValue is false.
struct ClassEntry {
  std::string key;
  std::string name;
  std::string value;
  bool hasValue = true;
};

class OpenKey {
 public:
  explicit OpenKey(const std::string& path) {
    // Opens the key or creates it, with missing parents, so rows need no order and registering
    // again overwrites the old values.
    result_ = ::RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                &key_, nullptr);
  }
  ~OpenKey() {
    if (result_ == ERROR_SUCCESS) static_cast<void>(::RegCloseKey(key_));
  }
  // A copy would close the same key a second time.
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  LONG result() const { return result_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
  LONG result_;
};

LONG Write(const ClassEntry& entry) {
  OpenKey key(entry.key);
  // For a row without a value, such as Programmable, the key's existence is the whole entry, so
  // the result of opening it is the answer.
  if (key.result() != ERROR_SUCCESS || !entry.hasValue) return key.result();
  // A null name addresses the default value. The size of a REG_SZ counts the ending null:
  // "Apartment" is stored as 9 + 1 = 10 bytes.
  return ::RegSetValueExA(key.get(), entry.name.empty() ? nullptr : entry.name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(entry.value.c_str()),
                          static_cast<DWORD>(entry.value.size() + 1));
}

std::vector<ClassEntry> ClassEntries(const std::string& shortModulePath) {
  const std::string classKey = kClassKey;
  return {
      {"Kelvaron.Programs.1", "", "Programs Class"},
      {"Kelvaron.Programs.1\\CLSID", "", kClassId},
      {"Kelvaron.Programs", "", "Programs Class"},
      {"Kelvaron.Programs\\CLSID", "", kClassId},
      {"Kelvaron.Programs\\CurVer", "", "Kelvaron.Programs.1"},
      {classKey, "", "Programs Class"},
      {classKey + "\\ProgID", "", "Kelvaron.Programs.1"},
      {classKey + "\\VersionIndependentProgID", "", "Kelvaron.Programs"},
      {classKey + "\\Programmable", "", "", false},
      {classKey + "\\InprocServer32", "", shortModulePath},
      {classKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {classKey + "\\TypeLib", "", kLibraryIdText},
  };
}

}  // namespace

HRESULT RegisterClassByHand(const std::string& modulePath) {
  char shortPath[MAX_PATH] = {};
  // The short form can be had only for a file that exists, so a wrong path fails here before a key
  // is written.
  const DWORD length = ::GetShortPathNameA(modulePath.c_str(), shortPath, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return HRESULT_FROM_WIN32(::GetLastError());
  for (const ClassEntry& entry : ClassEntries(std::string(shortPath, length))) {
    const LONG written = Write(entry);
    if (written != ERROR_SUCCESS) return HRESULT_FROM_WIN32(written);
  }
  // LoadTypeLibEx registers what it loads with REGKIND_REGISTER.
  const std::wstring widePath(modulePath.begin(), modulePath.end());
  ITypeLib* library = nullptr;
  const HRESULT loaded = ::LoadTypeLibEx(widePath.c_str(), REGKIND_REGISTER, &library);
  // Only the registration is wanted, so the loaded library is let go at once; the pointer stays
  // null when loading failed.
  if (library != nullptr) library->Release();
  return loaded;
}

void UnregisterClassByHand() {
  for (const char* key : {"Kelvaron.Programs.1", "Kelvaron.Programs", kClassKey}) {
    // The subkeys go first because RegDeleteKeyA refuses a key that still has some. Results are
    // dropped, as a key may be missing already.
    static_cast<void>(::RegDeleteTreeA(HKEY_CLASSES_ROOT, key));
    static_cast<void>(::RegDeleteKeyA(HKEY_CLASSES_ROOT, key));
  }
  static_cast<void>(::UnRegisterTypeLib(kLibraryId, 1, 0, 0, SYS_WIN32));
}

}  // namespace kelvaron::clients
