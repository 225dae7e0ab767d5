// The /proc directory and the name files (/proc/PID/comm) of processes,
// shared by the process snapshots that are alive at one time and closed with
// the last of them.
//
// Reading a name is the cost that decides a survey, which walks a fresh
// snapshot for every process it finds: opening, reading and closing the name
// file each time costs three calls into the kernel, while a file kept open is
// read again, as the kernel produces it anew, with one. A kept file names the
// process it was opened for, never a later one given the same id: once that
// process is gone it reads as an error and is opened afresh. Past the kept
// files, the file read last is held until another is opened, so that the
// look at a process's name that follows its listing (the check that an
// opened id still names it) reads that file again instead of opening it anew.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/constants.h"
#include "platform/posix/common/unique_fd.h"

namespace kelvaron::platform::posix {

class ProcFiles {
 public:
  // Opens /proc, keeping at most a quarter of this process's descriptor
  // limit (and at most 1024) of name files; nullptr when /proc cannot be
  // opened. Throws std::bad_alloc when memory is short.
  static std::shared_ptr<ProcFiles> Open();

  ProcFiles(UniqueFd proc, std::size_t keepAtMost);
  ProcFiles(const ProcFiles&) = delete;
  ProcFiles& operator=(const ProcFiles&) = delete;

  // Appends the ids of the processes now running, ascending. False when
  // /proc cannot be read. Throws std::bad_alloc when memory is short.
  bool ListIds(std::vector<DWORD>& ids);

  // Writes the name of process id into name and gives 0, or gives the errno
  // value of the read that failed: ENOENT or ESRCH when the process is gone,
  // anything else (EMFILE, ENOMEM, ...) when it could not be read.
  int ReadName(DWORD id, char (&name)[MAX_PATH]);

  // Sets bears to whether process id bears the executable name name (case
  // aside) as ReadName would give it, and gives 0, or the errno value as
  // ReadName does. The name is completed only when the short name that the
  // kernel keeps cannot decide.
  int BearsName(DWORD id, LPCSTR name, bool& bears);

  std::size_t KeptFiles() const;
  // The name files opened so far.
  std::size_t OpenedFiles() const;

 private:
  // Reads the name file of id into name; gives the bytes read, or minus the
  // errno value of the failure.
  ssize_t ReadNameFile(DWORD id, char (&name)[MAX_PATH]);

  const UniqueFd proc_;
  const std::size_t keepAtMost_;
  mutable std::mutex mutex_;  // guards kept_ and the directory's position
  std::unordered_map<DWORD, UniqueFd> kept_;
  DWORD lastId_ = 0;  // the process of last_, a file read last and not kept
  UniqueFd last_;
  std::size_t opened_ = 0;
};

}  // namespace kelvaron::platform::posix
