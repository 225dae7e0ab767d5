#include "tests/support_win32/script_folder.h"

#include <windows.h>

#include <atomic>

namespace kelvaron::clients {

std::string MakeScratchFolder(const std::string& purpose) {
  static std::atomic<unsigned> made{0};
  char temporary[MAX_PATH] = {};
  const DWORD length = ::GetTempPathA(MAX_PATH, temporary);
  if (length == 0 || length >= MAX_PATH) return {};
  std::string folder = std::string(temporary, length) + "kelvaron-clients-" +
                       std::to_string(::GetCurrentProcessId()) + "-" + purpose + "-" +
                       std::to_string(made++) + "\\";
  if (!::CreateDirectoryA(folder.c_str(), nullptr)) return {};
  return folder;
}

void RemoveScratchFolder(const std::string& folder) {
  if (folder.empty()) return;
  WIN32_FIND_DATAA found{};
  HANDLE search = ::FindFirstFileA((folder + "*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        static_cast<void>(::DeleteFileA((folder + found.cFileName).c_str()));
      }
    } while (::FindNextFileA(search, &found));
    static_cast<void>(::FindClose(search));
  }
  static_cast<void>(::RemoveDirectoryA(folder.c_str()));
}

std::string ScriptFolder::Write(const std::string& fileName, const std::string& text) const {
  if (folder_.empty()) return {};
  const std::string path = folder_ + fileName;
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  DWORD written = 0;
  const BOOL wrote =
      ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  static_cast<void>(::CloseHandle(file));
  return wrote && written == text.size() ? path : std::string();
}

}  // namespace kelvaron::clients
