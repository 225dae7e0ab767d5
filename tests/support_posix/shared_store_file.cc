/*
 * Builds a path from the name and the process id, exports it before the tests run, and afterwards
 * removes the file and its two companions, ignoring failures.
 */
#include "tests/support_posix/shared_store_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace kelvaron::test_support {

SharedStoreFile::SharedStoreFile(const std::string& name)
    : path_("/tmp/kelvaron-" + name + "-" + std::to_string(::getpid()) + ".db") {}

void SharedStoreFile::SetUp() { ASSERT_EQ(setenv("KELVARON_REGISTRY", path_.c_str(), 1), 0); }

void SharedStoreFile::TearDown() {
  for (const char* suffix : {"", "-wal", "-shm"}) (void)std::remove((path_ + suffix).c_str());
}

}  // namespace kelvaron::test_support
