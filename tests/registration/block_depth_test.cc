// The deepest nesting of blocks that a script may hold: 512 levels, the
// root key's block counted, as the registry keeps no deeper tree; one level
// more is refused before anything is touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "registration/script_limits.h"
#include "tests/registration_support/script_scratch.h"

namespace kelvaron::fakes {
namespace {

using namespace platform;

// The scratch key's script opens three blocks of its own: the root key's,
// Software's and the scratch key's.
constexpr int kScratchLevels = 3;

// A script whose blocks nest levels deep in all.
std::string NestedLevels(int levels) {
  std::string body;
  for (int i = kScratchLevels; i < levels; ++i) body += "K {\r\n";
  for (int i = kScratchLevels; i < levels; ++i) body += "}\r\n";
  return InScratch(body);
}

class BlockDepth : public ScriptScratch {};

TEST_F(BlockDepth, IsAcceptedUpToTheRegistrysLimitAndRefusedOneLevelDeeper) {
  ASSERT_EQ(registration::kMaxBlockDepth, 512);
  const struct {
    int levels;
    HRESULT result;
  } cases[] = {{512, S_OK}, {513, DISP_E_EXCEPTION}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levels);
    ResetScratch();
    // Read over in unregistration, each level absent, so that only the
    // depth can stop the run (in registration the registry's own limit
    // could).
    Plant({Key("Kept")});
    EXPECT_EQ(RunText(NestedLevels(c.levels), kU), c.result);
    EXPECT_EQ(ScratchRows(), std::vector<RegistryRow>{Key("Kept")});
  }
}

}  // namespace
}  // namespace kelvaron::fakes
