// A scratch key for registry scripts, KelvaronScriptTests under
// HKEY_CURRENT_USER's Software, in the registry in force: on Linux the test's private
// store, under Wine the real registry. It is removed before and after each
// test, and the scripts of a test run inside it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry_services.h"
#include "registration/removal_scope.h"
#include "registration/replacement_table.h"
#include "registration/script_mode.h"
#include "tests/fakes/registry_rows.h"

namespace kelvaron::fakes {

using registration::ScriptMode;

inline constexpr char kScratchPath[] = "Software\\KelvaronScriptTests";

// body as the entries of the scratch key, in a root block of its own that
// leaves Software and the scratch key in place.
std::string InScratch(const std::string& body);

// Rows under the scratch key, named by their path below it ("" for the
// scratch key's own values).
RegistryRow Key(const std::string& path);
RegistryRow Sz(const std::string& path, const std::string& name, const std::string& text);
RegistryRow Dword(const std::string& path, const std::string& name, platform::DWORD number);
RegistryRow Binary(const std::string& path, const std::string& name, const std::string& bytes);

// Writes the rows into the scratch key, keys made on the way.
void Plant(const std::vector<RegistryRow>& rows);
// What is under the scratch key now, without the scratch key's own row.
std::vector<RegistryRow> ScratchRows();
// Removes the scratch key with all below it and makes it afresh, empty.
void ResetScratch();

// A script, the tree it runs on, and what it gives and leaves.
struct ScriptCase {
  const char* what;
  std::vector<RegistryRow> before;
  std::string script;
  ScriptMode mode;
  platform::HRESULT result;
  std::vector<RegistryRow> after;
};

inline constexpr ScriptMode kR = ScriptMode::kRegister;
inline constexpr ScriptMode kU = ScriptMode::kUnregister;

// Runs script through a ScriptParser on table (an empty one when none),
// an unregistration within scope (none: everything).
platform::HRESULT RunText(const std::string& script, ScriptMode mode,
                          const registration::ReplacementTable* table = nullptr,
                          const registration::RemovalScope* scope = nullptr);

// The component module that the build made, beside the test program.
std::u16string BuiltModulePath();

class ScriptScratch : public ::testing::Test {
 protected:
  void SetUp() override { ResetScratch(); }
  void TearDown() override;
};

}  // namespace kelvaron::fakes
