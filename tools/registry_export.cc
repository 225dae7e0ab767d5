/*
 * Walks registry keys and writes each as a section of .reg text. ExportRegistry puts down the
 * header, opens the key asked for or takes the root keys in turn, and hands each to one Exporter.
 * There Tree drives the walk: Visit writes a key's section and values and lists its sub-keys,
 * which Tree then opens one by one. All of it adds to the caller's text, notes and error. Sub-keys
 * refused for want of access and names that cannot be written go to the notes and the walk goes
 * on.
 */
#include "tools/registry_export.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/constants.h"
#include "platform/scoped_key.h"
#include "tools/reg_file_format.h"
#include "tools/registry_roots.h"
#include "tools/registry_text.h"
#include "tools/shown_text.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

// Why a key or value name cannot be written in a .reg file; nullptr when
// it can.
const char* Unwritable(std::string_view name) {
  if (name.find_first_of(std::string_view("\r\n", 2)) != std::string_view::npos) {
    return "its name holds a line break";
  }
  if (name.find('\0') != std::string_view::npos) return "its name holds a NUL";
  if (!IsAnsiText(name)) return "its name is not text in the registry's code page";
  return nullptr;
}

// Holds only references, so the caller's text, notes and error must outlive it. It may write
// several trees in a row, each added after the one before.
class Exporter {
 public:
  Exporter(RegistryServices& registry, std::string& text, ExportNotes& notes, std::string& error)
      : registry_(registry), text_(text), notes_(notes), error_(error) {}

  // Writes key, called name (the full name, ANSI), and its sub-keys,
  // parents first. The walk keeps its open keys on the heap, so that any
  // depth the store holds is written.
  LONG Tree(HKEY key, const std::string& name) {
    // The keys from the first one down to the one at hand, which is last. Each stays here until
    // everything under it is written, as its sub-keys are opened relative to its handle. With B
    // and D under A, and C under B, the sections come out as A, B, C, D.
    std::vector<std::unique_ptr<Level>> path;
    path.push_back(std::make_unique<Level>(registry_, key, name));
    LONG result = Visit(*path.back());
    if (result != ERROR_SUCCESS) return result;
    while (!path.empty()) {
      Level& level = *path.back();
      if (level.next == level.children.size()) {
        path.pop_back();
        continue;
      }
      // The index moves on before anything can be skipped, so each continue below leads to the
      // next sibling and not to the same one again.
      const std::string& child = level.children[level.next++];
      const std::string childName = level.name + "\\" + child;
      // Checked before opening, since the call takes the name only up to its first NUL and could
      // open another key.
      if (const char* why = Unwritable(child)) {
        notes_.unwritable +=
            ShownKeyName(childName, TextForm::kAnsi) + " (" + why + "), with all under it\n";
        continue;
      }
      auto next = std::make_unique<Level>(registry_, nullptr, childName);
      result =
          registry_.RegOpenKeyExA(level.key, child.c_str(), 0, KEY_READ, next->opened.Receive());
      if (result == ERROR_ACCESS_DENIED) {
        notes_.denied += ShownKeyName(childName, TextForm::kAnsi) + "\n";
        continue;
      }
      // Deleted meanwhile: it is simply not there.
      if (result == ERROR_FILE_NOT_FOUND) continue;
      if (result != ERROR_SUCCESS) return Failed(result, "opening", childName);
      next->key = next->opened.Get();
      if ((result = Visit(*next)) != ERROR_SUCCESS) return result;
      path.push_back(std::move(next));
    }
    return ERROR_SUCCESS;
  }

 private:
  // A key on the way down: its handle (opened, or a root key), its full
  // name, its sub-keys' names and the next of them to write.
  struct Level {
    Level(RegistryServices& registry, HKEY root, std::string fullName)
        : opened(registry), key(root), name(std::move(fullName)) {}
    // Stays empty for the first key, whose handle belongs to the caller; for a sub-key it holds
    // the handle that key repeats.
    ScopedKey opened;
    HKEY key;
    std::string name;
    std::vector<std::string> children;
    std::size_t next = 0;
  };

