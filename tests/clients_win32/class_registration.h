// Kelvaron.DLL registered in the test prefix while the test program runs, as
// an installer registers it: regsvr32 /s before the first test, regsvr32 /u
// /s after the last. A module without DllRegisterServer is registered by the
// stand-in of registration_stopgap/ instead.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace kelvaron::clients {

// The module beside this test program, full Windows path.
std::string ModulePath();

class ClassRegistration : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

 private:
  bool byHand_ = false;
};

}  // namespace kelvaron::clients
