// Value clauses: a kind letter and a value text, written to a key in
// registration and read over otherwise.
#include "platform/ansi_text.h"
#include "platform/automation/automation_results.h"
#include "platform/automation/runtime_services.h"
#include "platform/constants.h"
#include "platform/services.h"
#include "registration/script_limits.h"
#include "registration/script_parser.h"
#include "registration/script_vocabulary.h"

namespace kelvaron::registration {

using namespace platform;

namespace {

BYTE DigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<BYTE>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<BYTE>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<BYTE>(c - 'a' + 10);
  return 0;
}

// Each pair of hexadecimal digits one byte, high digit first; any other
// byte counts as the digit 0. A text of odd length is E_FAIL.
HRESULT WriteBinary(HKEY key, LPCSTR name, LPCSTR text) {
  const int length = lstrlenA(text);
  if (length % 2 != 0) return E_FAIL;
  BYTE data[kTokenCapacity / 2] = {};
  for (int i = 0; i < length; ++i) {
    const BYTE digit = DigitValue(text[i]);
    data[i / 2] = static_cast<BYTE>(data[i / 2] | (i % 2 == 0 ? digit << 4 : digit));
  }
  static_cast<void>(
      Registry().RegSetValueExA(key, name, 0, REG_BINARY, data, static_cast<DWORD>(length / 2)));
  return S_OK;
}

// The number that VarUI4FromStr reads in the text, low byte first. Text it
// refuses writes nothing; the result is then its reason.
HRESULT WriteNumber(HKEY key, LPCSTR name, LPCSTR text) {
  OLECHAR wide[kTokenCapacity];
  if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kTokenCapacity) <= 0) {
    return DISP_E_TYPEMISMATCH;
  }
  ULONG number = 0;
  const HRESULT hr = VarUI4FromStr(wide, 0, 0, &number);
  if (FAILED(hr)) return hr;
  const BYTE data[4] = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8),
                        static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 24)};
  static_cast<void>(Registry().RegSetValueExA(key, name, 0, REG_DWORD, data, sizeof data));
  return S_OK;
}

}  // namespace

HRESULT ScriptParser::WriteValueClause(HKEY key, LPCSTR valueName, LPSTR token) {
  char kind[kTokenCapacity];
  HRESULT hr = ReadToken(kind, kTokenCapacity);
  if (FAILED(hr)) return hr;
  const VARTYPE type = ValueKindNamed(kind);
  if (type == VT_EMPTY) return Expected(tokenStart_, "a value's kind (s, d or b) after '='");
  SkipBlanks();
  char text[kTokenCapacity];
  hr = ReadToken(text, kTokenCapacity);
  if (FAILED(hr)) return hr;

  // A value that cannot be written does not stop the run, nor does a number
  // that cannot be read: that one is only told to the hook.
  switch (type) {
    case VT_BSTR:
      static_cast<void>(Registry().RegSetValueExA(key, valueName, 0, REG_SZ,
                                                  reinterpret_cast<const BYTE*>(text),
                                                  static_cast<DWORD>(lstrlenA(text)) + 1));
      break;
    case VT_UI4:
      hr = WriteNumber(key, valueName, text);
      if (FAILED(hr) && refusedValueHook_ != nullptr) {
        refusedValueHook_(refusedValueContext_, valueName, text, hr);
      }
      hr = S_OK;
      break;
    default:
      hr = WriteBinary(key, valueName, text);
      break;
  }
  if (FAILED(hr)) return hr;
  return ReadToken(token, kTokenCapacity);
}

HRESULT ScriptParser::SkipValueClause(LPSTR token) {
  if (token[0] != '=') return S_OK;
  char skipped[kTokenCapacity];
  HRESULT hr = ReadToken(skipped, kTokenCapacity);
  if (FAILED(hr)) return hr;
  SkipBlanks();
  hr = ReadToken(skipped, kTokenCapacity);
  if (FAILED(hr)) return hr;
  return ReadToken(token, kTokenCapacity);
}

}  // namespace kelvaron::registration
