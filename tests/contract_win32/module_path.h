// Where the component module lies: beside the test program.
#pragma once

#include <windows.h>

#include <string>

namespace kelvaron::contract {

inline std::string ModulePath() {
  char path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  folder.resize(folder.find_last_of("\\/") + 1);
  return folder + "Kelvaron.DLL";
}

inline std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace kelvaron::contract
