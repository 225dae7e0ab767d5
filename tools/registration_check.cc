#include "tools/registration_check.h"

#include <string>
#include <vector>

#include "component_registration/component_categories.h"
#include "component_registration/module_paths.h"
#include "component_registration/other_view.h"
#include "contract/programs_contract.h"
#include "platform/automation/component_runtime.h"
#include "platform/constants.h"
#include "platform/scoped_key.h"
#include "platform/services.h"
#include "tools/result_names.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

// The ProgID keys that the module's script writes, and what it writes
// under the class key: sub-keys and a value. Someone else's sub-key (a
// TreatAs, say) keeps the class key and is no part of it.
constexpr const char* kProgIds[] = {contract::kVersionProgId, contract::kProgId};
constexpr const char* kClassSubKeys[] = {"ProgID", "VersionIndependentProgID", "Programmable",
                                         "InprocServer32", "TypeLib"};
constexpr char kClassValue[] = "AppID";
constexpr char kCategoriesKey[] = "Implemented Categories";

std::string TextOf(const GUID& guid) {
  char text[component_registration::kGuidTextCapacity];
  return component_registration::GuidText(guid, text) ? std::string(text) : std::string();
}

// The parts found undone, and the first read that failed (which ends the
// look: what it would have told is not known).
class Findings {
 public:
  // Whether HKEY_CLASSES_ROOT\path is there; false also after a failed read.
  bool There(const std::string& path) {
    if (failed_ != ERROR_SUCCESS) return false;
    ScopedKey key(Registry());
    const LONG opened =
        Registry().RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.Receive());
    if (opened == ERROR_FILE_NOT_FOUND) return false;
    if (opened != ERROR_SUCCESS) failed_ = opened;
    return opened == ERROR_SUCCESS;
  }
  // Whether HKEY_CLASSES_ROOT\path has the value name.
  bool ValueThere(const std::string& path, const char* name) {
    if (failed_ != ERROR_SUCCESS) return false;
    DWORD size = 0;
    const LONG read = Registry().RegGetValueA(HKEY_CLASSES_ROOT, path.c_str(), name, RRF_RT_ANY,
                                              nullptr, nullptr, &size);
    if (read == ERROR_FILE_NOT_FOUND) return false;
    if (read != ERROR_SUCCESS) failed_ = read;
    return read == ERROR_SUCCESS;
  }
  // Whether HKEY_CLASSES_ROOT\path is there, with the counts of its
  // sub-keys and values; none where it is missing or cannot be read.
  bool Counts(const std::string& path, DWORD& subKeys, DWORD& values) {
    subKeys = 0;
    values = 0;
    if (failed_ != ERROR_SUCCESS) return false;
    ScopedKey key(Registry());
    LONG result =
        Registry().RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.Receive());
    if (result == ERROR_FILE_NOT_FOUND) return false;
    if (result == ERROR_SUCCESS) {
      result = Registry().RegQueryInfoKeyA(key.Get(), nullptr, nullptr, nullptr, &subKeys, nullptr,
                                           nullptr, &values, nullptr, nullptr, nullptr, nullptr);
    }
    if (result != ERROR_SUCCESS) {
      failed_ = result;
      subKeys = 0;
      values = 0;
    }
    return result == ERROR_SUCCESS;
  }
  void Note(bool undone, const char* part) {
    if (undone && failed_ == ERROR_SUCCESS) parts_.emplace_back(part);
  }
  // Ends the look before it begins: why it cannot be made.
  void Fail(const std::string& reason) {
    if (failed_ == ERROR_SUCCESS) reason_ = reason;
    failed_ = ERROR_INVALID_DATA;
  }
  std::string Told() const {
    if (!reason_.empty()) return "it could not be checked: " + reason_;
    if (failed_ != ERROR_SUCCESS) {
      return "the registry could not be read to check it: " + DescribeError(failed_);
    }
    std::string told;
    for (const std::string& part : parts_) told += (told.empty() ? "" : "; ") + part;
    return told;
  }

 private:
  std::vector<std::string> parts_;
  LONG failed_ = ERROR_SUCCESS;
  std::string reason_;
};

struct Names {
  std::string classKey;
  std::string libraryKey;
  std::string library;  // the version's key
  std::vector<std::string> interfaces;
};

