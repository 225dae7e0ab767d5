// Leaves a process with no file descriptor to spare, so that its next open
// fails with EMFILE. Meant for a child of the test's own: the limit stays.
#pragma once

namespace kelvaron::platform::posix::test_support {

// Lowers the limit of open descriptors to the lowest one free now; false
// when it could not be lowered.
bool LimitDescriptorsToThoseOpen();

}  // namespace kelvaron::platform::posix::test_support
