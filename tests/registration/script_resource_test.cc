// Scripts taken from a module's resource: what the module gives (bytes with
// or without a NUL, none at all), what it refuses (the platform's error as
// the result), and that every module loaded is freed.
#include <gtest/gtest.h>

#include <string>

#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "registration/script_resource.h"
#include "tests/fakes/failing_allocator.h"
#include "tests/registration/fake_script_module.h"
#include "tests/registration_support/script_scratch.h"

namespace kelvaron::fakes {
namespace {

using namespace platform;
using registration::ReplacementTable;
using registration::RunScriptResource;

// Runs scripts out of a module's resource and checks the result, the rows left and whether loads
// and frees match. In the fixture a fake module is in force for each test: the test sets its
// resource or the step that fails, and Run() asks for it with a fixed path, number and type. The
// BuiltModule tests do without the fixture and ask the module that the build made, or a path where
// there is none.
class ScriptResource : public ScriptScratch {
 protected:
  HRESULT Run(ScriptMode mode = ScriptMode::kRegister) {
    return RunScriptResource(table_, u"C:\\Program Files\\Kelvaron.dll", 101, u"REGISTRY", mode);
  }

  // Stands before inPlace_, which is built from it: members are made in this order and destroyed
  // in reverse, so the module outlasts its time in force.
  FakeScriptModule module_;
  ScopedServices inPlace_{WithModules(module_)};
  ReplacementTable table_;
};

TEST_F(ScriptResource, ReadsAResourceWithoutANulWholeAndFreesTheModule) {
  ASSERT_EQ(table_.Insert(u"Name", u"Named"), S_OK);
  module_.SetResource(InScratch("%NAME% = s 'last byte'"));
  EXPECT_EQ(Run(), S_OK);
  EXPECT_EQ(ScratchRows(), SortedRows({Key("Named"), Sz("Named", "", "last byte")}));
  EXPECT_EQ(module_.loadedPath, "C:\\Program Files\\Kelvaron.dll");
  EXPECT_EQ(module_.typeAsked, "REGISTRY");
  EXPECT_EQ(module_.loads, 1);
  EXPECT_EQ(module_.frees, 1);
  // Needs the table as well: the script knows the key to remove only as %NAME%.
  EXPECT_EQ(Run(ScriptMode::kUnregister), S_OK);
  EXPECT_EQ(ScratchRows(), std::vector<RegistryRow>{});
}

TEST_F(ScriptResource, EndsTheScriptAtItsFirstNul) {
  // Read on, HKXX would fail as a root name that is none, so S_OK shows that reading stopped at
  // the NUL.
  module_.SetResource(InScratch("Before") + std::string(1, '\0') + "HKXX garbage");
  EXPECT_EQ(Run(), S_OK);
  EXPECT_EQ(ScratchRows(), std::vector<RegistryRow>{Key("Before")});
}

TEST_F(ScriptResource, RunsAnEmptyResourceAsAnEmptyScript) {
  module_.SetResource("");
  EXPECT_EQ(Run(), S_OK);
  EXPECT_EQ(module_.frees, 1);
  module_.SetResource(std::string(1, '\0'));
  EXPECT_EQ(Run(), S_OK);
}

TEST_F(ScriptResource, GivesThePlatformsErrorOfAStepThatFails) {
  // The results carry the platform's code in the low 16 bits under 0x8007: ERROR_BAD_EXE_FORMAT is
  // 193, or 0xC1, giving 0x800700C1. A load that fails leaves no module to free; the later steps
  // have one.
  const struct {
    FakeScriptModule::Step step;
    DWORD error;
    HRESULT result;
    int frees;
  } cases[] = {
      {FakeScriptModule::Step::kLoad, ERROR_FILE_NOT_FOUND, static_cast<HRESULT>(0x80070002u), 0},
      {FakeScriptModule::Step::kLoad, ERROR_BAD_EXE_FORMAT, static_cast<HRESULT>(0x800700C1u), 0},
      {FakeScriptModule::Step::kFind, ERROR_RESOURCE_NAME_NOT_FOUND,
       static_cast<HRESULT>(0x80070716u), 1},
      {FakeScriptModule::Step::kFind, ERROR_RESOURCE_TYPE_NOT_FOUND,
       static_cast<HRESULT>(0x80070715u), 1},
      {FakeScriptModule::Step::kLoadResource, ERROR_RESOURCE_DATA_NOT_FOUND,
       static_cast<HRESULT>(0x80070714u), 1},
      // A failure that left no error is still one.
      {FakeScriptModule::Step::kFind, 0, E_FAIL, 1},
  };
  module_.SetResource(InScratch("Written"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    module_.failing = c.step;
    module_.error = c.error;
    module_.loads = module_.frees = 0;
    EXPECT_EQ(Run(), c.result);
    EXPECT_EQ(module_.frees, c.frees);
    EXPECT_EQ(ScratchRows(), std::vector<RegistryRow>{});
  }
}

TEST_F(ScriptResource, FailsWithoutMemoryForItsTextsAndFreesWhatItHad) {
  module_.SetResource(InScratch("Written"));
  FailingAllocator memory;
  // Sets memory alone: the last run below still reads its script from module_.
  const ScopedServices withMemory([&] {
    Services services{};
    services.memory = &memory;
    return services;
  }());
  // The path, the type name, and the copy of a resource without a NUL.
  for (int failAt = 1; failAt <= 3; ++failAt) {
    SCOPED_TRACE(failAt);
    memory.allocations = 0;
    memory.failAt = failAt;
    module_.loads = module_.frees = 0;
    EXPECT_EQ(Run(), E_OUTOFMEMORY);
    // Compared with each other, not with a number: a request refused before the load leaves both
    // at 0.
    EXPECT_EQ(module_.loads, module_.frees);
    EXPECT_EQ(memory.Outstanding(), 0);
    EXPECT_EQ(ScratchRows(), std::vector<RegistryRow>{});
  }
  memory.failAt = 0;
  EXPECT_EQ(Run(), S_OK);
  EXPECT_EQ(memory.Outstanding(), 0);
}

TEST(BuiltModule, RefusesAResourceItLacksWithThePlatformsError) {
  ReplacementTable table;
  const std::u16string path = BuiltModulePath();
  // Here the type exists and the number does not; in the next call the type is missing, and the
  // two give different errors.
  EXPECT_EQ(RunScriptResource(table, path.c_str(), 102, u"REGISTRY", ScriptMode::kRegister),
            HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(RunScriptResource(table, path.c_str(), 101, u"NOSUCHTYPE", ScriptMode::kRegister),
            HRESULT_FROM_WIN32(ERROR_RESOURCE_TYPE_NOT_FOUND));
}

TEST(BuiltModule, RefusesAMissingFileWithThePlatformsError) {
  const char missing[] = "no-such-folder/Kelvaron.module";
  ASSERT_EQ(Modules().LoadLibraryExA(missing, nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
  // Read straight after the failed load, before another call can replace the error.
  const HRESULT expected = HRESULT_FROM_WIN32(static_cast<long>(Modules().GetLastError()));
  // An error of 0 would turn into S_OK here, and the check below would then ask for success.
  EXPECT_TRUE(FAILED(expected));
  ReplacementTable table;
  EXPECT_EQ(RunScriptResource(table, u"no-such-folder/Kelvaron.module", 101, u"REGISTRY",
                              ScriptMode::kRegister),
            expected);
}

}  // namespace
}  // namespace kelvaron::fakes
