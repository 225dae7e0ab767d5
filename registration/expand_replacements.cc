// The pre-pass of a run: the script copied with its replacement markers
// replaced, before any token is read.
#include <cstring>

#include "platform/ansi_text.h"
#include "platform/automation/automation_results.h"
#include "platform/constants.h"
#include "registration/expanded_text.h"
#include "registration/script_limits.h"
#include "registration/script_parser.h"
#include "registration/script_text.h"

namespace kelvaron::registration {

using namespace platform;

namespace {

// Appends the character at text, whole: as many bytes as the step to the
// next character takes.
HRESULT AppendCharacter(ExpandedText& out, LPCSTR text, LPCSTR* next) {
  *next = NextCharacter(text);
  return out.Append(text, static_cast<SIZE_T>(*next - text));
}

// Appends the replacement text, converted to the ANSI code page, each of
// its characters once and whole. Its own "%" are not markers.
HRESULT AppendReplacement(ExpandedText& out, LPCOLESTR text) {
  const int needed = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return DISP_E_EXCEPTION;
  TaskBlock<char> converted(AllocateTask<char>(static_cast<SIZE_T>(needed)));
  if (converted.Get() == nullptr) return E_OUTOFMEMORY;
  if (WideCharToMultiByte(CP_ACP, 0, text, -1, converted.Get(), needed, nullptr, nullptr) <= 0) {
    return DISP_E_EXCEPTION;
  }
  converted.Get()[needed - 1] = '\0';
  for (LPCSTR at = converted.Get(); *at != '\0';) {
    LPCSTR next = nullptr;
    const HRESULT hr = AppendCharacter(out, at, &next);
    if (FAILED(hr)) return hr;
    at = next;
  }
  return S_OK;
}

}  // namespace

HRESULT ScriptParser::ExpandReplacements(LPCSTR script, LPSTR* expanded) const {
  if (expanded == nullptr) return E_POINTER;
  *expanded = nullptr;
  if (script == nullptr) return E_POINTER;
  ExpandedText out;
  HRESULT hr = out.Start(std::strlen(script));
  if (FAILED(hr)) return hr;

  for (LPCSTR at = script; *at != '\0';) {
    if (*at != '%') {
      LPCSTR next = nullptr;
      hr = AppendCharacter(out, at, &next);
      if (FAILED(hr)) return hr;
      at = next;
      continue;
    }
    if (at[1] == '%') {
      hr = out.Append("%", 1);
      if (FAILED(hr)) return hr;
      at += 2;
      continue;
    }
    // A marker: its name runs to the next "%", white space included.
    LPCSTR name = at + 1;
    LPCSTR end = name;
    while (*end != '\0' && *end != '%') end = NextCharacter(end);
    if (*end == '\0') return DISP_E_EXCEPTION;
    const auto length = static_cast<SIZE_T>(end - name);
    if (length >= kMarkerNameCapacity) return E_FAIL;
    char marker[kMarkerNameCapacity];
    lstrcpynA(marker, name, static_cast<int>(length) + 1);
    LPCOLESTR text = replacements_.TextFor(marker);
    if (text == nullptr) return DISP_E_EXCEPTION;
    hr = AppendReplacement(out, text);
    if (FAILED(hr)) return hr;
    at = end + 1;
  }
  return out.Finish(expanded);
}

}  // namespace kelvaron::registration
