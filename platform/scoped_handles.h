// Owners that give back what the platform handed out, on every path.
#pragma once

#include "platform/services.h"

namespace kelvaron::platform {

// A snapshot handle. Whatever CreateToolhelp32Snapshot gave, its failure
// value included, goes to CloseHandle; the result of closing is ignored.
class ScopedSnapshot {
 public:
  explicit ScopedSnapshot(HANDLE handle) : handle_(handle) {}
  ~ScopedSnapshot() { static_cast<void>(Processes().CloseHandle(handle_)); }
  ScopedSnapshot(const ScopedSnapshot&) = delete;
  ScopedSnapshot& operator=(const ScopedSnapshot&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// A process handle from OpenProcess; none (nullptr) is not closed.
class ScopedProcess {
 public:
  explicit ScopedProcess(HANDLE handle) : handle_(handle) {}
  ~ScopedProcess() {
    if (handle_ != nullptr) static_cast<void>(Processes().CloseHandle(handle_));
  }
  ScopedProcess(const ScopedProcess&) = delete;
  ScopedProcess& operator=(const ScopedProcess&) = delete;
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HANDLE handle_;
};

// An automation string that this code owns until it is handed on.
class ScopedBstr {
 public:
  explicit ScopedBstr(BSTR text = nullptr) : text_(text) {}
  ~ScopedBstr() {
    if (text_ != nullptr) Strings().SysFreeString(text_);
  }
  ScopedBstr(const ScopedBstr&) = delete;
  ScopedBstr& operator=(const ScopedBstr&) = delete;
  BSTR get() const { return text_; }
  BSTR Release() {
    BSTR text = text_;
    text_ = nullptr;
    return text;
  }

 private:
  BSTR text_;
};

// A block from Memory().
class ScopedMemory {
 public:
  explicit ScopedMemory(void* block) : block_(block) {}
  ~ScopedMemory() {
    if (block_ != nullptr) Memory().Free(block_);
  }
  ScopedMemory(const ScopedMemory&) = delete;
  ScopedMemory& operator=(const ScopedMemory&) = delete;
  void* get() const { return block_; }

 private:
  void* block_;
};

}  // namespace kelvaron::platform
