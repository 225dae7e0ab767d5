#include "tests/support_win32/idle_programs.h"

#include "tests/support_win32/program_run.h"
#include "tests/support_win32/script_folder.h"

namespace kelvaron::clients {
namespace {

// Long enough for any end that TerminateProcess set off.
constexpr DWORD kEndWaitMilliseconds = 10000;
// A copy that an ending was set off for would be gone within this time.
constexpr DWORD kStillRunningMilliseconds = 1000;

}  // namespace

std::string Capitals(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string UniqueProgramName(const std::string& stem) {
  return stem + "_" + std::to_string(::GetCurrentProcessId()) + ".exe";
}

IdlePrograms::IdlePrograms(const std::string& fileName, int count)
    : folder_(MakeScratchFolder("idle")), path_(folder_ + fileName) {
  if (folder_.empty()) return;
  if (!::CopyFileA((ProgramFolder() + "kelvaron_sleeper.exe").c_str(), path_.c_str(), FALSE)) {
    return;
  }
  for (int i = 0; i < count; ++i) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION created{};
    std::string line = Quoted(path_);
    if (!::CreateProcessA(path_.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &created)) {
      return;
    }
    static_cast<void>(::CloseHandle(created.hThread));
    processes_.push_back(created.hProcess);
    ids_.push_back(created.dwProcessId);
  }
  started_ = true;
}

IdlePrograms::~IdlePrograms() {
  for (HANDLE process : processes_) {
    // Fails, harmlessly, for a copy that a test has ended already.
    static_cast<void>(::TerminateProcess(process, 1));
    static_cast<void>(::WaitForSingleObject(process, kEndWaitMilliseconds));
    static_cast<void>(::CloseHandle(process));
  }
  if (!path_.empty()) static_cast<void>(::DeleteFileA(path_.c_str()));
  RemoveScratchFolder(folder_);
}

bool IdlePrograms::Running(int which) const {
  return ::WaitForSingleObject(processes_[which], kStillRunningMilliseconds) == WAIT_TIMEOUT;
}

bool IdlePrograms::Ended(int which) const {
  return ::WaitForSingleObject(processes_[which], kEndWaitMilliseconds) == WAIT_OBJECT_0;
}

DWORD IdlePrograms::ExitCode(int which) const {
  DWORD code = 0;
  return ::GetExitCodeProcess(processes_[which], &code) ? code : STILL_ACTIVE;
}

}  // namespace kelvaron::clients
