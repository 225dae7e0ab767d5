#include "tools/registry_import.h"

#include <memory>
#include <vector>

#include "platform/constants.h"
#include "platform/scoped_key.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

// A key on the way down a removal, open, with its name under its parent.
struct OpenLevel {
  OpenLevel(RegistryServices& registry, std::string keyName)
      : key(registry), name(std::move(keyName)) {}
  ScopedKey key;
  std::string name;
};

// A whole batch of the store's calls, given up unless committed.
class WholeBatch {
 public:
  explicit WholeBatch(RegistryServices& registry) : registry_(registry) {}
  ~WholeBatch() {
    if (open_) registry_.CancelBatch();
  }
  WholeBatch(const WholeBatch&) = delete;
  WholeBatch& operator=(const WholeBatch&) = delete;

  // False, with error, where the store keeps batches but cannot begin one.
  bool Begin(LONG& error) {
    open_ = registry_.BeginWholeBatch(error);
    return open_ || error == ERROR_SUCCESS;
  }
  bool Open() const { return open_; }
  LONG Commit() {
    open_ = false;
    return registry_.EndBatch();
  }

 private:
  RegistryServices& registry_;
  bool open_ = false;
};

bool HoldsNul(const std::string& text) { return text.find('\0') != std::string::npos; }

LONG ApplyEach(RegistryServices& registry, const std::vector<RegKeyChange>& changes,
               std::string& error) {
  for (const RegKeyChange& change : changes) {
    if (change.remove) {
      const LONG removed = DeleteRegistryTree(registry, change.root, change.path);
      if (removed != ERROR_SUCCESS) {
        error = "removing [" + change.name + "]";
        return removed;
      }
      continue;
    }
    ScopedKey key(registry);
    const LONG created = registry.RegCreateKeyExA(change.root, change.path.c_str(), 0, nullptr,
                                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                                  key.receive(), nullptr);
    if (created != ERROR_SUCCESS) {
      error = "making [" + change.name + "]";
      return created;
    }
    for (const RegValueChange& value : change.values) {
      LONG result = ERROR_SUCCESS;
      if (value.remove) {
        result = registry.RegDeleteValueA(key.get(), value.name.c_str());
        if (result == ERROR_FILE_NOT_FOUND) result = ERROR_SUCCESS;
      } else {
        result = registry.RegSetValueExA(key.get(), value.name.c_str(), 0, value.type,
                                         reinterpret_cast<const BYTE*>(value.data.data()),
                                         static_cast<DWORD>(value.data.size()));
      }
      if (result != ERROR_SUCCESS) {
        error = "writing a value of [" + change.name + "]";
        return result;
      }
    }
  }
  return ERROR_SUCCESS;
}

}  // namespace

LONG DeleteRegistryTree(RegistryServices& registry, HKEY root, const std::string& path) {
  if (HoldsNul(path)) return ERROR_INVALID_DATA;
  std::vector<std::unique_ptr<OpenLevel>> levels;
  levels.push_back(std::make_unique<OpenLevel>(registry, path));
  const LONG opened =
      registry.RegOpenKeyExA(root, path.c_str(), 0, KEY_ALL_ACCESS, levels.back()->key.receive());
  if (opened == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  if (opened != ERROR_SUCCESS) return opened;
  // Down to a key without sub-keys, which goes; then on with its parent.
  // The open keys are kept on the heap, so that any depth is removed.
  std::vector<char> name(256);
  while (!levels.empty()) {
    OpenLevel& level = *levels.back();
    DWORD size = static_cast<DWORD>(name.size());
    LONG result = registry.RegEnumKeyExA(level.key.get(), 0, name.data(), &size, nullptr, nullptr,
                                         nullptr, nullptr);
    if (result == ERROR_MORE_DATA) {
      name.resize(name.size() * 2);
      continue;
    }
    if (result == ERROR_SUCCESS) {
      std::string child(name.data(), size);
      // Such a name cannot be given to the calls, which would take another.
      if (HoldsNul(child)) return ERROR_INVALID_DATA;
      auto next = std::make_unique<OpenLevel>(registry, std::move(child));
      result = registry.RegOpenKeyExA(level.key.get(), next->name.c_str(), 0, KEY_ALL_ACCESS,
                                      next->key.receive());
      // Removed meanwhile: the next listing tells what is left.
      if (result == ERROR_FILE_NOT_FOUND) continue;
      if (result != ERROR_SUCCESS) return result;
      levels.push_back(std::move(next));
      continue;
    }
    if (result != ERROR_NO_MORE_ITEMS) return result;
    const std::string gone = std::move(level.name);
    levels.pop_back();  // closed before its key goes
    result = registry.RegDeleteKeyA(levels.empty() ? root : levels.back()->key.get(), gone.c_str());
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) return result;
  }
  return ERROR_SUCCESS;
}

LONG ApplyRegChanges(RegistryServices& registry, const std::vector<RegKeyChange>& changes,
                     std::string& error, bool* undone) {
  if (undone != nullptr) *undone = true;
  // The calls take names up to their first NUL, and would change another
  // key or value.
  for (const RegKeyChange& change : changes) {
    bool nul = HoldsNul(change.path);
    for (const RegValueChange& value : change.values) nul = nul || HoldsNul(value.name);
    if (nul) {
      error = "[" + change.name + "] has a name that holds a NUL";
      return ERROR_INVALID_DATA;
    }
  }
  WholeBatch batch(registry);
  LONG result = ERROR_SUCCESS;
  if (!batch.Begin(result)) {
    error = "beginning the changes as one";
    return result;
  }
  result = ApplyEach(registry, changes, error);
  if (!batch.Open()) {
    // A store without batches keeps what was made before a failure.
    if (undone != nullptr) *undone = false;
    return result;
  }
  if (result != ERROR_SUCCESS) return result;  // the batch is given up
  result = batch.Commit();
  if (result != ERROR_SUCCESS) error = "committing the changes";
  return result;
}

}  // namespace kelvaron::tools
