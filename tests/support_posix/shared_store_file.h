// A registry store file of this test program's own, named by
// KELVARON_REGISTRY for the whole run, so that the component module (which
// carries platform layers of its own) and the kelvaron commands that the
// test starts meet the test in one registry. The file and its log go when
// the program ends.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace kelvaron::test_support {

class SharedStoreFile : public ::testing::Environment {
 public:
  // name tells the file apart from those of other test programs.
  explicit SharedStoreFile(const std::string& name);
  void SetUp() override;
  void TearDown() override;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace kelvaron::test_support
