// A key entry: its key opened or made and filled in registration, or
// removed in unregistration once nothing is left below it.
#include "platform/ansi_text.h"
#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "registration/registry_tree.h"
#include "registration/script_limits.h"
#include "registration/script_parser.h"

namespace kelvaron::registration {

using namespace platform;

namespace {

bool IsSubBlockStart(LPCSTR token) { return token[0] == '{' && token[1] == '\0'; }

// Where a key entry lies against the removal scope's path still below its
// parent.
enum class ScopePlace { kWithin, kOnTheWay, kOutside };

// The place of the entry called name under a parent whose block has rest
// still to go (nullptr: the parent lies within the scope); *below gets what
// remains of the path under the entry (nullptr within the scope).
ScopePlace PlaceOf(LPCSTR name, LPCSTR rest, LPCSTR* below) {
  *below = nullptr;
  if (rest == nullptr) return ScopePlace::kWithin;
  LPCSTR end = rest;
  while (*end != '\0' && *end != '\\') ++end;
  char segment[kNameCapacity];
  if (end - rest >= kNameCapacity) return ScopePlace::kOutside;
  lstrcpynA(segment, rest, static_cast<int>(end - rest) + 1);
  // Key names are compared without regard to case, as the registry does.
  if (lstrcmpiA(segment, name) != 0) return ScopePlace::kOutside;
  if (*end == '\0') return ScopePlace::kWithin;
  *below = end + 1;
  return ScopePlace::kOnTheWay;
}

// Sets the scope's rest for the blocks below an entry, and puts back the
// parent's when the entry is done.
class ScopeLevel {
 public:
  ScopeLevel(LPCSTR& rest, LPCSTR below) : rest_(rest), saved_(rest) { rest_ = below; }
  ~ScopeLevel() { rest_ = saved_; }
  ScopeLevel(const ScopeLevel&) = delete;
  ScopeLevel& operator=(const ScopeLevel&) = delete;

 private:
  LPCSTR& rest_;
  LPCSTR saved_;
};

}  // namespace

HRESULT ScriptParser::RegisterKeyEntry(LPSTR token, HKEY parent, KeyHolder& current) {
  // Reading alone is tried where full access was refused; a key that is not
  // there is not there for reading either.
  const LONG opened = current.Acquire(parent, token, KEY_ALL_ACCESS);
  if (opened != ERROR_SUCCESS && (opened == ERROR_FILE_NOT_FOUND ||
                                  current.Acquire(parent, token, KEY_READ) != ERROR_SUCCESS)) {
    HKEY created = nullptr;
    if (Registry().RegCreateKeyExA(parent, token, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_ALL_ACCESS, nullptr, &created, nullptr) != ERROR_SUCCESS) {
      return DISP_E_EXCEPTION;
    }
    if (current.Take(created) != ERROR_SUCCESS) return DISP_E_EXCEPTION;
  }
  HRESULT hr = ReadToken(token, kTokenCapacity);
  if (FAILED(hr)) return hr;
  if (token[0] == '=') {
    hr = WriteValueClause(current.Get(), nullptr, token);
    if (FAILED(hr)) return hr;
  }
  if (IsSubBlockStart(token)) {
    hr = ProcessKeyBlock(token, current.Get(), ScriptMode::kRegister, false);
    if (SUCCEEDED(hr)) hr = ReadToken(token, kTokenCapacity);
  }
  return hr;
}

HRESULT ScriptParser::UnregisterKeyEntry(LPSTR token, HKEY parent, KeyHolder& current,
                                         bool entryAbsent, bool removalAllowed) {
  // Outside the removal scope the entry is read over as if it were not
  // there; a key on the way down to the scope stays.
  LPCSTR below = nullptr;
  const ScopePlace place = PlaceOf(token, scopeRest_, &below);
  if (place == ScopePlace::kOutside) entryAbsent = true;
  if (place == ScopePlace::kOnTheWay) removalAllowed = false;
  const ScopeLevel level(scopeRest_, below);
  // Read access alone would let the removal of its named values fail
  // unnoticed: they are removed through this key. Where writing is refused,
  // reading is enough for the rest.
  if (!entryAbsent && current.Acquire(parent, token, KEY_READ | KEY_WRITE) != ERROR_SUCCESS &&
      current.Acquire(parent, token, KEY_READ) != ERROR_SUCCESS) {
    entryAbsent = true;
  }
  // Later tokens overwrite the buffer; the name is kept for the removal.
  char entryKeyName[kNameCapacity];
  lstrcpynA(entryKeyName, token, kNameCapacity);

  if (!entryAbsent && !HasChildKeys(current.Get()) && !HasNamedValues(current.Get())) {
    // Nothing below it: it goes now, and the rest of the entry is read over.
    if (current.Close() != ERROR_SUCCESS) return DISP_E_EXCEPTION;
    if (removalAllowed) static_cast<void>(Registry().RegDeleteKeyA(parent, entryKeyName));
    HRESULT hr = ReadToken(token, kTokenCapacity);
    if (SUCCEEDED(hr)) hr = SkipValueClause(token);
    if (SUCCEEDED(hr) && IsSubBlockStart(token)) {
      hr = ProcessKeyBlock(token, nullptr, ScriptMode::kUnregister, true);
      if (SUCCEEDED(hr)) hr = ReadToken(token, kTokenCapacity);
    }
    return hr;
  }

  HRESULT hr = ReadToken(token, kTokenCapacity);
  if (SUCCEEDED(hr)) hr = SkipValueClause(token);
  if (SUCCEEDED(hr) && IsSubBlockStart(token)) {
    hr = ProcessKeyBlock(token, entryAbsent ? nullptr : current.Get(), ScriptMode::kUnregister,
                         entryAbsent);
    if (SUCCEEDED(hr)) hr = ReadToken(token, kTokenCapacity);
  }
  if (FAILED(hr) || entryAbsent) return hr;
  // A key that still has sub-keys the script does not name is kept, and
  // stays the block's current key.
  if (HasChildKeys(current.Get())) return S_OK;
  if (current.Close() != ERROR_SUCCESS) return DISP_E_EXCEPTION;
  if (removalAllowed) static_cast<void>(Registry().RegDeleteKeyA(parent, entryKeyName));
  return S_OK;
}

}  // namespace kelvaron::registration
