#include "tools/registry/registry_export.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/constants.h"
#include "platform/scoped_key.h"
#include "tools/reg_files/reg_file_format.h"
#include "tools/reg_files/registry_roots.h"
#include "tools/text/registry_text.h"
#include "tools/text/shown_text.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

using Note = ExportOutput::Note;

// How many times a key that changed while it was read is read again.
constexpr int kReadingAttempts = 16;
// Text is handed on in pieces of about this size.
constexpr std::size_t kPieceBytes = std::size_t{64} * 1024;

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

// What RegQueryInfoKeyA tells of a key: the sizes to read it with, and the
// counts and time that move when it changes.
struct KeyInfo {
  DWORD subKeys = 0, longestSubKey = 0, values = 0, longestName = 0, longestData = 0;
  FILETIME written{0, 0};

  bool SameAs(const KeyInfo& other) const {
    return subKeys == other.subKeys && values == other.values &&
           written.dwLowDateTime == other.written.dwLowDateTime &&
           written.dwHighDateTime == other.written.dwHighDateTime;
  }
};

class Exporter {
 public:
  Exporter(RegistryServices& registry, ExportOutput& output, std::string& error, bool consistent)
      : registry_(registry), output_(output), error_(error), consistent_(consistent) {}

  // Puts text out, in pieces; without one reading it waits until its key
  // is read whole.
  LONG Put(std::string_view text) {
    pending_ += text;
    return consistent_ && pending_.size() >= kPieceBytes ? Flush() : ERROR_SUCCESS;
  }

  LONG Flush() {
    const bool written = pending_.empty() || output_.Write(pending_);
    pending_.clear();
    if (written) return ERROR_SUCCESS;
    error_ = "writing the export";
    return ERROR_CANTWRITE;
  }

  // Writes key, called name (the full name, ANSI), and its sub-keys,
  // parents first. The walk keeps its open keys on the heap, and each
  // level holds only its own name's length in the one path name, so that
  // any depth the store holds is written.
  LONG Tree(HKEY key, const std::string& name) {
    name_ = name;
    std::vector<std::unique_ptr<Level>> path;
    path.push_back(std::make_unique<Level>(registry_, key, name_.size()));
    LONG result = Visit(*path.back());
    if (result != ERROR_SUCCESS) return result;
    std::string child;
    while (!path.empty()) {
      Level& level = *path.back();
      name_.resize(level.nameLength);
      bool more = false;
      if ((result = NextChild(level, child, more)) != ERROR_SUCCESS) return result;
      if (!more) {
        path.pop_back();
        continue;
      }
      name_ += '\\';
      name_ += child;
      if (const char* why = Unwritable(child)) {
        output_.Tell(Note::kUnwritable,
                     ShownKeyName(name_, TextForm::kAnsi) + " (" + why + "), with all under it");
        continue;
      }
      auto next = std::make_unique<Level>(registry_, nullptr, name_.size());
      result =
          registry_.RegOpenKeyExA(level.key, child.c_str(), 0, KEY_READ, next->opened.Receive());
      if (result == ERROR_ACCESS_DENIED) {
        output_.Tell(Note::kDenied, ShownKeyName(name_, TextForm::kAnsi));
        continue;
      }
      // Without one reading a key may go between its parent's listing and
      // its opening: it is simply not there.
      if (!consistent_ && result == ERROR_FILE_NOT_FOUND) continue;
      if (result != ERROR_SUCCESS) return Failed(result, "opening");
      next->key = next->opened.Get();
      result = Visit(*next);
      if (!consistent_ && result == ERROR_KEY_DELETED) continue;
      if (result != ERROR_SUCCESS) return result;
      path.push_back(std::move(next));
    }
    return ERROR_SUCCESS;
  }

 private:
  // A key on the way down: its handle (opened, or a root key), the length
  // of its full name in name_, and where its listing of sub-keys stands.
  struct Level {
    Level(RegistryServices& registry, HKEY root, std::size_t length)
        : opened(registry), key(root), nameLength(length) {}
    ScopedKey opened;
    HKEY key;
    std::size_t nameLength;
    // Inside one reading the sub-keys are listed as the walk goes; without
    // one their names are read with the key's section.
    std::vector<std::string> children;
    DWORD longestSubKey = 0;
    DWORD next = 0;
  };

  LONG Info(HKEY key, KeyInfo& info) {
    const LONG result = registry_.RegQueryInfoKeyA(
        key, nullptr, nullptr, nullptr, &info.subKeys, &info.longestSubKey, nullptr, &info.values,
        &info.longestName, &info.longestData, nullptr, &info.written);
    return result == ERROR_SUCCESS ? result : Failed(result, "reading");
  }

