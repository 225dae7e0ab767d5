// The contract's constants against the ids written out for the tests and
// against the registry script that the module carries: a wrong id from the
// made header, or a ProgID that the script does not write, fails here
// before any client meets it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "contract/programs_contract.h"
#include "tests/support/test_ids.h"

namespace kelvaron::contract {
namespace {

using platform::GUID;

TEST(ProgramsContract, IdsAreTheComponentsOwn) {
  const struct {
    const char* name;
    const GUID& made;
    GUID expected;
  } cases[] = {
      {"IPrograms", IID_IPrograms, test_ids::ProgramsInterfaceId<GUID>()},
      {"IPrograms2", IID_IPrograms2, test_ids::Programs2InterfaceId<GUID>()},
      {"Programs", CLSID_Programs, test_ids::ProgramsClassId<GUID>()},
      {"KELVARONLib", LIBID_KELVARONLib, test_ids::LibraryId<GUID>()},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(platform::IsEqualGUID(c.made, c.expected)) << c.name;
  }
  EXPECT_EQ(kLibraryMajorVersion, 1);
  EXPECT_EQ(kLibraryMinorVersion, 1);
}

TEST(ProgramsContract, TheRegistryScriptWritesTheProgIds) {
  std::ifstream file(KELVARON_SOURCE_DIR "/resources/Kelvaron.registry", std::ios::binary);
  ASSERT_TRUE(file) << "resources/Kelvaron.registry is missing";
  const std::string script((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
  const std::string version(kVersionProgId);
  const std::string independent(kProgId);
  for (const std::string& line :
       {"\t" + version + " = s 'Programs Class'", "\t" + independent + " = s 'Programs Class'",
        "CurVer = s '" + version + "'", "ProgID = s '" + version + "'",
        "VersionIndependentProgID = s '" + independent + "'"}) {
    EXPECT_NE(script.find(line + "\r\n"), std::string::npos) << line;
  }
}

TEST(ProgramsContract, TheProgIdReadsTheSameInSixteenBitText) {
  EXPECT_EQ(std::u16string(kProgIdUtf16.data()), u"Kelvaron.Programs");
  EXPECT_EQ(kProgIdUtf16.size(), sizeof kProgId);
}

}  // namespace
}  // namespace kelvaron::contract
