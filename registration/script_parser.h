// The state of one run of a registry script: the expanded text, the place
// of the next unread character, and the table its markers are replaced
// from. Made afresh for every run.
//
// The script is 8-bit text in the ANSI code page: root blocks of key and
// value entries, read token by token (see README.md, "Registry scripts").
#pragma once

#include "platform/registry_services.h"
#include "platform/types.h"
#include "registration/key_holder.h"
#include "registration/removal_scope.h"
#include "registration/replacement_table.h"
#include "registration/script_mode.h"

namespace kelvaron::registration {

using platform::HKEY;
using platform::LPSTR;

// Told of a value that a run leaves unwritten because the registry cannot
// take its text as the value's kind (a "d" text that is no 32-bit number):
// the value's name (nullptr for a key's default value), the text and the
// reason. The run goes on and its result does not change.
using RefusedValueHook = void (*)(void* context, platform::LPCSTR valueName, platform::LPCSTR text,
                                  platform::HRESULT reason);

class ScriptParser {
 public:
  explicit ScriptParser(const ReplacementTable& replacements) : replacements_(replacements) {}
  ScriptParser(const ScriptParser&) = delete;
  ScriptParser& operator=(const ScriptParser&) = delete;

  // Copies script into new task memory with every %NAME% replaced by its
  // text and every %% by one %. S_OK with *expanded, which the caller frees
  // with CoTaskMemFree; or E_OUTOFMEMORY, E_FAIL (a name of 32 bytes or
  // more), DISP_E_EXCEPTION (a marker without its closing %, or a name that
  // no entry has), with *expanded nullptr.
  HRESULT ExpandReplacements(LPCSTR script, LPSTR* expanded) const;

  // Sets the hook told of each refused value; none (the default) tells no
  // one.
  void SetRefusedValueHook(RefusedValueHook hook, void* context) {
    refusedValueHook_ = hook;
    refusedValueContext_ = context;
  }

  // Limits what an unregistration removes to scope (nullptr, the default:
  // everything the script names). scope must outlive the runs.
  void SetRemovalScope(const RemovalScope* scope) { scope_ = scope; }

  // Where the next character is read; the run sets it to the expanded text.
  void SetCursor(LPCSTR at) { cursor_ = at; }
  LPCSTR Cursor() const { return cursor_; }

  // Moves the cursor past white space.
  void SkipBlanks();
  // Reads the next token into buffer (capacity bytes, its NUL included):
  // S_OK with the cursor after it, or DISP_E_EXCEPTION when the text ends
  // first, a quoted token is not closed or the token does not fit.
  HRESULT ReadToken(LPSTR buffer, int capacity);

  // Runs script in mode: S_OK, or the first failure. A root block whose
  // registration fails is at once unregistered, which takes back what it
  // wrote.
  HRESULT RunScript(LPCSTR script, ScriptMode mode);

  // Where the last run found text that the language does not allow (its
  // DISP_E_EXCEPTION), for the messages of a caller that shows the script:
  // the offset into the script with its markers replaced, and what was
  // expected there. expected is nullptr after a run without such a fault
  // (also one that failed for another reason).
  struct SyntaxFault {
    platform::SIZE_T offset;
    const char* expected;
  };
  const SyntaxFault& Fault() const { return fault_; }

  // The entries of one block, the cursor just after its opening token,
  // under parent. token is the run's token buffer (kTokenCapacity bytes);
  // on S_OK it holds the block's closing token. parentAbsent (unregistration
  // only): the block's key does not exist, and the entries are read over.
  HRESULT ProcessKeyBlock(LPSTR token, HKEY parent, ScriptMode mode, bool parentAbsent);

  // With "=" in token: reads a value clause and writes the value valueName
  // of key (nullptr: its default value). S_OK with the token after the
  // clause in token, or the failure.
  HRESULT WriteValueClause(HKEY key, LPCSTR valueName, LPSTR token);
  // Reads a value clause over when token begins with "=": S_OK with the
  // token after it in token (token unchanged otherwise), or the failure.
  HRESULT SkipValueClause(LPSTR token);

 private:
  HRESULT RegisterKeyEntry(LPSTR token, HKEY parent, KeyHolder& current);
  HRESULT UnregisterKeyEntry(LPSTR token, HKEY parent, KeyHolder& current, bool entryAbsent,
                             bool removalAllowed);

  const ReplacementTable& replacements_;
  LPCSTR cursor_ = nullptr;
  // Blocks open now, the root block's included.
  int depth_ = 0;
  RefusedValueHook refusedValueHook_ = nullptr;
  void* refusedValueContext_ = nullptr;
  const RemovalScope* scope_ = nullptr;
  // Records the run's first syntax fault at at (what was expected there)
  // and gives DISP_E_EXCEPTION; a later one, as when a failed block is read
  // again to take it back, is the same fault.
  HRESULT Expected(LPCSTR at, const char* what);
  // The expanded text of the run, and where the last token read began.
  LPCSTR text_ = nullptr;
  LPCSTR tokenStart_ = nullptr;
  SyntaxFault fault_{0, nullptr};
  // In unregistration, the part of the scope's path still below the key
  // whose block is being read; nullptr where that key lies within the scope.
  LPCSTR scopeRest_ = nullptr;
};

}  // namespace kelvaron::registration
