#include "tests/support_win32/program_run.h"

#include "tests/support_win32/windows_handle.h"

namespace kelvaron::clients {
namespace {

using platform::testing::WindowsHandle;

// Safeguard only: a script that waits for an answer would otherwise hang
// the whole test program.
constexpr DWORD kRunLimitMilliseconds = 120000;
constexpr DWORD kPollMilliseconds = 20;

// A pipe whose one end the child inherits.
struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  bool Make(bool childReads) {
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!::CreatePipe(&read, &write, &inheritable, 0)) return false;
    return ::SetHandleInformation(childReads ? write : read, HANDLE_FLAG_INHERIT, 0) != 0;
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  void CloseRead() { Close(read); }
  void CloseWrite() { Close(write); }

 private:
  static void Close(HANDLE& handle) {
    if (handle != nullptr) static_cast<void>(::CloseHandle(handle));
    handle = nullptr;
  }
};

// Takes what the pipe holds now without waiting for more.
void Drain(HANDLE pipe, std::string& into) {
  DWORD waiting = 0;
  while (::PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
    char chunk[4096];
    DWORD got = 0;
    if (!::ReadFile(pipe, chunk, waiting < sizeof chunk ? waiting : sizeof chunk, &got, nullptr) ||
        got == 0) {
      return;
    }
    into.append(chunk, got);
  }
}

}  // namespace

std::string SystemProgram(const char* fileName) {
  char folder[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return fileName;
  return std::string(folder, length) + "\\" + fileName;
}

std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::string folder(path, length);
  folder.resize(folder.find_last_of("\\/") + 1);
  return folder;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

ProgramRun RunScript(const std::string& script, const std::string& arguments,
                     const std::string& input) {
  return RunScriptUnder(SystemProgram("cscript.exe"), script, arguments, input);
}

ProgramRun RunScriptUnder(const std::string& host, const std::string& script,
                          const std::string& arguments, const std::string& input) {
  std::string line = Quoted(host) + " //nologo " + Quoted(script);
  if (!arguments.empty()) line += " " + arguments;
  return RunProgram(line, input);
}

ProgramRun RunProgram(const std::string& commandLine, const std::string& input) {
  ProgramRun run{kNotRun, {}, {}};
  Pipe in, out, err;
  if (!in.Make(true) || !out.Make(false) || !err.Make(false)) return run;

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.read;
  startup.hStdOutput = out.write;
  startup.hStdError = err.write;
  PROCESS_INFORMATION created{};
  std::string line = commandLine;
  if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &created)) {
    return run;
  }
  WindowsHandle thread(created.hThread);
  WindowsHandle process(created.hProcess);
  in.CloseRead();
  out.CloseWrite();
  err.CloseWrite();

  // Small texts: the pipe takes them whole before the child reads.
  DWORD written = 0;
  if (!input.empty()) {
    static_cast<void>(
        ::WriteFile(in.write, input.data(), static_cast<DWORD>(input.size()), &written, nullptr));
  }
  in.CloseWrite();

  DWORD waited = 0;
  while (::WaitForSingleObject(process.Get(), kPollMilliseconds) == WAIT_TIMEOUT) {
    Drain(out.read, run.output);
    Drain(err.read, run.errors);
    waited += kPollMilliseconds;
    if (waited >= kRunLimitMilliseconds) {
      static_cast<void>(::TerminateProcess(process.Get(), kHung));
      static_cast<void>(::WaitForSingleObject(process.Get(), INFINITE));
      break;
    }
  }
  Drain(out.read, run.output);
  Drain(err.read, run.errors);
  if (!::GetExitCodeProcess(process.Get(), &run.exitCode)) run.exitCode = kNotRun;
  return run;
}

}  // namespace kelvaron::clients
