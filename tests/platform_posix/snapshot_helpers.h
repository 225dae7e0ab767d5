// Walks of process snapshots, for the tests.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/process_services.h"

namespace kelvaron::platform::posix::test_support {

struct ListedProcess {
  DWORD id;
  std::string name;
};

// Every process of one fresh snapshot, in the order delivered.
std::vector<ListedProcess> ListProcesses(ProcessServices& services);

// The name that a fresh snapshot gives process id, if it lists it.
std::optional<std::string> NameOf(ProcessServices& services, pid_t id);

// The number of open descriptors of this process.
int OpenDescriptorCount();

}  // namespace kelvaron::platform::posix::test_support
