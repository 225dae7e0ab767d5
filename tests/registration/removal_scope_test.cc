// An unregistration limited to one key of the script: what lies within it
// goes by the script's own rules, the keys on the way down to it stay with
// their values, and the script's other entries stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/constants.h"
#include "registration/removal_scope.h"
#include "tests/registration_support/script_scratch.h"

namespace kelvaron::fakes {
namespace {

using namespace platform;

const std::string kScript = InScratch(
    "Shared = s 'shared' { Inner = s 'x' }\r\n"
    "Outer = s 'outer'\r\n"
    "{\r\n"
    "  val Named = s 'v'\r\n"
    "  Class = s 'c'\r\n"
    "  {\r\n"
    "    Sub = s 's' { val V = s 'v' }\r\n"
    "    val Own = s 'o'\r\n"
    "  }\r\n"
    "}\r\n");

// Outside Outer\Class, which goes.
std::vector<RegistryRow> AllButTheClass() {
  return {Key("Shared"),
          Sz("Shared", "", "shared"),
          Key("Shared\\Inner"),
          Sz("Shared\\Inner", "", "x"),
          Key("Outer"),
          Sz("Outer", "", "outer"),
          Sz("Outer", "Named", "v")};
}

// What registering the script leaves.
std::vector<RegistryRow> Registered() {
  std::vector<RegistryRow> rows = AllButTheClass();
  for (RegistryRow row : {Key("Outer\\Class"), Sz("Outer\\Class", "", "c"),
                          Sz("Outer\\Class", "Own", "o"), Key("Outer\\Class\\Sub"),
                          Sz("Outer\\Class\\Sub", "", "s"), Sz("Outer\\Class\\Sub", "V", "v")}) {
    rows.push_back(std::move(row));
  }
  return rows;
}

class RemovalScopes : public ScriptScratch {};

TEST_F(RemovalScopes, RemoveOnlyWhatLiesWithinTheirKey) {
  const std::string scratch = kScratchPath;
  struct Case {
    const char* what;
    HKEY root;
    std::string path;
    std::vector<RegistryRow> added;
    std::vector<RegistryRow> left;
  };
  std::vector<RegistryRow> withTreatAs = AllButTheClass();
  for (const RegistryRow& row :
       {Key("Outer\\Class"), Sz("Outer\\Class", "", "c"), Key("Outer\\Class\\TreatAs"),
        Sz("Outer\\Class\\TreatAs", "", "t")}) {
    withTreatAs.push_back(row);
  }
  const Case cases[] = {
      {"the class's key", HKEY_CURRENT_USER, scratch + "\\Outer\\Class", {}, AllButTheClass()},
      {"its name in other capitals",
       HKEY_CURRENT_USER,
       scratch + "\\OUTER\\class",
       {},
       AllButTheClass()},
      {"a sub-key the script does not name keeps the key, with its default value",
       HKEY_CURRENT_USER,
       scratch + "\\Outer\\Class",
       {Key("Outer\\Class\\TreatAs"), Sz("Outer\\Class\\TreatAs", "", "t")},
       withTreatAs},
      {"a key the script does not name",
       HKEY_CURRENT_USER,
       scratch + "\\Elsewhere",
       {},
       Registered()},
      {"another root", HKEY_LOCAL_MACHINE, scratch + "\\Outer\\Class", {}, Registered()},
      {"the whole root", HKEY_CURRENT_USER, "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetScratch();
    ASSERT_EQ(RunText(kScript, kR), S_OK);
    ASSERT_EQ(ScratchRows(), SortedRows(Registered()));
    Plant(c.added);
    const registration::RemovalScope scope{c.root, c.path.c_str()};
    EXPECT_EQ(RunText(kScript, kU, nullptr, &scope), S_OK);
    EXPECT_EQ(ScratchRows(), SortedRows(c.left));
  }
}

}  // namespace
}  // namespace kelvaron::fakes
