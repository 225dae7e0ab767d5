// Reading a .reg file (reg_file_format.h) into the changes that it asks
// for, without touching the registry, so that a file that is not of the
// format is refused before anything changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_services.h"

namespace kelvaron::tools {

struct RegValueChange {
  std::string name;  // ANSI; "" is the default value
  bool remove = false;
  platform::DWORD type = 0;
  std::string data;
};

// A [KEY] section (made, then its values set or removed), or a [-KEY]
// (removed with everything under it).
struct RegKeyChange {
  platform::HKEY root = nullptr;
  std::string path;  // ANSI, under root
  std::string name;  // as the file gives it, for messages
  bool remove = false;
  std::vector<RegValueChange> values;
};

// Gives false, with the line and what is wrong in error, for text that is
// not of the format. Text may be UTF-8 (with or without a byte-order mark)
// or UTF-16LE with its mark, as regedit writes it.
bool ParseRegFile(std::string_view text, std::vector<RegKeyChange>& changes, std::string& error);

}  // namespace kelvaron::tools
