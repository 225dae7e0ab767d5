// The server's own script, from the module that the build made, registered
// into the registry in force and unregistered back to what was there: on
// Linux the test's private store, empty before; under Wine the prefix's
// registry, whatever it held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/services.h"
#include "registration/script_resource.h"
#include "tests/fakes/registry_rows.h"
#include "tests/fakes/server_script_rows.h"
#include "tests/registration_support/script_scratch.h"

namespace kelvaron::fakes {
namespace {

using namespace platform;
using registration::ReplacementTable;
using registration::RunScriptResource;
using registration::ScriptMode;

const std::string kClassKey = kProgramsClassKey;

std::vector<RegistryRow> ServerRows() {
  std::vector<RegistryRow> rows;
  for (const char* path :
       {"Kelvaron.Programs", "Kelvaron.Programs.1", kClassKey.c_str(), kProgramsAppIdKey}) {
    const std::vector<RegistryRow> tree = ReadRegistryRows(Registry(), HKEY_CLASSES_ROOT, path);
    rows.insert(rows.end(), tree.begin(), tree.end());
  }
  return SortedRows(rows);
}

bool ClsidKeyExists() {
  HKEY key = nullptr;
  if (Registry().RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  static_cast<void>(Registry().RegCloseKey(key));
  return true;
}

TEST(ServerScript, RegistersTheClassAndUnregistersBackToWhatWasThere) {
  // Into a registry without the class's keys: what an earlier registration
  // left of them (the platform's category records under the class's key
  // keep it) would be made afresh by the script and then removed.
  for (const char* path :
       {"Kelvaron.Programs", "Kelvaron.Programs.1", kClassKey.c_str(), kProgramsAppIdKey}) {
    DeleteRegistryKeyTree(Registry(), HKEY_CLASSES_ROOT, path);
  }
  const std::vector<RegistryRow> before = ServerRows();
  const bool clsidBefore = ClsidKeyExists();
  const std::u16string module = BuiltModulePath();
  ReplacementTable table;
  ASSERT_EQ(table.Insert(u"Module", u"C:\\Kelvaron\\Kelvaron.dll"), S_OK);

  ASSERT_EQ(RunScriptResource(table, module.c_str(), 101, u"REGISTRY", ScriptMode::kRegister),
            S_OK);
  EXPECT_EQ(ServerRows(), ServerScriptRows("C:\\Kelvaron\\Kelvaron.dll"));

  EXPECT_EQ(RunScriptResource(table, module.c_str(), 101, u"REGISTRY", ScriptMode::kUnregister),
            S_OK);
  EXPECT_EQ(ServerRows(), before);
  // NoRemove CLSID: the key stays, even where the script emptied it.
  EXPECT_TRUE(ClsidKeyExists());
  if (!clsidBefore) {
    EXPECT_EQ(ReadRegistryRows(Registry(), HKEY_CLASSES_ROOT, "CLSID"),
              std::vector<RegistryRow>{KeyRow("CLSID")});
  }
  EXPECT_EQ(RunScriptResource(table, module.c_str(), 101, u"REGISTRY", ScriptMode::kUnregister),
            S_OK);
  EXPECT_EQ(ServerRows(), before);
}

}  // namespace
}  // namespace kelvaron::fakes
