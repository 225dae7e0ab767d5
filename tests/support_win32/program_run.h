// Runs a Windows program of the test prefix, as a script's user runs it from
// a console: its standard input fed from a text, its standard output and
// error captured apart, its exit code kept.
#pragma once

#include <windows.h>

#include <string>

namespace kelvaron::clients {

struct ProgramRun {
  // The program's exit code; kNotRun when it could not be started, kHung
  // when it had to be ended because it did not finish in time.
  DWORD exitCode;
  std::string output;
  std::string errors;
};

inline constexpr DWORD kNotRun = 0xFFFFFFF0;
inline constexpr DWORD kHung = 0xFFFFFFF1;

// commandLine names the program first, quoted where it holds spaces.
ProgramRun RunProgram(const std::string& commandLine, const std::string& input = "");

// script under the prefix's own cscript, as people run the examples:
// cscript //nologo "script" arguments.
ProgramRun RunScript(const std::string& script, const std::string& arguments = "",
                     const std::string& input = "");

// The same under the script host that host names (a full path, such as the
// 32-bit cscript of a 64-bit system's syswow64 folder).
ProgramRun RunScriptUnder(const std::string& host, const std::string& script,
                          const std::string& arguments = "", const std::string& input = "");

// A program of the system folder (cscript.exe, regsvr32.exe), full path.
std::string SystemProgram(const char* fileName);

// The folder of this test program, with the separator after it.
std::string ProgramFolder();

// text between double quotes, for a command line.
std::string Quoted(const std::string& text);

}  // namespace kelvaron::clients
