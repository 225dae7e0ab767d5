// Programs of the test's own that only wait, for TerminateProgram to end: the
// sleeper helper copied under a name of the test's choosing into a folder of
// its own, so that no other test's processes bear that name, and started as
// many times as asked. Whatever a test does, they are ended and their file
// removed when the object goes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kelvaron::clients {

class IdlePrograms {
 public:
  // fileName: with its extension, e.g. "kelvaron_idle.exe".
  IdlePrograms(const std::string& fileName, int count);
  ~IdlePrograms();
  IdlePrograms(const IdlePrograms&) = delete;
  IdlePrograms& operator=(const IdlePrograms&) = delete;

  // False when the file could not be made or a copy not be started.
  bool Started() const { return started_; }
  int Count() const { return static_cast<int>(processes_.size()); }
  DWORD Id(int which) const { return ids_[which]; }
  // True when the copy still runs a second later.
  bool Running(int which) const;
  // Waits a little for the copy to end, as a terminated process needs a
  // moment to be gone; true once it has.
  bool Ended(int which) const;
  // The exit code of a copy that has ended; STILL_ACTIVE while it runs.
  DWORD ExitCode(int which) const;

 private:
  std::string folder_;
  std::string path_;
  std::vector<HANDLE> processes_;
  std::vector<DWORD> ids_;
  bool started_ = false;
};

// text in capital letters (ASCII), for names that match case aside.
std::string Capitals(std::string text);

// A name that no other test program running at the same time bears:
// stem, this process's id, ".exe".
std::string UniqueProgramName(const std::string& stem);

}  // namespace kelvaron::clients
