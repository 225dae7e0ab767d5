#include "tools/registry/registry_import.h"
#include "tools/text/shown_text.h"

#include "platform/constants.h"
#include "platform/key_tree_removal.h"
#include "platform/scoped_key.h"
#include "platform/services.h"
#include "tools/registry/whole_batch.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

bool HoldsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

// Makes each change as it comes; the first failure stops it.
class Applier final : public RegChangeSink {
 public:
  explicit Applier(RegistryServices& registry) : registry_(registry), key_(registry) {}

  bool Key(const RegKeyChange& change) override {
    ++keys_;
    name_ = ShownKeyName(change.name);
    key_.Reset();
    // The calls take names up to their first NUL, and would change another
    // key.
    if (HoldsNul(change.path)) return Refuse();
    if (change.remove) {
      const LONG removed = DeleteRegistryTree(registry_, change.root, change.path);
      changed_ = true;
      return removed == ERROR_SUCCESS || Failed(removed, "removing [" + name_ + "]");
    }
    const LONG created = registry_.RegCreateKeyExA(change.root, change.path.c_str(), 0, nullptr,
                                                   REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                                   key_.Receive(), nullptr);
    changed_ = true;
    return created == ERROR_SUCCESS || Failed(created, "making [" + name_ + "]");
  }

  bool Value(const RegValueChange& value) override {
    if (HoldsNul(value.name)) return Refuse();
    LONG result = ERROR_SUCCESS;
    changed_ = true;
    if (value.remove) {
      result = registry_.RegDeleteValueA(key_.Get(), value.name.c_str());
      if (result == ERROR_FILE_NOT_FOUND) result = ERROR_SUCCESS;
    } else {
      result = registry_.RegSetValueExA(key_.Get(), value.name.c_str(), 0, value.type,
                                        reinterpret_cast<const BYTE*>(value.data.data()),
                                        static_cast<DWORD>(value.data.size()));
    }
    return result == ERROR_SUCCESS || Failed(result, "writing a value of [" + name_ + "]");
  }

  LONG Result() const { return result_; }
  const std::string& Error() const { return error_; }
  std::size_t Keys() const { return keys_; }
  // Whether a change may have been made.
  bool Changed() const { return changed_; }

 private:
  bool Refuse() {
    return Failed(ERROR_INVALID_DATA, "[" + name_ + "] has a name that holds a NUL;");
  }
  bool Failed(LONG result, std::string what) {
    result_ = result;
    error_ = std::move(what);
    return false;
  }

  RegistryServices& registry_;
  ScopedKey key_;
  // The key's name as messages show it.
  std::string name_;
  LONG result_ = ERROR_SUCCESS;
  std::string error_;
  std::size_t keys_ = 0;
  bool changed_ = false;
};

// Checks a file's changes without making them.
class Checker final : public RegChangeSink {
 public:
  bool Key(const RegKeyChange& change) override { return !HoldsNul(change.path); }
  bool Value(const RegValueChange& value) override { return !HoldsNul(value.name); }
};

// One reading of source into applier; false, with report filled, when it
// did not go through whole.
bool ReadInto(ByteSource& source, unsigned codePage, Applier& applier, ImportReport& report) {
  report.read = ReadRegFile(source, applier, report.error, codePage);
  report.keys = applier.Keys();
  if (report.read == RegFileRead::kWhole) return true;
  if (report.read == RegFileRead::kStopped) {
    report.result = applier.Result();
    report.error = applier.Error();
  } else {
    report.result = ERROR_INVALID_DATA;
  }
  return false;
}

}  // namespace

LONG DeleteRegistryTree(RegistryServices& registry, HKEY root, const std::string& path) {
  if (HoldsNul(path)) return ERROR_INVALID_DATA;
  // A key that is not there, or one gone meanwhile, is as good as removed.
  return RemoveKeyTree(registry, Tasks(), root, path.c_str(), {KEY_ALL_ACCESS, true});
}

LONG ImportRegFile(RegistryServices& registry, ByteSource& source, unsigned codePage,
                   ImportReport& report) {
  report = ImportReport();
  WholeBatch batch(registry);
  if (!batch.Begin(report.result)) {
    report.read = RegFileRead::kStopped;
    report.error = "beginning the changes as one";
    return report.result;
  }
  if (!batch.Open()) {
    // Without a batch the file is read whole first, so that a file not of
    // the format changes nothing.
    Checker checker;
    report.read = ReadRegFile(source, checker, report.error, codePage);
    if (report.read == RegFileRead::kStopped) report.error = "a name that holds a NUL";
    if (report.read != RegFileRead::kWhole) return report.result = ERROR_INVALID_DATA;
    if (!source.Rewind(report.error)) {
      report.read = RegFileRead::kUnreadable;
      return report.result = ERROR_INVALID_DATA;
    }
    Applier applier(registry);
    const bool whole = ReadInto(source, codePage, applier, report);
    report.undone = !applier.Changed();
    return whole ? ERROR_SUCCESS : report.result;
  }
  Applier applier(registry);
  if (!ReadInto(source, codePage, applier, report)) return report.result;  // the batch is given up
  report.result = batch.Commit();
  if (report.result != ERROR_SUCCESS) {
    report.read = RegFileRead::kStopped;
    report.error = "committing the changes";
  }
  return report.result;
}

LONG ApplyRegChanges(RegistryServices& registry, const std::vector<RegKeyChange>& changes,
                     std::string& error, bool* undone) {
  if (undone != nullptr) *undone = true;
  for (const RegKeyChange& change : changes) {
    bool nul = HoldsNul(change.path);
    for (const RegValueChange& value : change.values) nul = nul || HoldsNul(value.name);
    if (nul) {
      error = "[" + ShownKeyName(change.name) + "] has a name that holds a NUL";
      return ERROR_INVALID_DATA;
    }
  }
  WholeBatch batch(registry);
  LONG result = ERROR_SUCCESS;
  if (!batch.Begin(result)) {
    error = "beginning the changes as one";
    return result;
  }
  Applier applier(registry);
  for (const RegKeyChange& change : changes) {
    bool made = applier.Key(change);
    for (std::size_t i = 0; made && i < change.values.size(); ++i) {
      made = applier.Value(change.values[i]);
    }
    if (made) continue;
    error = applier.Error();
    // A store without batches keeps what was made before a failure.
    if (!batch.Open() && undone != nullptr) *undone = false;
    return applier.Result();
  }
  if (!batch.Open()) return ERROR_SUCCESS;
  result = batch.Commit();
  if (result != ERROR_SUCCESS) error = "committing the changes";
  return result;
}

}  // namespace kelvaron::tools
