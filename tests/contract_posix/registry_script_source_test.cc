// The registry script that the module carries is compiled from this file; it
// must stand exactly as the server's script is given.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/fakes/server_registry_script.h"

namespace {

TEST(RegistryScriptSource, StandsByteForByte) {
  std::ifstream file(KELVARON_SOURCE_DIR "/resources/Kelvaron.registry", std::ios::binary);
  ASSERT_TRUE(file) << "resources/Kelvaron.registry is missing";
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, kelvaron::fakes::kServerRegistryScript);
  EXPECT_EQ(bytes.find('\0'), std::string::npos);
  std::size_t lines = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
       at = bytes.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(lines, 34u);
}

}  // namespace
