#include "tools/reg_files/reg_file_format.h"

#include <cstdio>

#include "platform/constants.h"
#include "tools/text/registry_text.h"

namespace kelvaron::tools {

using namespace platform;

namespace {

// Lines of hex bytes are cut before they pass this width, as regedit does.
constexpr std::size_t kLineWidth = 80;

// Whether a REG_SZ can be written as "text": it ends with its one NUL, and
// holds no other, and no line break.
bool IsPlainString(const std::string& data) {
  if (data.empty() || data.back() != '\0') return false;
  return data.find_first_of(std::string_view("\0\r\n", 3)) == data.size() - 1;
}

std::string HexList(std::string prefix, const std::string& bytes) {
  std::string text = std::move(prefix);
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
    const bool last = i + 1 == bytes.size();
    // Room for "xx," and, when more follow, the backslash.
    if (text.size() - lineStart + 3 + (last ? 0 : 1) > kLineWidth) {
      text += "\\\n  ";
      lineStart = text.size() - 2;
    }
    text += hex;
    if (!last) text += ',';
  }
  return text;
}

}  // namespace

std::string QuoteRegText(std::string_view utf8) {
  std::string quoted = "\"";
  for (char c : utf8) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

std::string FormatRegValue(std::string_view name, DWORD type, const std::string& data,
                           bool* portable) {
  const bool text = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
  const bool raw = text && !IsAnsiText(data);
  if (portable != nullptr) *portable = !raw;
  const std::string lead = (name.empty() ? std::string("@") : QuoteRegText(AnsiToUtf8(name))) + "=";
  if (type == REG_SZ && !raw && IsPlainString(data)) {
    return lead + QuoteRegText(AnsiToUtf8(std::string_view(data).substr(0, data.size() - 1)));
  }
  if (type == REG_DWORD && data.size() == 4) {
    unsigned value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[i]);
    char text[20];
    std::snprintf(text, sizeof text, "dword:%08x", value);
    return lead + text;
  }
  if (type == REG_BINARY) return HexList(lead + "hex:", data);
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "%shex(%x):", raw ? "raw" : "", static_cast<unsigned>(type));
  return HexList(lead + prefix, text && !raw ? AnsiToUtf16Bytes(data) : data);
}

}  // namespace kelvaron::tools
