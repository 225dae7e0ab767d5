// Kelvaron.DLL registered in the test prefix while the test program runs, as
// an installer registers it: regsvr32 /s before the first test, regsvr32 /u
// /s after the last.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace kelvaron::clients {

// The module beside this test program, full Windows path.
std::string ModulePath();

// Registers the module, or removes its registration; a test failure when
// that fails.
void RegisterModule();
void UnregisterModule();

class ClassRegistration : public ::testing::Environment {
 public:
  void SetUp() override { RegisterModule(); }
  void TearDown() override { UnregisterModule(); }
};

// For one test: the class is not registered while the object lives.
class ClassUnregistered {
 public:
  ClassUnregistered() { UnregisterModule(); }
  ~ClassUnregistered() { RegisterModule(); }
  ClassUnregistered(const ClassUnregistered&) = delete;
  ClassUnregistered& operator=(const ClassUnregistered&) = delete;
};

}  // namespace kelvaron::clients
