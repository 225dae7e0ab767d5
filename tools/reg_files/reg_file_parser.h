// Reading a .reg file (reg_file_format.h) into the changes that it asks
// for, as they come or gathered, without touching the registry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_services.h"
#include "tools/reg_files/reg_file_lines.h"
#include "tools/text/reg_file_encoding.h"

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

// Where the changes of a file go as its reading meets them.
class RegChangeSink {
 public:
  virtual ~RegChangeSink() = default;
  // A section, before its values (key.values is empty); then each of its
  // values. False stops the reading.
  virtual bool Key(const RegKeyChange& key) = 0;
  virtual bool Value(const RegValueChange& value) = 0;
};

enum class RegFileRead {
  kWhole,           // every change of the file went to the sink
  kNotOfTheFormat,  // the line and what is wrong in error
  kUnreadable,      // the source's reason in error
  kStopped,         // the sink said so
};

// Reads the file of source line by line, each change to sink as soon as it
// is read, holding no more than a line: a file that turns out not to be of
// the format has given the sink the changes before its fault. The text is
// read as ParseRegFile tells.
RegFileRead ReadRegFile(ByteSource& source, RegChangeSink& sink, std::string& error,
                        unsigned codePage = kDefaultRegeditCodePage);

// Gives false, with the line and what is wrong in error, for text that is
// not of the format. Text may be UTF-16LE with its mark, as regedit writes
// it, or UTF-8 with its mark; without a mark a version 5 file is UTF-8 and a
// REGEDIT4 file 8-bit text in codePage (reg_file_encoding.h). Text that is
// not valid in its encoding, a NUL, an empty key name and a key deeper than
// 512 levels are refused.
bool ParseRegFile(std::string_view text, std::vector<RegKeyChange>& changes, std::string& error,
                  unsigned codePage = kDefaultRegeditCodePage);

}  // namespace kelvaron::tools
