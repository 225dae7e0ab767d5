// The Windows backend's services are made once and are the ones in force
// while no test puts others in place.
#include <gtest/gtest.h>

#include "platform/services.h"

namespace kelvaron::platform {
namespace {

TEST(SystemServices, AreMadeOnceAndInForceByDefault) {
  const Services& services = SystemServices();
  EXPECT_EQ(&services, &SystemServices());
  EXPECT_EQ(&Processes(), services.processes);
  EXPECT_EQ(&Questions(), services.questions);
  EXPECT_EQ(&Strings(), services.strings);
  EXPECT_EQ(&Memory(), services.memory);
  EXPECT_EQ(&Settings(), services.settings);
  EXPECT_EQ(&Registry(), services.registry);
}

}  // namespace
}  // namespace kelvaron::platform