  // Writes the level's section and values.
  LONG Visit(Level& level) {
    KeyInfo before;
    LONG result = Info(level.key, before);
    if (result != ERROR_SUCCESS) return result;
    if (consistent_) {
      level.longestSubKey = before.longestSubKey;
      if ((result = Section(level.key, before)) != ERROR_SUCCESS) return result;
      return Put("\n");
    }
    for (int attempt = 0; attempt < kReadingAttempts; ++attempt) {
      // What is read of the key waits in pending_ and notes_ until the key
      // is seen not to have moved meanwhile.
      const std::size_t start = pending_.size();
      notes_.clear();
      level.children.clear();
      if ((result = Section(level.key, before)) != ERROR_SUCCESS) return result;
      pending_ += "\n";
      if ((result = ListChildren(level, before.longestSubKey)) != ERROR_SUCCESS) return result;
      KeyInfo after;
      if ((result = Info(level.key, after)) != ERROR_SUCCESS) return result;
      if (after.SameAs(before)) {
        for (const auto& [note, line] : notes_) output_.Tell(note, line);
        notes_.clear();
        return pending_.size() >= kPieceBytes ? Flush() : ERROR_SUCCESS;
      }
      pending_.resize(start);
      before = after;
    }
    error_ = "reading " + ShownKeyName(name_, TextForm::kAnsi) + ", which changed each of the " +
             std::to_string(kReadingAttempts) + " times it was read,";
    return ERROR_CANTREAD;
  }

