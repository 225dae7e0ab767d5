/*
 * Launches the helper and owns its process handle: the constructor leaves both fields at their
 * defaults on any failure, which the destructor takes as nothing to end.
 */
#include "tests/platform_win32/sleeper_process.h"

#include <string>

namespace kelvaron::platform::testing {
namespace {

// The helper lies in the folder of the running test program.
std::string SleeperPath() {
  char path[MAX_PATH] = {};
  ::DWORD const length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A length of MAX_PATH means that the path was cut short, so it counts as a failure too.
  if (length == 0 || length >= MAX_PATH) return {};
  std::string folder(path, length);
  folder.resize(folder.find_last_of("\\/") + 1);
  return folder + "kelvaron_sleeper.exe";
}

}  // namespace

SleeperProcess::SleeperProcess() {
  std::string const path = SleeperPath();
  if (path.empty()) return;
  // The quotes keep a folder with spaces in one argument. The string is not const, as the call
  // takes a writable command line.
  std::string commandLine = "\"" + path + "\"";
  ::STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  ::PROCESS_INFORMATION created{};
  if (!::CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &created)) {
    return;
  }
  static_cast<void>(::CloseHandle(created.hThread));
  process_ = created.hProcess;
  id_ = created.dwProcessId;
}

SleeperProcess::~SleeperProcess() {
  if (process_ == nullptr) return;
  // Fails, harmlessly, when a test has ended the process already.
  static_cast<void>(::TerminateProcess(process_, 1));
  // TerminateProcess only starts the ending, so up to ten seconds are given for the process to be
  // gone.
  static_cast<void>(::WaitForSingleObject(process_, 10000));
  static_cast<void>(::CloseHandle(process_));
}

}  // namespace kelvaron::platform::testing
