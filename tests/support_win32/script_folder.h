// Folders of the test's own under the system's temporary folder, for the
// small scripts and program copies that a test writes, and the scripts
// themselves.
#pragma once

#include <string>

namespace kelvaron::clients {

// A new, empty folder, its path ending in a separator; empty on failure.
std::string MakeScratchFolder(const std::string& purpose);

// Removes the files in folder, then folder; folder may be empty.
void RemoveScratchFolder(const std::string& folder);

// A scratch folder for one test's scripts, removed with the object.
class ScriptFolder {
 public:
  ScriptFolder() : folder_(MakeScratchFolder("scripts")) {}
  ~ScriptFolder() { RemoveScratchFolder(folder_); }
  ScriptFolder(const ScriptFolder&) = delete;
  ScriptFolder& operator=(const ScriptFolder&) = delete;

  // Writes text as fileName and gives its full path; empty on failure.
  std::string Write(const std::string& fileName, const std::string& text) const;

 private:
  std::string folder_;
};

}  // namespace kelvaron::clients
