// A whole run: the pre-pass, then each root block in turn.
#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "platform/registry_services.h"
#include "platform/services.h"
#include "registration/script_limits.h"
#include "registration/script_parser.h"
#include "registration/script_vocabulary.h"
#include "registration/task_block.h"

namespace kelvaron::registration {

using namespace platform;

HRESULT ScriptParser::RunScript(LPCSTR script, ScriptMode mode) {
  fault_ = SyntaxFault{0, nullptr};
  LPSTR expandedText = nullptr;
  HRESULT hr = ExpandReplacements(script, &expandedText);
  if (FAILED(hr)) return hr;
  const TaskBlock<char> expanded(expandedText);
  // The run's calls make one change of a store that would otherwise commit
  // each of them alone; where that change is lost, so is the run.
  ScopedRegistryBatch batch(Registry());
  cursor_ = expanded.Get();
  text_ = expanded.Get();
  depth_ = 0;

  char token[kTokenCapacity];
  // Only an empty text ends before the first root block: white space alone
  // is a text that ends where a root-key name was expected.
  while (*cursor_ != '\0') {
    hr = ReadToken(token, kTokenCapacity);
    if (FAILED(hr)) break;
    const HKEY root = RootKeyNamed(token);
    if (root == nullptr) {
      hr = Expected(tokenStart_, "a root key (HKCR, HKCU, HKLM, HKU or HKCC, or its long name)");
      break;
    }
    hr = ReadToken(token, kTokenCapacity);
    if (FAILED(hr)) break;
    if (token[0] != '{') {
      hr = Expected(tokenStart_, "'{' after the root key");
      break;
    }
    if (mode == ScriptMode::kRegister) {
      scopeRest_ = nullptr;
      LPCSTR blockStart = cursor_;
      hr = ProcessKeyBlock(token, root, ScriptMode::kRegister, false);
      if (FAILED(hr)) {
        // Take back what this root block wrote; its own result does not
        // change the failure reported.
        cursor_ = blockStart;
        static_cast<void>(ProcessKeyBlock(token, root, ScriptMode::kUnregister, false));
        break;
      }
    } else {
      // A root block outside the removal scope is read over, as if its key
      // were not there.
      const bool outside = scope_ != nullptr && root != scope_->root;
      scopeRest_ = scope_ != nullptr && scope_->path != nullptr && scope_->path[0] != '\0'
                       ? scope_->path
                       : nullptr;
      hr = ProcessKeyBlock(token, outside ? nullptr : root, ScriptMode::kUnregister, outside);
      if (FAILED(hr)) break;
    }
    SkipBlanks();
  }
  cursor_ = nullptr;
  text_ = nullptr;
  tokenStart_ = nullptr;
  scopeRest_ = nullptr;
  const LONG ended = batch.End();
  if (SUCCEEDED(hr) && ended != ERROR_SUCCESS) hr = HRESULT_FROM_WIN32(ended);
  return hr;
}

}  // namespace kelvaron::registration
