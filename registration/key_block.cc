// One block of a script: its entries, in registration or unregistration,
// up to its closing token.
#include "platform/ansi_text.h"
#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "registration/registry_tree.h"
#include "registration/script_limits.h"
#include "registration/script_parser.h"
#include "registration/script_text.h"
#include "registration/script_vocabulary.h"

namespace kelvaron::registration {

using namespace platform;

namespace {

// Whether token may name a key: one level of the tree, so neither empty
// (which would be the parent itself) nor with a backslash, and nothing that
// stands for something else where an entry begins: "{" alone (a sub-block
// without its key), or a first character "=" (a value clause without its
// key) or "}".
bool IsKeyName(LPCSTR token) {
  if (token[0] == '\0' || token[0] == '=' || token[0] == '}') return false;
  if (token[0] == '{' && token[1] == '\0') return false;
  return !HoldsBackslash(token);
}

// Counts the blocks open in a run while one more is being read.
class BlockLevel {
 public:
  explicit BlockLevel(int& depth) : depth_(depth) { ++depth_; }
  ~BlockLevel() { --depth_; }
  BlockLevel(const BlockLevel&) = delete;
  BlockLevel& operator=(const BlockLevel&) = delete;
  bool TooDeep() const { return depth_ > kMaxBlockDepth; }

 private:
  int& depth_;
};

}  // namespace

HRESULT ScriptParser::ProcessKeyBlock(LPSTR token, HKEY parent, ScriptMode mode,
                                      bool parentAbsent) {
  const BlockLevel level(depth_);
  if (level.TooDeep()) return Expected(tokenStart_, "fewer blocks inside one another");
  const bool registering = mode == ScriptMode::kRegister;
  KeyHolder current;
  HRESULT hr = ReadToken(token, kTokenCapacity);
  if (FAILED(hr)) return hr;

  while (token[0] != '}') {
    bool removalAllowed = true;
    bool entryAbsent = parentAbsent;

    const bool isDelete = IsKeyword(token, kDelete);
    if (isDelete || IsKeyword(token, kForceRemove)) {
      hr = ReadToken(token, kTokenCapacity);
      if (FAILED(hr)) return hr;
      if (registering) {
        if (!IsKeyName(token))
          return Expected(tokenStart_, "a key's name after Delete or ForceRemove");
        // A key that is not there is no error.
        if (!IsNeverDeleted(token)) static_cast<void>(DeleteKeyTree(parent, token));
        if (isDelete) {
          hr = ReadToken(token, kTokenCapacity);
          if (SUCCEEDED(hr)) hr = SkipValueClause(token);
          if (FAILED(hr)) return hr;
          continue;
        }
      }
    }

    if (IsKeyword(token, kNoRemove)) {
      removalAllowed = false;
      hr = ReadToken(token, kTokenCapacity);
      if (FAILED(hr)) return hr;
    }

    if (IsKeyword(token, kVal)) {
      char valueName[kNameCapacity];
      hr = ReadToken(valueName, kNameCapacity);
      if (SUCCEEDED(hr)) hr = ReadToken(token, kTokenCapacity);
      if (FAILED(hr)) return hr;
      if (token[0] != '=') return Expected(tokenStart_, "'=' after the value's name");
      if (registering) {
        hr = WriteValueClause(parent, valueName, token);
      } else {
        // A value that is not there is no error. The values of a key on
        // the way down to the removal scope stay.
        if (!entryAbsent && scopeRest_ == nullptr) {
          static_cast<void>(Registry().RegDeleteValueA(parent, valueName));
        }
        hr = SkipValueClause(token);
      }
      if (FAILED(hr)) return hr;
      continue;
    }

    if (!IsKeyName(token)) return Expected(tokenStart_, "a key's name, 'val' or '}'");
    hr = registering ? RegisterKeyEntry(token, parent, current)
                     : UnregisterKeyEntry(token, parent, current, entryAbsent, removalAllowed);
    if (FAILED(hr)) return hr;
  }
  // The block's own key, if one is held, is closed as the holder goes.
  return S_OK;
}

}  // namespace kelvaron::registration
