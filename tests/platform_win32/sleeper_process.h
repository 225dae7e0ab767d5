// A running copy of kelvaron_sleeper.exe, the helper beside the test program.
// Whatever a test does, the process is ended when the object goes.
#pragma once

#include <windows.h>

namespace kelvaron::platform::testing {

class SleeperProcess {
 public:
  SleeperProcess();
  ~SleeperProcess();
  SleeperProcess(const SleeperProcess&) = delete;
  SleeperProcess& operator=(const SleeperProcess&) = delete;

  // False when the helper could not be started; then id() is 0.
  bool Started() const { return process_ != nullptr; }
  ::DWORD Id() const { return id_; }
  ::HANDLE Handle() const { return process_; }

 private:
  ::HANDLE process_ = nullptr;
  ::DWORD id_ = 0;
};

}  // namespace kelvaron::platform::testing
