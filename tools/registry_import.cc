#include "tools/registry_import.h"
#include "tools/shown_text.h"

#include <vector>

#include "platform/constants.h"
#include "platform/key_tree_removal.h"
#include "platform/scoped_key.h"
#include "platform/services.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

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
        error = "removing [" + ShownKeyName(change.name) + "]";
        return removed;
      }
      continue;
    }
    ScopedKey key(registry);
    const LONG created = registry.RegCreateKeyExA(change.root, change.path.c_str(), 0, nullptr,
                                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                                  key.Receive(), nullptr);
    if (created != ERROR_SUCCESS) {
      error = "making [" + ShownKeyName(change.name) + "]";
      return created;
    }
    for (const RegValueChange& value : change.values) {
      LONG result = ERROR_SUCCESS;
      if (value.remove) {
        result = registry.RegDeleteValueA(key.Get(), value.name.c_str());
        if (result == ERROR_FILE_NOT_FOUND) result = ERROR_SUCCESS;
      } else {
        result = registry.RegSetValueExA(key.Get(), value.name.c_str(), 0, value.type,
                                         reinterpret_cast<const BYTE*>(value.data.data()),
                                         static_cast<DWORD>(value.data.size()));
      }
      if (result != ERROR_SUCCESS) {
        error = "writing a value of [" + ShownKeyName(change.name) + "]";
        return result;
      }
    }
  }
  return ERROR_SUCCESS;
}

}  // namespace

LONG DeleteRegistryTree(RegistryServices& registry, HKEY root, const std::string& path) {
  if (HoldsNul(path)) return ERROR_INVALID_DATA;
  // A key that is not there, or one gone meanwhile, is as good as removed.
  return RemoveKeyTree(registry, Tasks(), root, path.c_str(), {KEY_ALL_ACCESS, true});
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