// The keys of the class, its type library and its interfaces; false when an
// id's text could not be made.
bool FillKeyNames(Names& names) {
  const std::string classId = TextOf(contract::CLSID_Programs);
  const std::string libraryId = TextOf(contract::LIBID_KELVARONLib);
  const std::string first = TextOf(contract::IID_IPrograms);
  const std::string second = TextOf(contract::IID_IPrograms2);
  if (classId.empty() || libraryId.empty() || first.empty() || second.empty()) return false;
  names.classKey = "CLSID\\" + classId;
  names.libraryKey = "TypeLib\\" + libraryId;
  names.library = names.libraryKey + "\\" + std::to_string(contract::kLibraryMajorVersion) + "." +
                  std::to_string(contract::kLibraryMinorVersion);
  names.interfaces = {"Interface\\" + first, "Interface\\" + second};
  return true;
}

// Whether the class is recorded in every one of its categories.
bool CategoriesThere(Findings& findings, const Names& names) {
  bool every = true;
  for (const GUID& category : component_registration::kProgramsCategories) {
    every =
        findings.There(names.classKey + "\\" + kCategoriesKey + "\\" + TextOf(category)) && every;
  }
  return every;
}

// The names and module's path that the look needs; where one cannot be had,
// findings tell why.
void Prepare(HMODULE module, Findings& findings, Names& names,
             char (&fullPath)[component_registration::kPathCapacity]) {
  if (!FillKeyNames(names)) findings.Fail("the class's names could not be had");
  if (const HRESULT found = component_registration::ModuleFullPath(module, fullPath);
      FAILED(found)) {
    findings.Fail("the module's path: " + DescribeResult(found));
  }
}

}  // namespace

std::string RegistrationLeftUndone(HMODULE module) {
  Findings findings;
  Names names;
  char fullPath[component_registration::kPathCapacity];
  Prepare(module, findings, names, fullPath);
  if (findings.Told().empty()) {
    char server[component_registration::kPathCapacity];
    component_registration::InprocServerIn(0, contract::CLSID_Programs, server,
                                           component_registration::kPathCapacity);
    findings.Note(component_registration::WhomServerNames(server, fullPath) !=
                      component_registration::NamedServer::kThisModule,
                  "the class's key does not name the module");
    findings.Note(!findings.There(names.library), "the type library is not registered");
    findings.Note(platform::CategoryRecordsReadable() && !CategoriesThere(findings, names),
                  "the class is not recorded in its component categories");
  }
  return findings.Told();
}

std::string UnregistrationLeftUndone(HMODULE module) {
  Findings findings;
  Names names;
  char fullPath[component_registration::kPathCapacity];
  Prepare(module, findings, names, fullPath);
  if (!findings.Told().empty()) return findings.Told();
  char other[component_registration::kPathCapacity];
  component_registration::InprocServerIn(component_registration::OtherViewFlag(),
                                         contract::CLSID_Programs, other,
                                         component_registration::kPathCapacity);
  const bool ownViewOnly = component_registration::WhomServerNames(other, fullPath) ==
                           component_registration::NamedServer::kAnotherCopy;

  // The categories' key stays only for someone else's categories below it.
  // The records are looked for only where the manager is ours.
  bool categories = false;
  if (platform::CategoryRecordsReadable()) {
    for (const GUID& category : component_registration::kProgramsCategories) {
      categories =
          findings.There(names.classKey + "\\" + kCategoriesKey + "\\" + TextOf(category)) ||
          categories;
    }
    DWORD others = 0, values = 0;
    categories = (findings.Counts(names.classKey + "\\" + kCategoriesKey, others, values) &&
                  others == 0 && values == 0) ||
                 categories;
  }
  bool script = false;
  for (const char* subKey : kClassSubKeys) {
    script = findings.There(names.classKey + "\\" + subKey) || script;
  }
  bool library = false;
  if (!ownViewOnly) {
    script = findings.ValueThere(names.classKey, kClassValue) || script;
    for (const char* progId : kProgIds) script = findings.There(progId) || script;
    script = findings.There("AppID\\" + TextOf(contract::CLSID_Programs)) || script;
    // The library's key stays only for the other versions below it.
    DWORD versions = 0, libraryValues = 0;
    library = findings.Counts(names.libraryKey, versions, libraryValues) && versions == 0;
    library = findings.There(names.library) || library;
    for (const std::string& key : names.interfaces) library = findings.There(key) || library;
  }
  findings.Note(script, "the class's entries are left");
  findings.Note(library, "the type library's entries are left");
  findings.Note(categories, "the class's records in its component categories are left");
  return findings.Told();
}

}  // namespace kelvaron::tools
