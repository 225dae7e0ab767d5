// Reading a .reg file (reg_file_format.h) into the changes that it asks
// for, without touching the registry, so that a file that is not of the
// format is refused before anything changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_services.h"
#include "tools/reg_file_encoding.h"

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
// not of the format. Text may be UTF-16LE with its mark, as regedit writes
// it, or UTF-8 with its mark; without a mark a version 5 file is UTF-8 and a
// REGEDIT4 file 8-bit text in codePage (reg_file_encoding.h). Text that is
// not valid in its encoding, a NUL, and a key deeper than 512 levels are
// refused.
bool ParseRegFile(std::string_view text, std::vector<RegKeyChange>& changes, std::string& error,
                  unsigned codePage = kDefaultRegeditCodePage);

}  // namespace kelvaron::tools
