// Shared set-up of the tests of a Programs object on fakes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/constants.h"
#include "survey/programs.h"
#include "tests/fakes/fake_world.h"

namespace kelvaron::survey {

class ProgramsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    programs_.Clear();
    EXPECT_EQ(world_.processes.OpenHandles(), 0) << "a handle was left open";
    EXPECT_EQ(world_.processes.badSizes, 0) << "a record's size was not set";
    EXPECT_EQ(world_.memory.Outstanding(), 0) << "memory was left allocated";
    EXPECT_EQ(world_.strings.Alive(), 0) << "a string was left allocated";
  }

  // The name at Index as GetName gives it, or "<hr>" for a failure.
  std::string NameAt(LONG index) {
    BSTR name = nullptr;
    const HRESULT hr = programs_.GetName(index, &name);
    if (hr != platform::S_OK) return "<" + std::to_string(hr) + ">";
    std::string text = fakes::Utf8(name, world_.strings.SysStringLen(name));
    world_.strings.SysFreeString(name);
    return text;
  }

  LONG Count() {
    LONG count = -1;
    EXPECT_EQ(programs_.GetNumberOfItems(&count), platform::S_OK);
    return count;
  }

  fakes::FakeWorld world_;
  Programs programs_;
};

}  // namespace kelvaron::survey