  // The names of all the level's sub-keys.
  LONG ListChildren(Level& level, DWORD longest) {
    listing_.resize(std::max<std::size_t>(listing_.size(), longest + 1));
    for (DWORD index = 0;; ++index) {
      DWORD size = static_cast<DWORD>(listing_.size());
      const LONG result = registry_.RegEnumKeyExA(level.key, index, listing_.data(), &size, nullptr,
                                                  nullptr, nullptr, nullptr);
      if (result == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
      if (result == ERROR_MORE_DATA) {
        // A longer name came meanwhile.
        listing_.resize(listing_.size() * 2);
        --index;
        continue;
      }
      if (result != ERROR_SUCCESS) return Failed(result, "listing");
      level.children.emplace_back(listing_.data(), size);
    }
  }

  // The next sub-key of level into child, more false past the last.
  LONG NextChild(Level& level, std::string& child, bool& more) {
    more = false;
    if (!consistent_) {
      if (level.next == level.children.size()) return ERROR_SUCCESS;
      child = std::move(level.children[level.next++]);
      more = true;
      return ERROR_SUCCESS;
    }
    listing_.resize(std::max<std::size_t>(listing_.size(), level.longestSubKey + 1));
    for (;;) {
      DWORD size = static_cast<DWORD>(listing_.size());
      const LONG result = registry_.RegEnumKeyExA(level.key, level.next, listing_.data(), &size,
                                                  nullptr, nullptr, nullptr, nullptr);
      if (result == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
      if (result == ERROR_MORE_DATA) {
        listing_.resize(listing_.size() * 2);
        continue;
      }
      if (result != ERROR_SUCCESS) return Failed(result, "listing");
      ++level.next;
      child.assign(listing_.data(), size);
      more = true;
      return ERROR_SUCCESS;
    }
  }

  void Tell(Note note, std::string line) {
    if (consistent_) {
      output_.Tell(note, line);
    } else {
      notes_.emplace_back(note, std::move(line));
    }
  }

  // The key's section line and its values.
  LONG Section(HKEY key, const KeyInfo& info) {
    LONG result = Put("[" + AnsiToUtf8(name_) + "]\n");
    if (result != ERROR_SUCCESS) return result;
    std::vector<char> valueName(info.longestName + 1);
    std::string data(info.longestData, '\0');
    for (DWORD index = 0;; ++index) {
      DWORD nameSize = static_cast<DWORD>(valueName.size());
      DWORD dataSize = static_cast<DWORD>(data.size());
      DWORD type = REG_NONE;
      result = registry_.RegEnumValueA(key, index, valueName.data(), &nameSize, nullptr, &type,
                                       reinterpret_cast<BYTE*>(data.data()), &dataSize);
      if (result == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
      if (result == ERROR_MORE_DATA) {
        // A longer value came meanwhile.
        valueName.resize(valueName.size() * 2);
        data.resize(std::max<std::size_t>(data.size() * 2, dataSize));
        --index;
        continue;
      }
      if (result != ERROR_SUCCESS) return Failed(result, "reading the values of");
      const std::string_view valueText(valueName.data(), nameSize);
      const std::string where = ShownKeyName(name_, TextForm::kAnsi) + " value \"" +
                                ShownText(valueText, TextForm::kAnsi) + "\"";
      if (const char* why = Unwritable(valueText)) {
        Tell(Note::kUnwritable, where + " (" + why + ")");
        continue;
      }
      bool portable = true;
      const std::string line = FormatRegValue(valueText, type, data.substr(0, dataSize), &portable);
      if ((result = Put(line + "\n")) != ERROR_SUCCESS) return result;
      if (!portable) Tell(Note::kNotPortable, where);
    }
  }

  LONG Failed(LONG result, const char* doing) {
    error_ = std::string(doing) + " " + ShownKeyName(name_, TextForm::kAnsi);
    return result;
  }

  RegistryServices& registry_;
  ExportOutput& output_;
  std::string& error_;
  const bool consistent_;
  // The full name of the key being read, ANSI.
  std::string name_;
  std::string pending_;
  std::vector<std::pair<Note, std::string>> notes_;
  std::vector<char> listing_;
};

LONG ExportKeys(RegistryServices& registry, const std::string& keyName, Exporter& exporter,
                ExportOutput& output, std::string& error) {
  const std::string header = std::string(kRegFileHeader) + "\n\n";
  LONG result = ERROR_SUCCESS;
  if (keyName.empty()) {
    if ((result = exporter.Put(header)) != ERROR_SUCCESS) return result;
    for (const RootKey& root : RootKeys()) {
      if ((result = exporter.Tree(root.key, root.name)) != ERROR_SUCCESS) return result;
    }
    return ERROR_SUCCESS;
  }
  std::string path;
  const RootKey* root = SplitKeyName(keyName, path);
  if (root == nullptr) {
    error = "finding the root key of " + ShownKeyName(keyName);
    return ERROR_BAD_PATHNAME;
  }
  const std::string ansiPath = Utf8ToAnsi(path);
  // The calls take a name up to its first NUL: they would read another key.
  if (ansiPath.find('\0') != std::string::npos) {
    error = "naming a key by a name that holds a NUL,";
    return ERROR_BAD_PATHNAME;
  }
  ScopedKey key(registry);
  const LONG opened =
      registry.RegOpenKeyExA(root->key, ansiPath.c_str(), 0, KEY_READ, key.Receive());
  if (opened != ERROR_SUCCESS) {
    error = "opening " + ShownKeyName(keyName);
    return opened;
  }
  // The key under its full name, root key spelt out.
  std::string name = root->name;
  if (!ansiPath.empty()) name += "\\" + ansiPath;
  while (!name.empty() && name.back() == '\\') name.pop_back();
  // The key asked for is checked as those under it are: its section line
  // must not become several.
  if (const char* why = Unwritable(name)) {
    output.Tell(Note::kUnwritable,
                ShownKeyName(name, TextForm::kAnsi) + " (" + why + "), with all under it");
    return exporter.Put(header);
  }
  if ((result = exporter.Put(header)) != ERROR_SUCCESS) return result;
  return exporter.Tree(key.Get(), name);
}

// An output that gathers the text and the notes.
class GatheredOutput final : public ExportOutput {
 public:
  GatheredOutput(std::string& text, ExportNotes& notes) : text_(text), notes_(notes) {}
  bool Write(std::string_view text) override {
    text_ += text;
    return true;
  }
  void Tell(Note note, const std::string& line) override {
    std::string& list = note == Note::kDenied       ? notes_.denied
                        : note == Note::kUnwritable ? notes_.unwritable
                                                    : notes_.notPortable;
    list += line + "\n";
  }

 private:
  std::string& text_;
  ExportNotes& notes_;
};

}  // namespace

LONG ExportRegistry(RegistryServices& registry, const std::string& keyName, ExportOutput& output,
                    std::string& error) {
  ScopedRegistryReading reading(registry);
  LONG result = ERROR_SUCCESS;
  if (!reading.Begin(result)) {
    error = "beginning one reading of the registry";
    return result;
  }
  Exporter exporter(registry, output, error, reading.Consistent());
  result = ExportKeys(registry, keyName, exporter, output, error);
  return result != ERROR_SUCCESS ? result : exporter.Flush();
}

LONG ExportRegistry(RegistryServices& registry, const std::string& keyName, std::string& text,
                    ExportNotes& notes, std::string& error) {
  text.clear();
  notes = ExportNotes();
  GatheredOutput output(text, notes);
  return ExportRegistry(registry, keyName, output, error);
}

}  // namespace kelvaron::tools