  // Writes the level's section and values and lists its sub-keys.
  LONG Visit(Level& level) {
    DWORD subKeys = 0, longestSubKey = 0, values = 0, longestName = 0, longestData = 0;
    LONG result =
        registry_.RegQueryInfoKeyA(level.key, nullptr, nullptr, nullptr, &subKeys, &longestSubKey,
                                   nullptr, &values, &longestName, &longestData, nullptr, nullptr);
    if (result != ERROR_SUCCESS) return Failed(result, "reading", level.name);
    text_ += "[" + AnsiToUtf8(level.name) + "]\n";
    if ((result = Values(level.key, level.name, longestName, longestData)) != ERROR_SUCCESS) {
      return result;
    }
    text_ += "\n";
    // The longest length leaves out the closing NUL, which enumeration needs room for: a longest
    // name of 8 takes a buffer of 9.
    std::vector<char> buffer(longestSubKey + 1);
    for (DWORD index = 0;; ++index) {
      // Set afresh for each call, which takes the room in it and gives back the length of the name
      // without its NUL.
      DWORD size = static_cast<DWORD>(buffer.size());
      result = registry_.RegEnumKeyExA(level.key, index, buffer.data(), &size, nullptr, nullptr,
                                       nullptr, nullptr);
      if (result == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
      if (result == ERROR_MORE_DATA) {
        // A longer name came meanwhile.
        buffer.resize(buffer.size() * 2);
        // Asks for the same sub-key again with more room. At index 0 this wraps round, and the
        // loop's ++index brings it back to 0, as DWORD is unsigned.
        --index;
        continue;
      }
      if (result != ERROR_SUCCESS) return Failed(result, "listing", level.name);
      level.children.emplace_back(buffer.data(), size);
    }
  }

  LONG Values(HKEY key, const std::string& name, DWORD longestName, DWORD longestData) {
    std::vector<char> valueName(longestName + 1);
    std::string data(longestData, '\0');
    for (DWORD index = 0;; ++index) {
      DWORD nameSize = static_cast<DWORD>(valueName.size());
      DWORD dataSize = static_cast<DWORD>(data.size());
      DWORD type = REG_NONE;
      const LONG result =
          registry_.RegEnumValueA(key, index, valueName.data(), &nameSize, nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.data()), &dataSize);
      if (result == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
      if (result == ERROR_MORE_DATA) {
        // A longer value came meanwhile.
        valueName.resize(valueName.size() * 2);
        // Doubling alone would never help data that began with no room. With room for 4 and 10
        // needed this gives 10; with room for 8 it gives 16.
        data.resize(std::max<std::size_t>(data.size() * 2, dataSize));
        --index;
        continue;
      }
      if (result != ERROR_SUCCESS) return Failed(result, "reading the values of", name);
      const std::string_view valueText(valueName.data(), nameSize);
      const std::string where = ShownKeyName(name, TextForm::kAnsi) + " value \"" +
                                ShownText(valueText, TextForm::kAnsi) + "\"";
      if (const char* why = Unwritable(valueText)) {
        notes_.unwritable += where + " (" + why + ")\n";
        continue;
      }
      bool portable = true;
      // The buffer keeps its full size from value to value, so only the first dataSize bytes
      // belong to this one.
      text_ += FormatRegValue(valueText, type, data.substr(0, dataSize), &portable) + "\n";
      if (!portable) notes_.notPortable += where + "\n";
    }
  }

  // Gives result back unchanged, so that a caller can record what failed and return in one
  // statement.
  LONG Failed(LONG result, const char* doing, const std::string& name) {
    error_ = std::string(doing) + " " + ShownKeyName(name, TextForm::kAnsi);
    return result;
  }

  RegistryServices& registry_;
  std::string& text_;
  ExportNotes& notes_;
  std::string& error_;
};

}  // namespace

LONG ExportRegistry(RegistryServices& registry, const std::string& keyName, std::string& text,
                    ExportNotes& notes, std::string& error) {
  text = std::string(kRegFileHeader) + "\n\n";
  notes = ExportNotes();
  Exporter exporter(registry, text, notes, error);
  if (keyName.empty()) {
    // The first root key that fails ends the export, with the sections written so far still in
    // text.
    for (const RootKey& root : RootKeys()) {
      const LONG result = exporter.Tree(root.key, root.name);
      if (result != ERROR_SUCCESS) return result;
    }
    return ERROR_SUCCESS;
  }
  std::string path;
  const RootKey* root = SplitKeyName(keyName, path);
  if (root == nullptr) {
    error = "no such root key in " + ShownKeyName(keyName);
    return ERROR_BAD_PATHNAME;
  }
  const std::string ansiPath = Utf8ToAnsi(path);
  ScopedKey key(registry);
  const LONG opened =
      registry.RegOpenKeyExA(root->key, ansiPath.c_str(), 0, KEY_READ, key.Receive());
  // Here a missing or refused key is a failure, unlike a sub-key in the walk, because it is the
  // one asked for.
  if (opened != ERROR_SUCCESS) {
    error = "opening " + ShownKeyName(keyName);
    return opened;
  }
  // The key under its full name, root key spelt out.
  std::string name = root->name;
  if (!ansiPath.empty()) name += "\\" + ansiPath;
  while (!name.empty() && name.back() == '\\') name.pop_back();
  return exporter.Tree(key.Get(), name);
}

}  // namespace kelvaron::tools
