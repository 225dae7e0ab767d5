#include "bench/probe_walk.h"

#include "platform/constants.h"
#include "platform/scoped_handles.h"
#include "platform/services.h"

namespace kelvaron::bench {

using namespace platform;

long WalkOneProbeSnapshot() {
  ProcessServices& processes = Processes();
  // The survey's probes ask for everything; the heap list is read only when
  // walked, so it costs nothing here.
  ScopedSnapshot snapshot(processes.CreateToolhelp32Snapshot(TH32CS_SNAPALL, 0));
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  long delivered = 0;
  for (BOOL more = processes.Process32First(snapshot.get(), &entry); more;
       more = processes.Process32Next(snapshot.get(), &entry)) {
    ++delivered;
  }
  return delivered;
}

HeldSnapshot::HeldSnapshot()
    : handle_(Processes().CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)) {}

HeldSnapshot::~HeldSnapshot() { static_cast<void>(Processes().CloseHandle(handle_)); }

}  // namespace kelvaron::bench
