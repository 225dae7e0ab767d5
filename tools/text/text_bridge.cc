/*
 * Carries text between byte strings and the BSTRs of automation calls, and checks or converts text
 * into the ANSI code page. Each conversion calls the platform twice, first for the size and then
 * for the data. ToAnsiText is the strict one and reports input it cannot carry over; the two BSTR
 * functions convert without asking for such errors.
 */
#include "tools/text/text_bridge.h"

#include <climits>
#include <utility>
#include <vector>

#include "platform/ansi_text.h"
#include "platform/constants.h"
#include "platform/services.h"

namespace kelvaron::tools {

using namespace platform;

BSTR MakeAutomationString(const std::string& ansi) {
  // The length -1 reads up to the first NUL and counts the terminator, so an empty string still
  // gives one unit and a real, empty BSTR rather than null.
  const int units = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
  if (units <= 0) return nullptr;
  std::vector<OLECHAR> wide(static_cast<std::size_t>(units));
  if (MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, wide.data(), units) != units) {
    return nullptr;
  }
  // The caller owns the returned string and must free it; null stands for any failure.
  return Strings().SysAllocString(wide.data());
}

bool ToAnsiText(const std::string& bytes, UINT codePage, std::string& ansi) {
  ansi.clear();
  // The platform reports a zero length as an error, so empty text is accepted before it is asked.
  if (bytes.empty()) return true;
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int length = static_cast<int>(bytes.size());
  const int units =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
  if (units <= 0) return false;
  // Text already in the ANSI code page needed only the validity check above, so its bytes are
  // returned unchanged.
  if (codePage == CP_ACP) {
    ansi = bytes;
    return true;
  }
  std::vector<OLECHAR> wide(static_cast<std::size_t>(units));
  if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(),
                          units) != units) {
    return false;
  }
  // Every character has a UTF-8 form; for UTF-8 the platform takes neither
  // the flag nor the question whether a default character was used.
  const bool utf8 = GetACP() == CP_UTF8;
  // Without this flag Windows may substitute a similar-looking character without reporting it as
  // defaulted, and the text would change unnoticed.
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL defaulted = 0;
  BOOL* const askDefaulted = utf8 ? nullptr : &defaulted;
  const int size =
      WideCharToMultiByte(CP_ACP, flags, wide.data(), units, nullptr, 0, nullptr, askDefaulted);
  if (size <= 0 || defaulted != 0) return false;
  std::string converted(static_cast<std::size_t>(size), '\0');
  if (WideCharToMultiByte(CP_ACP, flags, wide.data(), units, converted.data(), size, nullptr,
                          askDefaulted) != size ||
      defaulted != 0) {
    return false;
  }
  // The result is stored only after both calls succeed, so ansi is empty after each failure.
  ansi = std::move(converted);
  return true;
}

std::string AnsiCodePageName() {
  const UINT codePage = GetACP();
  return codePage == CP_UTF8 ? "UTF-8" : "code page " + std::to_string(codePage);
}

std::string FromAutomationString(BSTR text, UINT codePage) {
  // The length comes from the BSTR itself, not from a search for a terminator, so embedded NULs
  // are kept; a null BSTR has length 0 and gives an empty string.
  const int units = static_cast<int>(Strings().SysStringLen(text));
  if (units == 0) return {};
  const int bytes = WideCharToMultiByte(codePage, 0, text, units, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(codePage, 0, text, units, out.data(), bytes, nullptr, nullptr);
  return out;
}

}  // namespace kelvaron::tools
